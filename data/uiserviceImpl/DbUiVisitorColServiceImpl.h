#pragma once

#include "DbUiStoreBase.h"

#include <QList>

class QThread;
class UIVisitorCol;

// The columns of the visitor list, in order.
class TVDATA_EXPORT DbUiVisitorColServiceImpl : public DbUiStoreBase
{
public:
    explicit DbUiVisitorColServiceImpl(DbUiService* owner);
    ~DbUiVisitorColServiceImpl();

    UIVisitorCol* CreateInfo(UIVisitorCol* source);
    void FreeObj(UIVisitorCol* column);

    // Leaves the columns in place: views may still show them.
    void Clear();
    // Appends a copy; the caller keeps its column. Null is ignored.
    void AddVisitorCol(UIVisitorCol* column);

    // The store's own records, valid until the store's next writer call.
    QList<UIVisitorCol*> VisitorColList() const { return m_columns; }
    // The store takes the given columns (nulls and repeats dropped) and frees
    // the ones it held before that are not among them.
    void VisitorColList(QList<UIVisitorCol*> columns);

private:
    QThread* m_home = nullptr; // where the records live
    QList<UIVisitorCol*> m_columns;
};
