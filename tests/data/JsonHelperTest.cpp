/*
 * Checks the conversion of JSON text into flat text maps, and the strict reading and script-ready
 * writing of JSON. ParseToMap is expected to merge scalar members into the caller's map and to
 * leave nulls, arrays and objects out. One table feeds both GetValueByKey and ToMap, so the two
 * routes to a text cannot drift apart. The strict tests cover the other extreme: ParseStrict
 * refuses input that a lenient reader takes, and whatever ToScriptText writes must read back
 * through it as an equal value.
 */
#include "JsonHelper.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using TextMap = QMap<QString, QString>;

TEST(JsonHelperParseToMap, KeepsScalarsAndSkipsNullArrayObject)
{
    TextMap map;
    ASSERT_TRUE(JsonHelper::ParseToMap(R"({"a":"x","b":7,"c":true,"d":null,"e":[1,2],"f":{"g":1}})", map));
    // Comparing the whole map proves that d, e and f got no entry, which value() could not tell
    // from an empty text. Note that true becomes "1".
    EXPECT_EQ(map, (TextMap{{"a", "x"}, {"b", "7"}, {"c", "1"}}));
}

TEST(JsonHelperParseToMap, BrokenJsonLeavesTheMapAsItWas)
{
    // Starting from a filled map shows that a failed parse neither clears it nor leaves members
    // read before the error.
    const TextMap before{{"keep", "1"}};
    for (const char* text : {"{\"a\":", "", "not json", "{\"a\" 1}"}) {
        TextMap map = before;
        EXPECT_FALSE(JsonHelper::ParseToMap(text, map)) << text;
        EXPECT_EQ(map, before) << text;
    }
}

TEST(JsonHelperParseToMap, AddsToTheMapAndReplacesSameNames)
{
    // Merge in one step: "a" is overwritten, "b" is added, and "z", which the document does not
    // name, survives.
    TextMap map{{"a", "old"}, {"z", "stays"}};
    ASSERT_TRUE(JsonHelper::ParseToMap(R"({"a":"new","b":"2"})", map));
    EXPECT_EQ(map, (TextMap{{"a", "new"}, {"b", "2"}, {"z", "stays"}}));
}

TEST(JsonHelperParseToMap, Utf8NamesAndValuesAndComments)
{
    TextMap map;
    ASSERT_TRUE(JsonHelper::ParseToMap(QStringLiteral("// 设置\n{\"名字\":\"客服\" /* note */}"), map));
    EXPECT_EQ(map.value(QStringLiteral("名字")), QStringLiteral("客服"));
}

TEST(JsonHelperParseToMap, TextEndsAtZeroCharacter)
{
    TextMap map;
    // A QString can hold a zero character in its middle, so the tail really is part of the
    // argument.
    QString text = QStringLiteral("{\"a\":\"1\"}");
    text.append(QChar(0));
    text.append(QStringLiteral("garbage{"));
    ASSERT_TRUE(JsonHelper::ParseToMap(text, map));
    EXPECT_EQ(map.value("a"), "1");
}

TEST(JsonHelperParseToMap, DeepNestingIsRejectedWithoutThrowing)
{
    // The brackets are balanced and a top-level array counts as success elsewhere, so only the
    // depth can cause this refusal. The jsoncpp reader reports excessive nesting by throwing,
    // which must end as a plain false here.
    const QString deep = QString(5000, QChar('[')) + QString(5000, QChar(']'));
    TextMap map;
    EXPECT_NO_THROW(EXPECT_FALSE(JsonHelper::ParseToMap(deep, map)));
}

TEST(JsonHelperParseToMap, ValidNonObjectAddsNothing)
{
    // The result tells whether the text parsed, not whether anything was added.
    TextMap map;
    EXPECT_TRUE(JsonHelper::ParseToMap("[1,2]", map));
    EXPECT_TRUE(map.isEmpty());
}

struct ConversionCase
{
    const char* json; // a document with the member "v"
    // Expected text; empty stands for a missing member, a null, array or object, or a text that is
    // itself empty.
    const char* text;
};

// GoogleTest finds this by argument-dependent lookup and shows the document when a case fails.
void PrintTo(const ConversionCase& c, std::ostream* os)
{
    *os << c.json;
}

class JsonHelperConversion : public ::testing::TestWithParam<ConversionCase>
{
};

TEST_P(JsonHelperConversion, GetValueByKeyAndToMapAgree)
{
    const ConversionCase c = GetParam();
    Json::Value root;
    ASSERT_TRUE(JsonHelper::Parse(QString::fromUtf8(c.json), root));
    QString value;
    EXPECT_NO_THROW(value = JsonHelper::GetValueByKey("v", root));
    EXPECT_EQ(value, QString::fromUtf8(c.text));

    TextMap map;
    EXPECT_NO_THROW(JsonHelper::ToMap(root, map));
    // For an empty expected text the table does not say whether the map holds an entry, so ToMap
    // is only required not to throw.
    if (*c.text) {
        EXPECT_EQ(map.value("v"), QString::fromUtf8(c.text));
    }
}

