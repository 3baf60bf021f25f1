#pragma once

#include "TvdataGlobal.h"
#include "UIVisitorInfo.h"

#include <QObject>
#include <QString>

// Announces the visitors of the visitor store that appear, change and leave.
// Records travel by value: every receiver gets its own copy.
class TVDATA_EXPORT DbUiVisitorSignal : public QObject
{
    Q_OBJECT
public:
    explicit DbUiVisitorSignal(QObject* parent = nullptr);
    ~DbUiVisitorSignal() override;

signals:
    void S_AddVisitor(UIVisitorInfo info);
    void S_UpdateVisitor(UIVisitorInfo info);
    void S_DelVisitor(QString uid);
};
