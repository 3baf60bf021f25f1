/*
 * Checks UICardInfo, a record of text fields reachable by overloaded getter and setter methods, by
 * string key, and as URL-encoded form text. One table, kSettable, pairs each key that
 * SetValueByKey accepts with its getter and its setter rule, and drives both the parameterized
 * test and the copy test. Two rules exist: ordinary fields take the latest value, while the others
 * keep the first non-empty one. A key added to SetValueByKey needs a row in the table to be
 * covered.
 */
#include "UICardInfo.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace {

using Getter = QString (UICardInfo::*)() const;

// One row of the table: the key to write through, the getter that shows the result, and whether
// the field keeps its first non-empty value. The Getter type also selects the const overload
// without arguments, since setters share the getters' names.
struct FieldCase
{
    const char* key;
    Getter get;
    bool firstValue;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FieldCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const FieldCase& c, std::ostream* os)
{
    *os << c.key;
}

// Every field that SetValueByKey reaches, with its setter rule.
const FieldCase kSettable[] = {
    {"visitorStaticId", &UICardInfo::VisitorStaticId, false},
    {"name", &UICardInfo::Name, false},
    {"companyName", &UICardInfo::CompanyName, false},
    {"area", &UICardInfo::Area, false},
    {"qq", &UICardInfo::Qq, false},
    {"mobile", &UICardInfo::Mobile, false},
    {"msn", &UICardInfo::Msn, false},
    {"note", &UICardInfo::Note, false},
    {"tel", &UICardInfo::Tel, false},
    {"sex", &UICardInfo::Sex, false},
    {"email", &UICardInfo::Email, false},
    {"ntag", &UICardInfo::Tag, false},
    {"extColumn1", &UICardInfo::ExtColumn1, false},
    {"extColumn2", &UICardInfo::ExtColumn2, false},
    {"extColumn3", &UICardInfo::ExtColumn3, false},
    {"extColumn4", &UICardInfo::ExtColumn4, false},
    {"extColumn5", &UICardInfo::ExtColumn5, false},
    {"extColumn6", &UICardInfo::ExtColumn6, false},
    {"extColumn7", &UICardInfo::ExtColumn7, false},
    {"extColumn8", &UICardInfo::ExtColumn8, false},
    {"extColumn9", &UICardInfo::ExtColumn9, false},
    {"extColumn10", &UICardInfo::ExtColumn10, false},
    {"companyId", &UICardInfo::CompanyId, false},
    {"keyWord", &UICardInfo::KeyWord, true},
    {"chatURL", &UICardInfo::ChatURL, true},
    {"firstURL", &UICardInfo::FirstURL, true},
    {"refer", &UICardInfo::Refer, true},
    {"chatId", &UICardInfo::ChatId, false},
    {"visitor_location_country", &UICardInfo::VisitorLocationCountry, true},
    {"visitor_location_province", &UICardInfo::VisitorLocationProvince, true},
    {"visitor_location_city", &UICardInfo::VisitorLocationCity, true},
    {"siteId", &UICardInfo::SiteId, true},
    {"chat_type", &UICardInfo::ChatType, true},
    {"promotionId", &UICardInfo::PromotionId, true},
    {"createTime", &UICardInfo::CreateTime, false},
    {"createUserId", &UICardInfo::CreateUserId, false},
    {"editTime", &UICardInfo::EditTime, false},
    {"editUserId", &UICardInfo::EditUserId, false},
    {"spreadFlag", &UICardInfo::SpreadFlag, true},
    {"searchEngine", &UICardInfo::SearchEngine, true},
    {"searchHost", &UICardInfo::SearchHost, true},
    {"userId", &UICardInfo::UserId, false},
    {"url", &UICardInfo::Url, false},
    {"repName", &UICardInfo::RepName, false},
};

class RecordsUiCardField : public ::testing::TestWithParam<FieldCase>
{
};

// Writes "a", "" and "b" in turn. A keep-first field ends as "a" and an ordinary one as "b". The
// second card is written with upper-case keys, which checks that keys match regardless of case.
TEST_P(RecordsUiCardField, SetterRuleHoldsThroughTheKey)
{
    const FieldCase& c = GetParam();
    UICardInfo card;
    card.SetValueByKey(c.key, "a");
    card.SetValueByKey(c.key, "");
    card.SetValueByKey(c.key, "b");
    EXPECT_EQ((card.*c.get)(), c.firstValue ? "a" : "b");

    UICardInfo fresh;
    fresh.SetValueByKey(QString(c.key).toUpper(), "");
    fresh.SetValueByKey(QString(c.key).toUpper(), "b");
    EXPECT_EQ((fresh.*c.get)(), "b") << "an empty value never blocks a later one";
}

INSTANTIATE_TEST_SUITE_P(AllSettableKeys, RecordsUiCardField, ::testing::ValuesIn(kSettable),
                         [](const ::testing::TestParamInfo<FieldCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names and requires them to be unique, so both conditions apply to
                             // the keys in the table.
                             return std::string(info.param.key);
                         });

TEST(RecordsUiCard, FirstValueSettersKeepTheFirstNonEmptyValue)
{
    UICardInfo card;
    card.KeyWord("a");
    card.KeyWord("");
    card.KeyWord("b");
    EXPECT_EQ(card.KeyWord(), "a");
    card.Name("x");
    card.Name("");
    EXPECT_EQ(card.Name(), "") << "ordinary setters overwrite, an empty value too";
}