// Fractions are cut toward zero: 2.7 gives "2", -2.5 gives "-2", and -0.5 gives "0" without a
// sign. The 64-bit limits must not pass through a double, which would turn 9223372036854775807
// into 9223372036854775808. 1e20 exceeds 64 bits and still has to come out in plain digits.
INSTANTIATE_TEST_SUITE_P(
    Table, JsonHelperConversion,
    ::testing::Values(ConversionCase{R"({"v":7})", "7"}, ConversionCase{R"({"v":-7})", "-7"},
                      ConversionCase{R"({"v":9223372036854775807})", "9223372036854775807"},
                      ConversionCase{R"({"v":-9223372036854775808})", "-9223372036854775808"},
                      ConversionCase{R"({"v":18446744073709551615})", "18446744073709551615"},
                      ConversionCase{R"({"v":2.7})", "2"}, ConversionCase{R"({"v":3.99})", "3"},
                      ConversionCase{R"({"v":-2.5})", "-2"}, ConversionCase{R"({"v":-0.5})", "0"},
                      ConversionCase{R"({"v":1e3})", "1000"},
                      ConversionCase{R"({"v":1e20})", "100000000000000000000"},
                      ConversionCase{R"({"v":true})", "1"}, ConversionCase{R"({"v":false})", "0"},
                      ConversionCase{R"({"v":"text"})", "text"}, ConversionCase{R"({"v":""})", ""},
                      ConversionCase{R"({"v":"客服"})", "客服"}, ConversionCase{R"({"v":null})", ""},
                      ConversionCase{R"({"v":[1]})", ""}, ConversionCase{R"({"v":{"w":1}})", ""},
                      ConversionCase{R"({"w":1})", ""}));

TEST(JsonHelperConversion, HugeNumbersConvertWithoutException)
{
    Json::Value root;
    ASSERT_TRUE(JsonHelper::Parse(R"({"big":1e300,"small":-1e300})", root));
    QString big;
    QString small;
    EXPECT_NO_THROW(big = JsonHelper::GetValueByKey("big", root));
    EXPECT_NO_THROW(small = JsonHelper::GetValueByKey("small", root));
    // A 1 followed by 300 zeros has 301 digits. Only the leading ones are compared, because the
    // nearest double is not exactly 1e300.
    EXPECT_EQ(big.size(), 301);
    EXPECT_TRUE(big.startsWith("1000000000"));
    EXPECT_EQ(small, "-" + big);
}

TEST(JsonHelperGetValueByKey, NonObjectsGiveEmptyText)
{
    for (const char* json : {"[1,2]", "\"text\"", "5", "null"}) {
        Json::Value root;
        ASSERT_TRUE(JsonHelper::Parse(json, root)) << json;
        // The preset text shows that the empty result was really assigned. A name lookup in an
        // array or scalar makes jsoncpp throw, so the type must be checked first.
        QString value = "unset";
        EXPECT_NO_THROW(value = JsonHelper::GetValueByKey("v", root)) << json;
        EXPECT_EQ(value, QString()) << json;
        TextMap map;
        EXPECT_NO_THROW(EXPECT_TRUE(JsonHelper::ToMap(root, map))) << json;
        EXPECT_TRUE(map.isEmpty()) << json;
    }
}

TEST(JsonHelperStrict, RefusesWhatALenientReaderTakes)
{
    // One root serves the whole loop, so a refused text that left a partial value behind would
    // show at once. A lone 7 or "text" is refused as well: the top level must be an array or
    // object.
    Json::Value root;
    for (const char* text : {"[1] // tail", "/* c */ [1]", u8"[1]\n// x\u2028window.__pwned = 1", "[1] [2]", "[1,]",
                             "{\"a\":1,}", "'x'", "7", "\"text\"", ""}) {
        EXPECT_FALSE(JsonHelper::ParseStrict(QString::fromUtf8(text), root)) << text;
        EXPECT_TRUE(root.isNull()) << text;
    }
    const QString deep = QString(5000, QChar('[')) + QString(5000, QChar(']'));
    EXPECT_NO_THROW(EXPECT_FALSE(JsonHelper::ParseStrict(deep, root)));
    ASSERT_TRUE(JsonHelper::ParseStrict(QStringLiteral(" [{\"a\":\"客\",\"b\":1e300}]\n"), root));
    EXPECT_EQ(root[0]["a"].asString(), u8"客");
}

TEST(JsonHelperStrict, ScriptTextEscapesEverythingBeyondAscii)
{
    Json::Value object(Json::objectValue);
    // U+2028 and U+2029 count as line ends in JavaScript, hence one in the name and one in the
    // value.
    object[u8"名\u2029"] = u8"a\u2028b</script>\"\n中";
    const QString text = JsonHelper::ToScriptText(object);
    for (const QChar c : text)
        EXPECT_LT(c.unicode(), 0x80) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("\\u2028")));
    EXPECT_TRUE(text.contains(QStringLiteral("\\u2029")));
    EXPECT_TRUE(text.contains(QStringLiteral("\\n")));
    Json::Value back;
    // The round trip shows that escaping changes only the spelling, not the names or values.
    ASSERT_TRUE(JsonHelper::ParseStrict(text, back));
    EXPECT_EQ(back, object);
}

} // namespace
