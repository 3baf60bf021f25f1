#pragma once

#include "DbUiFacade.h"

#include <QList>
#include <QString>

class ConstructionData;
class DbUiVisitorColServiceImpl;
class UIVisitorCol;

// The columns of the visitor list.
class TVDATA_EXPORT DbUiVisitorColService : public DbUiFacade<DbUiVisitorColServiceImpl>
{
public:
    explicit DbUiVisitorColService(DbUiService* owner);
    ~DbUiVisitorColService();

    UIVisitorCol* CreateInfo(UIVisitorCol* source);
    void FreeObj(UIVisitorCol* column);

    void Clear();
    void AddVisitorCol(UIVisitorCol* column);
    // In order.
    int VisitorColList(const QString& typeKey, ConstructionData* factory, void* container);
    // The store takes the columns.
    void VisitorColList(QList<UIVisitorCol*> columns);
};