TEST(RecordsUiCard, KeySetsOfReadAndWriteDiffer)
{
    UICardInfo card;
    card.Id("7");
    card.ReseveKey("r");
    card.SiteId("s");
    card.ChatType("t");
    // These two keys can be read but not written: SetValueByKey ignores them, so the values from
    // the direct setters stay.
    card.SetValueByKey("id", "8");
    card.SetValueByKey("reseveKey", "q");
    EXPECT_EQ(card.Id(), "7");
    EXPECT_EQ(card.ReseveKey(), "r");
    EXPECT_EQ(card.GetValueByKey("ID"), "7");
    EXPECT_EQ(card.GetValueByKey("reseveKey"), "r");
    // The opposite case: siteId and chat_type can be written by key, but reading them by key gives
    // an empty string even though both fields are set.
    EXPECT_EQ(card.GetValueByKey("siteId"), "");
    EXPECT_EQ(card.GetValueByKey("chat_type"), "");
    EXPECT_EQ(card.GetValueByKey(""), "");
    EXPECT_EQ(card.GetValueByKey("nosuchkey"), "");
    // Both spellings reach the same keep-first field, so the second write changes nothing.
    card.SetValueByKey("CHATURL", "u1");
    card.SetValueByKey("chaturl", "u2");
    EXPECT_EQ(card.ChatURL(), "u1");
    card.SetValueByKey("Name", "n");
    EXPECT_EQ(card.GetValueByKey("NAME"), "n");
    EXPECT_EQ(card.GetValueByKey("ntag"), card.Tag());
}

TEST(RecordsUiCard, DefaultFormTextListsAllKeysInOrder)
{
    const QString expected =
        "chatId=&companyName=&area=&email=&mobile=&msn=&name=&note=&ntag=&promotionId=&qq=&"
        "repName=&searchEngine=&searchHost=&sex=&spreadFlag=&tel=&url=&visitorStaticId=&"
        "extColumn1=&extColumn2=&extColumn3=&extColumn4=&extColumn5=&extColumn6=&extColumn7=&"
        "extColumn8=&extColumn9=&extColumn10=&firstURL=&keyWord=&chatURL=&"
        "visitor_location_country=&visitor_location_province=&visitor_location_city=&siteId=&"
        "chat_type=";
    const QString form = UICardInfo().ToString();
    EXPECT_EQ(form, expected);
    // Every key is written even when its value is empty. With 37 pairs there are 36 separators, so
    // none leads or trails.
    EXPECT_EQ(form.count('='), 37);
    EXPECT_EQ(form.count('&'), 36);
}

TEST(RecordsUiCard, FormTextEncodesEveryValue)
{
    UICardInfo card;
    card.Name("a b&c");
    card.Note(QString::fromUtf8("张三"));
    card.Tag("x&y=z");
    card.ChatType("1");
    card.Id("secret-id");
    const QString form = card.ToString();
    // The surrounding "&" signs pin the complete pair: a space becomes %20, not "+", and the inner
    // "&" becomes %26.
    EXPECT_TRUE(form.contains("&name=a%20b%26c&")) << form.toStdString();
    // Non-ASCII text is encoded byte by byte from UTF-8, three bytes for each of these two
    // characters.
    EXPECT_TRUE(form.contains("&note=%E5%BC%A0%E4%B8%89&")) << form.toStdString();
    // The tag is encoded too, so its "&" cannot split the form.
    EXPECT_TRUE(form.contains("&ntag=x%26y%3Dz&")) << form.toStdString();
    EXPECT_TRUE(form.endsWith("&chat_type=1"));
    EXPECT_FALSE(form.contains("secret-id")) << "fields outside the form are not written";
}

TEST(RecordsUiCard, UrlEncodeKeepsOnlyUnreservedCharacters)
{
    UICardInfo card;
    EXPECT_EQ(card.UrlEncode("aZ09-._~"), "aZ09-._~");
    // The percent sign itself is encoded as well; otherwise a literal "%20" in a value would
    // decode to a space.
    EXPECT_EQ(card.UrlEncode("?&=+/ %"), "%3F%26%3D%2B%2F%20%25");
}

TEST(RecordsUiCard, CopyHoldsEveryValueAndKeepsFirstValuesLocked)
{
    UICardInfo source;
    int n = 0;
    // Numbered values, v0 for visitorStaticId, v1 for name and so on, make every field different,
    // so a copy that mixes up two fields fails.
    for (const FieldCase& c : kSettable)
        source.SetValueByKey(c.key, QString("v%1").arg(n++));
    // SetValueByKey does not reach these two, so they are set directly.
    source.Id("id");
    source.ReseveKey("rk");

    auto copy = std::make_unique<UICardInfo>(source);
    // std::unique_ptr has no ->* operator, hence the call to get().
    for (const FieldCase& c : kSettable)
        EXPECT_EQ((copy.get()->*c.get)(), (source.*c.get)()) << c.key;
    EXPECT_EQ(copy->Id(), "id");
    EXPECT_EQ(copy->ReseveKey(), "rk");
    EXPECT_EQ(copy->ToString(), source.ToString());

    // The copied refer value is non-empty, so the keep-first rule must still refuse a new one in
    // the copy. Name is an ordinary field and changes, but only in the copy.
    copy->Refer("other");
    copy->Name("changed");
    EXPECT_EQ(copy->Refer(), source.Refer());
    EXPECT_EQ(source.Name(), "v1");
}

} // namespace
