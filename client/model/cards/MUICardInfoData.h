#pragma once

#include "MBaseData.h"

#include <QSet>

class UICardInfo;

// A visitor card being shown or edited. Every card field is present from
// construction on, empty until filled.
class MUICardInfoData : public MBaseData
{
    Q_OBJECT
public:
    MUICardInfoData();
    MUICardInfoData(const MUICardInfoData& other);
    ~MUICardInfoData() override;

    void ResetFields();
    // Copies the card's fields when it has an id; the static id always. A
    // field a rule set that the stored card does not hold yet keeps its value.
    void FillFromCardInfo(const UICardInfo& card);
    // Takes the fields of a card just saved, which the service may not have
    // given an id yet.
    void TakeSavedCard(const UICardInfo& card);
    // Applies "field=value,field=value"; "$LOCALTIME" becomes the local time.
    void ApplyDefaults(const QString& text);

    QString GetInfoByKey(const QString& key) const { return m_cardFields.value(key); }
    void SetInfoByKey(const QString& key, const QString& value) { m_cardFields.insert(key, value); }
    QString GetChatId() const { return m_chatId; }
    void SetChatId(const QString& value) { m_chatId = value; }
    QString GetUserId() const { return m_userId; }
    void SetUserId(const QString& value) { m_userId = value; }
    QString GetStaticId() const { return m_staticId; }
    void SetStaticId(const QString& value) { m_staticId = value; }

private:
    void CopyFields(const UICardInfo& card);

    QString m_chatId;
    QString m_userId;
    QString m_staticId;
    QMap<QString, QString> m_cardFields;
    // Fields a rule set since the stored card was last read: a stored card
    // read in the meantime must not empty them.
    QSet<QString> m_setByRule;
};

// The card panel's values travel by value on the bus.
Q_DECLARE_METATYPE(MUICardInfoData)
