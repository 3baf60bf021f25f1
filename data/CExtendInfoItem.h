#pragma once

#include "TvdataGlobal.h"

#include <QString>

// One option of an extension list field: the value posted and the text shown.
class TVDATA_EXPORT CExtendInfoItem
{
public:
    QString Id() const { return m_id; }
    void Id(QString id) { m_id = id; }
    QString ItemName() const { return m_itemName; }
    void ItemName(QString name) { m_itemName = name; }

private:
    QString m_id;
    QString m_itemName;
};
