/*
 * Holds a visitor's card as text fields and gives three ways to them: a getter and setter pair per
 * field, access by key name, and one percent-encoded form string. Key access and the form both go
 * through a single table that ties a key to its getter and setter, so a value set by key obeys the
 * same rule as one set directly. Some setters replace the value, others keep the first non-empty
 * one, so for those the order of calls decides what the card ends up with. Nothing here locks.
 */
#include "UICardInfo.h"

#include <QUrl>

#include <utility>

namespace {

using Getter = QString (UICardInfo::*)() const;
using Setter = void (UICardInfo::*)(QString);

// Bit flags, so a row can carry both: 1 | 2 = 3. They limit access by key only; the getter and
// setter themselves stay callable for each field.
enum Access : unsigned { kByKeyRead = 1, kByKeyWrite = 2, kReadWrite = 3 };

// Every field reachable by key; the access says whether GetValueByKey and
// SetValueByKey see it.
struct FieldKey
{
    // Compared without regard to case, but written into the form exactly as spelled in kFormKeys.
    const char* key;
    // Getter and setter share one name; the type of this member and the next picks the right
    // overload when a row is filled in.
    Getter get;
    // The ordinary setter, so a first-value field stays first-value when it is set by key.
    Setter set;
    // A combination of Access bits, tested with & in FindField.
    unsigned access;
};

// A new field needs a row here before a key can reach it, and a key in kFormKeys must have one
// too. Rows are searched from the top and the first match wins, so keys must differ by more than
// case. Key and method name need not agree: "ntag" leads to Tag. The write-only rows at the end
// can be set by key, yet GetValueByKey answers an empty string for them; "id" and "reseveKey" are
// the reverse.
const FieldKey kFieldKeys[] = {
    {"id", &UICardInfo::Id, &UICardInfo::Id, kByKeyRead},
    {"visitorStaticId", &UICardInfo::VisitorStaticId, &UICardInfo::VisitorStaticId, kReadWrite},
    {"name", &UICardInfo::Name, &UICardInfo::Name, kReadWrite},
    {"companyName", &UICardInfo::CompanyName, &UICardInfo::CompanyName, kReadWrite},
    {"area", &UICardInfo::Area, &UICardInfo::Area, kReadWrite},
    {"qq", &UICardInfo::Qq, &UICardInfo::Qq, kReadWrite},
    {"mobile", &UICardInfo::Mobile, &UICardInfo::Mobile, kReadWrite},
    {"msn", &UICardInfo::Msn, &UICardInfo::Msn, kReadWrite},
    {"note", &UICardInfo::Note, &UICardInfo::Note, kReadWrite},
    {"tel", &UICardInfo::Tel, &UICardInfo::Tel, kReadWrite},
    {"sex", &UICardInfo::Sex, &UICardInfo::Sex, kReadWrite},
    {"email", &UICardInfo::Email, &UICardInfo::Email, kReadWrite},
    {"ntag", &UICardInfo::Tag, &UICardInfo::Tag, kReadWrite},
    {"extColumn1", &UICardInfo::ExtColumn1, &UICardInfo::ExtColumn1, kReadWrite},
    {"extColumn10", &UICardInfo::ExtColumn10, &UICardInfo::ExtColumn10, kReadWrite},
    {"extColumn2", &UICardInfo::ExtColumn2, &UICardInfo::ExtColumn2, kReadWrite},
    {"extColumn3", &UICardInfo::ExtColumn3, &UICardInfo::ExtColumn3, kReadWrite},
    {"extColumn4", &UICardInfo::ExtColumn4, &UICardInfo::ExtColumn4, kReadWrite},
    {"extColumn5", &UICardInfo::ExtColumn5, &UICardInfo::ExtColumn5, kReadWrite},
    {"extColumn6", &UICardInfo::ExtColumn6, &UICardInfo::ExtColumn6, kReadWrite},
    {"extColumn7", &UICardInfo::ExtColumn7, &UICardInfo::ExtColumn7, kReadWrite},
    {"extColumn8", &UICardInfo::ExtColumn8, &UICardInfo::ExtColumn8, kReadWrite},
    {"extColumn9", &UICardInfo::ExtColumn9, &UICardInfo::ExtColumn9, kReadWrite},
    {"companyId", &UICardInfo::CompanyId, &UICardInfo::CompanyId, kReadWrite},
    {"keyWord", &UICardInfo::KeyWord, &UICardInfo::KeyWord, kReadWrite},
    {"chatURL", &UICardInfo::ChatURL, &UICardInfo::ChatURL, kReadWrite},
    {"firstURL", &UICardInfo::FirstURL, &UICardInfo::FirstURL, kReadWrite},
    {"refer", &UICardInfo::Refer, &UICardInfo::Refer, kReadWrite},
    {"chatId", &UICardInfo::ChatId, &UICardInfo::ChatId, kReadWrite},
    {"promotionId", &UICardInfo::PromotionId, &UICardInfo::PromotionId, kReadWrite},
    {"createTime", &UICardInfo::CreateTime, &UICardInfo::CreateTime, kReadWrite},
    {"createUserId", &UICardInfo::CreateUserId, &UICardInfo::CreateUserId, kReadWrite},
    {"editTime", &UICardInfo::EditTime, &UICardInfo::EditTime, kReadWrite},
    {"editUserId", &UICardInfo::EditUserId, &UICardInfo::EditUserId, kReadWrite},
    {"spreadFlag", &UICardInfo::SpreadFlag, &UICardInfo::SpreadFlag, kReadWrite},
    {"reseveKey", &UICardInfo::ReseveKey, &UICardInfo::ReseveKey, kByKeyRead},
    {"searchEngine", &UICardInfo::SearchEngine, &UICardInfo::SearchEngine, kReadWrite},
    {"searchHost", &UICardInfo::SearchHost, &UICardInfo::SearchHost, kReadWrite},
    {"userId", &UICardInfo::UserId, &UICardInfo::UserId, kReadWrite},
    {"url", &UICardInfo::Url, &UICardInfo::Url, kReadWrite},
    {"repName", &UICardInfo::RepName, &UICardInfo::RepName, kReadWrite},
    {"visitor_location_country", &UICardInfo::VisitorLocationCountry, &UICardInfo::VisitorLocationCountry, kByKeyWrite},
    {"visitor_location_province", &UICardInfo::VisitorLocationProvince, &UICardInfo::VisitorLocationProvince, kByKeyWrite},
    {"visitor_location_city", &UICardInfo::VisitorLocationCity, &UICardInfo::VisitorLocationCity, kByKeyWrite},
    {"siteId", &UICardInfo::SiteId, &UICardInfo::SiteId, kByKeyWrite},
    {"chat_type", &UICardInfo::ChatType, &UICardInfo::ChatType, kByKeyWrite},
};

// Order of the card-save form.
const char* const kFormKeys[] = {
    "chatId",
    "companyName",
    "area",
    "email",
    "mobile",
    "msn",
    "name",
    "note",
    "ntag",
    "promotionId",
    "qq",
    "repName",
    "searchEngine",
    "searchHost",
    "sex",
    "spreadFlag",
    "tel",
    "url",
    "visitorStaticId",
    "extColumn1",
    "extColumn2",
    "extColumn3",
    "extColumn4",
    "extColumn5",
    "extColumn6",
    "extColumn7",
    "extColumn8",
    "extColumn9",
    "extColumn10",
    "firstURL",
    "keyWord",
    "chatURL",
    "visitor_location_country",
    "visitor_location_province",
    "visitor_location_city",
    "siteId",
    "chat_type",
};

// Answers the row for key, or null when the key is unknown or its row lacks the wanted access;
// callers by key cannot tell the two apart. The pointer leads into the constant table, so it stays
// valid and must not be freed.
const FieldKey* FindField(const QString& key, unsigned access)
{
    // A linear search, run once per key access and once for each key of the form.
    for (const FieldKey& entry : kFieldKeys) {
        // One shared bit is enough, so passing both flags finds a row of either kind. The whole
        // key is compared: "QQ" finds "qq", while "extColumn1" does not match "extColumn10".
        if ((entry.access & access) && key.compare(QLatin1String(entry.key), Qt::CaseInsensitive) == 0)
            return &entry;
    }
    return nullptr;
}

} // namespace

