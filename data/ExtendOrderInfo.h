#pragma once

#include "CExtendInfoItem.h"
#include "TvdataGlobal.h"

#include <QList>
#include <QString>

// The definition of one extension field of an order or card form, with the
// options of a list field. Owns its options.
class TVDATA_EXPORT ExtendOrderInfo
{
public:
    ExtendOrderInfo() = default;
    ExtendOrderInfo(const ExtendOrderInfo& other);
    // A null source gives an empty record.
    explicit ExtendOrderInfo(const ExtendOrderInfo* other);
    ExtendOrderInfo& operator=(const ExtendOrderInfo& other);
    ~ExtendOrderInfo();

    QString Key() const { return m_key; }
    void Key(QString key) { m_key = key; }
    QString Name() const { return m_name; }
    void Name(QString name) { m_name = name; }
    // "2" marks a field with a list of options.
    QString Type() const { return m_type; }
    void Type(QString type) { m_type = type; }
    QString Hide() const { return m_hide; }
    void Hide(QString hide) { m_hide = hide; }
    QString CardKey() const { return m_cardKey; }
    void CardKey(QString cardKey) { m_cardKey = cardKey; }
    QString Cover() const { return m_cover; }
    void Cover(QString cover) { m_cover = cover; }

    // The options in order; they stay the record's.
    QList<CExtendInfoItem*> Items() const { return m_items; }
    // Takes the given options as the record's own. The options it held before
    // stay valid (a caller may still hold them) until the record is deleted.
    void Items(QList<CExtendInfoItem*> items);
    // Appends a copy of the option.
    void AddItem(const CExtendInfoItem& item);

private:
    void CopyFrom(const ExtendOrderInfo& other);

    QString m_key;
    QString m_name;
    QString m_type;
    QString m_hide;
    QString m_cardKey;
    QString m_cover;
    QList<CExtendInfoItem*> m_items;
    // Options replaced by the Items setter, freed with the record.
    QList<CExtendInfoItem*> m_replacedItems;
};
