/*
 * Holds the values of one visitor card as a map from field name to text. Values come from stored
 * cards, from rules and from single edits, and CopyFields settles what happens when a stored card
 * meets a rule's value. m_setByRule remembers which fields a rule filled, so it has to be kept in
 * step with m_cardFields.
 */
#include "MUICardInfoData.h"

#include "UICardInfo.h"

#include <QDateTime>
#include <QStringList>

#include <utility>

MUICardInfoData::MUICardInfoData()
{
    ResetFields();
}

MUICardInfoData::MUICardInfoData(const MUICardInfoData& other)
    : MBaseData(other)
    , m_chatId(other.m_chatId)
    , m_userId(other.m_userId)
    , m_staticId(other.m_staticId)
    , m_cardFields(other.m_cardFields)
    , m_setByRule(other.m_setByRule)
{
}

MUICardInfoData::~MUICardInfoData() = default;

void MUICardInfoData::ResetFields()
{
    static const char* const kFieldKeys[] = {
        "createTime", "createUserId", "editTime",   "editUserId", "area",        "companyName", "email",
        "name",       "note",         "qq",         "sex",        "tel",         "msn",         "mobile",
        "ntag",       "extColumn1",   "extColumn2", "extColumn3", "extColumn4",  "extColumn5",  "extColumn6",
        "extColumn7", "extColumn8",   "extColumn9", "extColumn10",
    };
    // Values and rule marks are emptied together; a mark left behind would shield a field that no
    // rule has set since.
    m_cardFields.clear();
    m_setByRule.clear();
    for (const char* key : kFieldKeys)
        m_cardFields.insert(QLatin1String(key), QString());
}

void MUICardInfoData::FillFromCardInfo(const UICardInfo& card)
{
    // A card without an id brings no stored values, so the fields held now are not overwritten
    // with its blanks.
    if (!card.Id().isEmpty())
        CopyFields(card);
    m_staticId = card.VisitorStaticId();
}

void MUICardInfoData::TakeSavedCard(const UICardInfo& card)
{
    // Copies without the id check of FillFromCardInfo and leaves the static id alone, so the card
    // stays under its cache key.
    CopyFields(card);
}

void MUICardInfoData::CopyFields(const UICardInfo& card)
{
    const std::pair<const char*, QString> fields[] = {
        {"createTime", card.CreateTime()},   {"createUserId", card.CreateUserId()},
        {"editTime", card.EditTime()},       {"editUserId", card.EditUserId()},
        {"area", card.Area()},               {"companyName", card.CompanyName()},
        {"email", card.Email()},             {"name", card.Name()},
        {"note", card.Note()},               {"qq", card.Qq()},
        {"sex", card.Sex()},                 {"tel", card.Tel()},
        {"msn", card.Msn()},                 {"mobile", card.Mobile()},
        {"ntag", card.Tag()},                {"extColumn1", card.ExtColumn1()},
        {"extColumn2", card.ExtColumn2()},   {"extColumn3", card.ExtColumn3()},
        {"extColumn4", card.ExtColumn4()},   {"extColumn5", card.ExtColumn5()},
        {"extColumn6", card.ExtColumn6()},   {"extColumn7", card.ExtColumn7()},
        {"extColumn8", card.ExtColumn8()},   {"extColumn9", card.ExtColumn9()},
        {"extColumn10", card.ExtColumn10()},
    };
    for (const auto& [key, value] : fields) {
        const QString name = QLatin1String(key);
        // If a rule set note to "vip" and the stored note is empty, "vip" and its mark stay. If
        // the stored note is "old", it replaces "vip" and the mark goes, so an empty stored note
        // read later does clear the field.
        if (m_setByRule.contains(name) && value.isEmpty())
            continue;
        m_setByRule.remove(name);
        m_cardFields.insert(name, value);
    }
}

void MUICardInfoData::ApplyDefaults(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        const QStringList pieces = part.split(QLatin1Char('='));
        // For "name=Li,sex=,note=a=b" this sets name to "Li" and sex to empty, and skips note
        // because it splits into three pieces. A value can therefore hold neither a comma nor an
        // equals sign. Spaces are not trimmed.
        if (pieces.size() != 2)
            continue;
        QString value = pieces.at(1);
        if (value == QLatin1String("$LOCALTIME"))
            value = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        m_cardFields.insert(pieces.at(0), value);
        // Marks the field so that CopyFields does not blank it when a stored card without that
        // value arrives later.
        m_setByRule.insert(pieces.at(0));
    }
}