// Starts without a parent, so no QObject parent deletes the card; whoever creates it on the heap
// has to see to that.
UICardInfo::UICardInfo()
    : QObject(nullptr)
{
}

// QObject cannot be copied, so the base is built afresh and only the fields are taken over. The
// copy has no parent and none of the signal connections of the source. Fields are copied as a
// block, not through the setters, so a first-value field that is filled in the source is already
// fixed in the copy.
UICardInfo::UICardInfo(const UICardInfo& other)
    : QObject(nullptr)
    , m_fields(other.m_fields)
{
}

UICardInfo::~UICardInfo() = default;

// Stores value only while field is still empty, and ignores an empty value. Setting "a", then "b",
// then "" leaves "a", so a setter built on this can neither correct nor clear what it holds. value
// is taken by reference to the setter's own parameter so that its text can be moved out; it must
// not be used after the call.
void UICardInfo::SetFirstValue(QString& field, QString& value)
{
    if (field.isEmpty() && !value.isEmpty())
        field = std::move(value);
}

QString UICardInfo::Id() const { return m_fields.m_id; }
// Setters of this form replace the old value, and an empty string clears it. By key the id can
// only be read, so this call is the way to set it.
void UICardInfo::Id(QString value) { m_fields.m_id = std::move(value); }

QString UICardInfo::VisitorStaticId() const { return m_fields.m_visitorStaticId; }
void UICardInfo::VisitorStaticId(QString value) { m_fields.m_visitorStaticId = std::move(value); }

QString UICardInfo::Name() const { return m_fields.m_name; }
void UICardInfo::Name(QString value) { m_fields.m_name = std::move(value); }

QString UICardInfo::CompanyName() const { return m_fields.m_companyName; }
void UICardInfo::CompanyName(QString value) { m_fields.m_companyName = std::move(value); }

QString UICardInfo::Area() const { return m_fields.m_area; }
void UICardInfo::Area(QString value) { m_fields.m_area = std::move(value); }

QString UICardInfo::Qq() const { return m_fields.m_qq; }
void UICardInfo::Qq(QString value) { m_fields.m_qq = std::move(value); }

QString UICardInfo::Mobile() const { return m_fields.m_mobile; }
void UICardInfo::Mobile(QString value) { m_fields.m_mobile = std::move(value); }

QString UICardInfo::Msn() const { return m_fields.m_msn; }
void UICardInfo::Msn(QString value) { m_fields.m_msn = std::move(value); }

QString UICardInfo::Note() const { return m_fields.m_note; }
void UICardInfo::Note(QString value) { m_fields.m_note = std::move(value); }

QString UICardInfo::Tel() const { return m_fields.m_tel; }
void UICardInfo::Tel(QString value) { m_fields.m_tel = std::move(value); }

QString UICardInfo::Sex() const { return m_fields.m_sex; }
void UICardInfo::Sex(QString value) { m_fields.m_sex = std::move(value); }

QString UICardInfo::Email() const { return m_fields.m_email; }
void UICardInfo::Email(QString value) { m_fields.m_email = std::move(value); }

QString UICardInfo::Tag() const { return m_fields.m_tag; }
// Reached by key as "ntag"; "tag" finds no row.
void UICardInfo::Tag(QString value) { m_fields.m_tag = std::move(value); }

QString UICardInfo::ExtColumn1() const { return m_fields.m_extColumn1; }
void UICardInfo::ExtColumn1(QString value) { m_fields.m_extColumn1 = std::move(value); }

QString UICardInfo::ExtColumn10() const { return m_fields.m_extColumn10; }
void UICardInfo::ExtColumn10(QString value) { m_fields.m_extColumn10 = std::move(value); }

QString UICardInfo::ExtColumn2() const { return m_fields.m_extColumn2; }
void UICardInfo::ExtColumn2(QString value) { m_fields.m_extColumn2 = std::move(value); }

QString UICardInfo::ExtColumn3() const { return m_fields.m_extColumn3; }
void UICardInfo::ExtColumn3(QString value) { m_fields.m_extColumn3 = std::move(value); }

QString UICardInfo::ExtColumn4() const { return m_fields.m_extColumn4; }
void UICardInfo::ExtColumn4(QString value) { m_fields.m_extColumn4 = std::move(value); }

QString UICardInfo::ExtColumn5() const { return m_fields.m_extColumn5; }
void UICardInfo::ExtColumn5(QString value) { m_fields.m_extColumn5 = std::move(value); }

QString UICardInfo::ExtColumn6() const { return m_fields.m_extColumn6; }
void UICardInfo::ExtColumn6(QString value) { m_fields.m_extColumn6 = std::move(value); }

QString UICardInfo::ExtColumn7() const { return m_fields.m_extColumn7; }
void UICardInfo::ExtColumn7(QString value) { m_fields.m_extColumn7 = std::move(value); }

QString UICardInfo::ExtColumn8() const { return m_fields.m_extColumn8; }
void UICardInfo::ExtColumn8(QString value) { m_fields.m_extColumn8 = std::move(value); }

QString UICardInfo::ExtColumn9() const { return m_fields.m_extColumn9; }
void UICardInfo::ExtColumn9(QString value) { m_fields.m_extColumn9 = std::move(value); }

QString UICardInfo::CompanyId() const { return m_fields.m_companyId; }
// Readable and settable by key, but absent from the form.
void UICardInfo::CompanyId(QString value) { m_fields.m_companyId = std::move(value); }

QString UICardInfo::KeyWord() const { return m_fields.m_keyWord; }
// First of the setters that keep the earliest non-empty value; a later search word is dropped
// without notice.
void UICardInfo::KeyWord(QString value) { SetFirstValue(m_fields.m_keyWord, value); }

QString UICardInfo::ChatURL() const { return m_fields.m_chatURL; }
void UICardInfo::ChatURL(QString value) { SetFirstValue(m_fields.m_chatURL, value); }

QString UICardInfo::FirstURL() const { return m_fields.m_firstURL; }
void UICardInfo::FirstURL(QString value) { SetFirstValue(m_fields.m_firstURL, value); }

QString UICardInfo::Refer() const { return m_fields.m_refer; }
// Keeps the first value like its neighbours, but is not sent with the form.
void UICardInfo::Refer(QString value) { SetFirstValue(m_fields.m_refer, value); }

QString UICardInfo::ChatId() const { return m_fields.m_chatId; }
void UICardInfo::ChatId(QString value) { m_fields.m_chatId = std::move(value); }

QString UICardInfo::VisitorLocationCountry() const { return m_fields.m_visitorLocationCountry; }
// Country, province and city are each fixed on their own. If a first report gives only the country
// and a second gives all three, the country stays from the first while province and city come from
// the second.
void UICardInfo::VisitorLocationCountry(QString value) { SetFirstValue(m_fields.m_visitorLocationCountry, value); }

QString UICardInfo::VisitorLocationProvince() const { return m_fields.m_visitorLocationProvince; }
void UICardInfo::VisitorLocationProvince(QString value) { SetFirstValue(m_fields.m_visitorLocationProvince, value); }

QString UICardInfo::VisitorLocationCity() const { return m_fields.m_visitorLocationCity; }
void UICardInfo::VisitorLocationCity(QString value) { SetFirstValue(m_fields.m_visitorLocationCity, value); }

QString UICardInfo::SiteId() const { return m_fields.m_siteId; }
// By key this field is write-only: read it through SiteId(), or find it in the form.
void UICardInfo::SiteId(QString value) { SetFirstValue(m_fields.m_siteId, value); }

QString UICardInfo::ChatType() const { return m_fields.m_chatType; }
void UICardInfo::ChatType(QString value) { SetFirstValue(m_fields.m_chatType, value); }

QString UICardInfo::PromotionId() const { return m_fields.m_promotionId; }
void UICardInfo::PromotionId(QString value) { SetFirstValue(m_fields.m_promotionId, value); }

QString UICardInfo::CreateTime() const { return m_fields.m_createTime; }
// Time is kept as the text given; nothing here parses or checks it.
void UICardInfo::CreateTime(QString value) { m_fields.m_createTime = std::move(value); }

QString UICardInfo::CreateUserId() const { return m_fields.m_createUserId; }
void UICardInfo::CreateUserId(QString value) { m_fields.m_createUserId = std::move(value); }

QString UICardInfo::EditTime() const { return m_fields.m_editTime; }
void UICardInfo::EditTime(QString value) { m_fields.m_editTime = std::move(value); }

QString UICardInfo::EditUserId() const { return m_fields.m_editUserId; }
void UICardInfo::EditUserId(QString value) { m_fields.m_editUserId = std::move(value); }

QString UICardInfo::SpreadFlag() const { return m_fields.m_spreadFlag; }
void UICardInfo::SpreadFlag(QString value) { SetFirstValue(m_fields.m_spreadFlag, value); }

QString UICardInfo::ReseveKey() const { return m_fields.m_reseveKey; }
// SetValueByKey does not reach this field, only a direct call does.
void UICardInfo::ReseveKey(QString value) { m_fields.m_reseveKey = std::move(value); }

QString UICardInfo::SearchEngine() const { return m_fields.m_searchEngine; }
void UICardInfo::SearchEngine(QString value) { SetFirstValue(m_fields.m_searchEngine, value); }

QString UICardInfo::SearchHost() const { return m_fields.m_searchHost; }
void UICardInfo::SearchHost(QString value) { SetFirstValue(m_fields.m_searchHost, value); }

QString UICardInfo::UserId() const { return m_fields.m_userId; }
void UICardInfo::UserId(QString value) { m_fields.m_userId = std::move(value); }

QString UICardInfo::Url() const { return m_fields.m_url; }
// Replaces the value, unlike FirstURL and ChatURL: after two calls the later address stands here
// and the earlier one there.
void UICardInfo::Url(QString value) { m_fields.m_url = std::move(value); }

QString UICardInfo::RepName() const { return m_fields.m_repName; }
void UICardInfo::RepName(QString value) { m_fields.m_repName = std::move(value); }

// Turns value into UTF-8 and percent-encodes all but letters, digits and "-", ".", "_", "~". So "a
// b&c" becomes "a%20b%26c", with a space as "%20" and not "+". The result is plain ASCII, which is
// why reading it back as Latin-1 loses nothing.
QString UICardInfo::UrlEncode(QString value) const
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value, QByteArray(), "?&"));
}

// Joins key=value pairs in the order of kFormKeys. An empty field is still sent, as "msn=", so the
// set of keys is the same for every card. Fields outside that list, such as id, userId and the
// create and edit data, are left out.
QString UICardInfo::ToString() const
{
    // The tag value is encoded like every other value: raw "&" or "=" in it
    // would split the form.
    QString form;
    // After the first round form holds at least "chatId=", even when the id is empty, so each
    // later pair gets its "&" and the text never starts with one.
    for (const char* key : kFormKeys) {
        if (!form.isEmpty())
            form += QLatin1Char('&');
        // Both flags are passed because the form also carries fields that are write-only by key,
        // such as "siteId". The row is used without a null check, so a key added to kFormKeys must
        // be in kFieldKeys as well.
        const FieldKey* entry = FindField(QLatin1String(key), kByKeyRead | kByKeyWrite);
        // The key goes in unencoded, which holds as long as form keys are only letters, digits and
        // underscores.
        form += QLatin1String(key) + QLatin1Char('=') + UrlEncode((this->*entry->get)());
    }
    return form;
}

// Ignores the case of key. An empty answer can mean an empty field, an unknown key or a field that
// is write-only by key.
QString UICardInfo::GetValueByKey(QString key) const
{
    const FieldKey* entry = FindField(key, kByKeyRead);
    return entry ? (this->*entry->get)() : QString();
}

// An unknown or read-only key is ignored without a sign: setting "id" to "7" changes nothing. For
// a first-value field such as "keyWord" the call also has no effect once the field is filled.
void UICardInfo::SetValueByKey(QString key, QString value)
{
    // Calls the setter through its pointer, so the rule of that field applies here too.
    if (const FieldKey* entry = FindField(key, kByKeyWrite))
        (this->*entry->set)(std::move(value));
}
