/*
 * Loads extend definitions from files written into a temporary folder and checks what the service
 * makes of them. Init reads the .conf files, and these name further files with field definitions
 * or card options, which can also be read again on their own. The tests cover how values are
 * converted, which files and paths are accepted, how broken or deeply nested input is refused, and
 * the order in which initial data is requested from the agent.
 */
#include "ExtStoresTestSupport.h"

#include "CExtendInfo.h"
#include "CommInfo.h"
#include "ConstructionData.h"
#include "DbUiExtendConfigService.h"
#include "ExtendOrderInfo.h"
#include "TestSupport.h"
#include "XmlNesting.h"

#include <QList>

#include <gtest/gtest.h>

using namespace ExtStoresTest;

namespace {

class ExtStoresExtendLoad : public ::testing::Test
{
protected:

    // Gives null when no definition was loaded under exactly this key.
    CExtendInfo* Definition(const QString& key)
    {
        return static_cast<CExtendInfo*>(service.GetExtendInfoByKey(key, QString(), nullptr));
    }
    QList<ExtendOrderInfo*> OrderColumns()
    {
        QList<ExtendOrderInfo*> columns;
        service.ExtendOrderInfoList(QString(), nullptr, &columns);
        return columns;
    }
    // Gives each option as "name=id". Options from the card items file use their text for both, so
    // <i>男</i> becomes "男=男".
    QStringList CardOptionNames(const QString& key)
    {
        QList<CommInfo*> options;
        service.GetCardInfoListByKey(key, QStringLiteral("COMMINFO-LIST"), nullptr, &options);
        QStringList names;
        for (const CommInfo* option : options)
            names << option->GetValueByKey(QStringLiteral("itemName")) + QLatin1Char('=')
                         + option->GetValueByKey(QStringLiteral("id"));
        return names;
    }

    TestSupport::ScopedHome home;
    ExtendFolder folder;
    DbUiExtendConfigService service{nullptr};
};

TEST_F(ExtStoresExtendLoad, DefinitionMapsComeFromTheirMembers)
{
    // Simple values land in the attribute map as strings: 1 and true both give "1", and 2.9 is cut
    // to "2". Objects, arrays and null stay out of it; "ext", "data" and "params_ext" fill maps of
    // their own.
    folder.Write("ext.conf", R"({"enable": 1, "submit_url": "https://crm.example/s", "isHttps": true,
        "nested": {"x": "y"}, "list": [1], "none": null, "ratio": 2.9,
        "ext": {"name": "$NAME"}, "data": {"uid": 7}, "params_ext": {"p": "q"}})");
    folder.Write("bare.conf", R"({"enable": "0"})");
    service.Init(folder.Path());

    const CExtendInfo* ext = Definition("ext");
    ASSERT_NE(ext, nullptr);
    EXPECT_EQ(ext->GetAttrInfo()->InfoMap(),
              (QMap<QString, QString>{{"enable", "1"}, {"submit_url", "https://crm.example/s"}, {"isHttps", "1"},
                                      {"ratio", "2"}}));
    EXPECT_EQ(ext->GetExtendInfo()->GetValueByKey("name"), "$NAME");
    EXPECT_EQ(ext->GetDataInfo()->GetValueByKey("uid"), "7");
    // A definition without a second data object still has a map for it, an empty one.
    EXPECT_EQ(ext->SeconddataInfo()->GetInfoSize(), 0);
    EXPECT_EQ(ext->GetParamsInfo()->GetValueByKey("p"), "q");

    const CExtendInfo* bare = Definition("bare");
    ASSERT_NE(bare, nullptr);
    // All four maps must exist even when the file names none of them, so that callers can read
    // them without a null check.
    for (const CommInfo* map : {bare->GetExtendInfo(), bare->GetDataInfo(), bare->SeconddataInfo(),
                                bare->GetParamsInfo()}) {
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->GetInfoSize(), 0);
    }
    EXPECT_TRUE(service.IsExtendInfoByKey("bare"));
    // Definition keys are case-sensitive, unlike the keys of card items.
    EXPECT_FALSE(service.IsExtendInfoByKey("Bare"));
}

TEST_F(ExtStoresExtendLoad, FileNamesGiveKeysAndTheLargerFileWins)
{
    // The key is the file name without its last suffix, so dup.conf and dup.confX both give "dup"
    // and compete for it.
    folder.Write("dup.conf", R"({"v": "small"})");
    folder.Write("dup.confX", R"({"v": "the larger file"})");
    // Only ".bak" is cut off, which leaves the key "order.conf". A backup therefore never stands
    // in for the "order" definition.
    folder.Write("order.conf.bak", R"({"v": "backup"})");
    folder.Write("notes.txt", R"({"v": "not a definition"})");
    // Neither unreadable JSON nor an array at the top level yields a definition, and the other
    // files still load.
    folder.Write("broken.conf", "{ not json");
    folder.Write("array.conf", "[1, 2]");
    service.Init(folder.Path());

    ASSERT_NE(Definition("dup"), nullptr);
    EXPECT_EQ(Definition("dup")->GetAttrInfo()->GetValueByKey("v"), "the larger file");
    ASSERT_NE(Definition("order.conf"), nullptr);
    EXPECT_EQ(Definition("order"), nullptr);
    EXPECT_EQ(Definition("notes"), nullptr);
    EXPECT_EQ(Definition("broken"), nullptr);
    EXPECT_EQ(Definition("array"), nullptr);
}

TEST_F(ExtStoresExtendLoad, FieldDefinitionsInFileOrderWithOptionsOnlyForType2)
{
    folder.Write("order.conf", R"({"def": "order_def.json"})");
    // The type may be text or a number. Only type 2 keeps its items, so "title" with type 1 ends
    // without options, and the bare 7 is skipped because it is not an object, leaving two columns.
    folder.Write("order_def.json", R"([
        {"key": "kind", "name": "类型", "type": "2", "hide": "0", "card_key": "sex", "iscover": "1",
         "items": [{"id": "1", "name": "咨询"}, {"id": "2", "name": "投诉"}]},
        {"key": "title", "type": 1, "items": [{"id": "x", "name": "ignored"}]},
        7
    ])");
    service.Init(folder.Path());

    const QList<ExtendOrderInfo*> columns = OrderColumns();
    ASSERT_EQ(columns.size(), 2);
    EXPECT_EQ(columns[0]->Key(), "kind");
    EXPECT_EQ(columns[0]->Name(), QStringLiteral("类型"));
    EXPECT_EQ(columns[0]->CardKey(), "sex");
    EXPECT_EQ(columns[0]->Cover(), "1");
    ASSERT_EQ(columns[0]->Items().size(), 2);
    EXPECT_EQ(columns[0]->Items()[1]->Id(), "2");
    EXPECT_EQ(columns[0]->Items()[1]->ItemName(), QStringLiteral("投诉"));
    EXPECT_EQ(columns[1]->Key(), "title");
    EXPECT_EQ(columns[1]->Name(), "");
    EXPECT_TRUE(columns[1]->Items().isEmpty());
    EXPECT_TRUE(service.HasExtendOrderInfo());
    EXPECT_FALSE(service.HasExtendCardOrderCols());

    // Reading the definitions again appends to the list instead of replacing it: 2 columns and 2
    // more make 4.
    service.InitOrderDefConfig();
    EXPECT_EQ(OrderColumns().size(), 4);
}

TEST_F(ExtStoresExtendLoad, CardOrderColumnsCopiedThroughTheFactory)
{
    folder.Write("cardorder.conf", R"({"def": "cardorder_def.json"})");
    folder.Write("cardorder_def.json", R"([{"key": "a"}, {"key": "b"}])");
    service.Init(folder.Path());

    ConstructionData factory;
    QList<ExtendOrderInfo*> copies;
    // With a factory the caller gets copies, and 0 is returned on success.
    EXPECT_EQ(service.ExtendCardOrderColsList("EXTENDORDERINFO-LIST", &factory, &copies), 0);
    ASSERT_EQ(copies.size(), 2);
    QList<ExtendOrderInfo*> own;
    // Without a factory the list is filled with other objects than the copies, which is what the
    // comparison of pointers shows.
    service.ExtendCardOrderColsList(QString(), nullptr, &own);
    EXPECT_NE(copies[0], own[0]);
    EXPECT_EQ(copies[1]->Key(), "b");
    // Copies made through the factory go back to it under the same list name.
    factory.Destroy("EXTENDORDERINFO-LIST", &copies);
}

TEST_F(ExtStoresExtendLoad, CardItemsAreFoundUpperCased)
{
    folder.Write("cardinfo.conf", R"({"carditems": "carditems.xml"})");
    // The key asked for is upper-cased before the search, while element names are kept as written.
    // All three spellings thus find SEX, and the option "x" under the lower-case element never
    // shows.
    folder.Write("carditems.xml", "<cards><SEX><i>男</i><i>女</i></SEX><sex><i>x</i></sex><AREA/></cards>");
    service.Init(folder.Path());

    const QStringList sex{QStringLiteral("男=男"), QStringLiteral("女=女")};
    EXPECT_EQ(CardOptionNames("sex"), sex);
    EXPECT_EQ(CardOptionNames("Sex"), sex);
    EXPECT_EQ(CardOptionNames("SEX"), sex);
    // An element without options still makes the field known, so being known and having options
    // are separate questions.
    EXPECT_TRUE(service.IsCardInfoExtByKey("area"));
    EXPECT_TRUE(CardOptionNames("area").isEmpty());
    EXPECT_FALSE(service.IsCardInfoExtByKey("phone"));

    // A field read again replaces its list.
    folder.Write("carditems.xml", "<cards><SEX><i>未知</i></SEX></cards>");
    // Unlike the order columns, which grow on a second read, the two old options are gone and only
    // the new one is left.
    service.InitCardInfoConfig();
    EXPECT_EQ(CardOptionNames("sex"), QStringList{QStringLiteral("未知=未知")});
}

TEST_F(ExtStoresExtendLoad, BrokenCardItemsChangeNothing)
{
    folder.Write("cardinfo.conf", R"({"carditems": "carditems.xml"})");
    // The closing tag of cards is missing. Although the SEX element is complete, nothing of the
    // file is taken over.
    folder.Write("carditems.xml", "<cards><SEX><i>男</i></SEX>");
    service.Init(folder.Path());
    EXPECT_FALSE(service.IsCardInfoExtByKey("sex"));
}

TEST_F(ExtStoresExtendLoad, CardItemsNestedBeyondTheBoundAreRefused)
{
    // Three levels of cards, field and option, then the rest up to the bound.
    const auto items = [](int depth) {
        // The nested part replaces the second option's text, so the whole file is exactly depth
        // levels deep.
        return QStringLiteral("<cards><SEX><i>男</i><i>") + TestSupport::NestedXml(depth - 3) + QStringLiteral("</i></SEX></cards>");
    };
    folder.Write("cardinfo.conf", R"({"carditems": "carditems.xml"})");
    // A file exactly at the bound is still accepted, and both options are there.
    folder.Write("carditems.xml", items(XmlNesting::kMaxDepth).toUtf8());
    service.Init(folder.Path());
    EXPECT_EQ(CardOptionNames("sex").size(), 2);

    // Deep enough to overflow the stack of the DOM reader.
    for (const int depth : {XmlNesting::kMaxDepth + 1, 100000}) {
        // The field is renamed to AREA because SEX is still loaded from the accepted file and
        // would be found even if this one were refused.
        folder.Write("carditems.xml", items(depth).toUtf8().replace("SEX", "AREA"));
        service.InitCardInfoConfig();
        EXPECT_FALSE(service.IsCardInfoExtByKey("area")) << depth;
    }
    // The same behind an undeclared prefix, which the stream reader stops at
    // and the DOM on its own reads through.
    folder.Write("carditems.xml", items(30000).toUtf8().replace("SEX", "CITY").replace("<cards>", "<x:cards>")
                                      .replace("</cards>", "</x:cards>"));
    service.InitCardInfoConfig();
    // CITY occurs in no earlier file, so finding it could only mean that this one was read.
    EXPECT_FALSE(service.IsCardInfoExtByKey("city"));
}

// Definitions name files of the extend folder only.
struct ReferenceCase
{
    const char* name;
    const char* def;
};

void PrintTo(const ReferenceCase& c, std::ostream* os)
{
    *os << c.name;
}

// Reuses the folder and service of the load tests and adds the file name to try.
class ExtStoresExtendReference : public ExtStoresExtendLoad, public ::testing::WithParamInterface<ReferenceCase>
{
};

TEST_P(ExtStoresExtendReference, OutsideFilesAreNotRead)
{
    // A field definition file one level up, which a path could reach.
    TestSupport::WriteAll(folder.Root() + "/outside.json", R"([{"key": "leaked"}])");
    // The name is pasted into JSON text, so its escapes are decoded twice: the backslash case is
    // written with four, reaches the file with two, and is read as one.
    folder.Write("order.conf", QByteArray(R"({"def": ")") + GetParam().def + R"("})");
    service.Init(folder.Path());
    EXPECT_TRUE(OrderColumns().isEmpty());
    // A refused name and a missing file end alike: no columns, and no error for the caller to
    // handle.
    EXPECT_FALSE(service.HasExtendOrderInfo());
}

INSTANTIATE_TEST_SUITE_P(Names, ExtStoresExtendReference,
                         ::testing::Values(ReferenceCase{"ParentFolder", "../outside.json"},
                                           ReferenceCase{"Backslash", "..\\\\outside.json"},
                                           ReferenceCase{"DotDot", ".."}, ReferenceCase{"Missing", "none.json"}),
                         [](const ::testing::TestParamInfo<ReferenceCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(ExtStoresExtendLoad, AbsolutePathIsNotRead)
{
    // The path is known only at run time, so this case can't be one of the fixed parameters above.
    TestSupport::WriteAll(folder.Root() + "/outside.json", R"([{"key": "leaked"}])");
    folder.Write("order.conf", (R"({"def": ")" + folder.Root() + R"(/outside.json"})").toUtf8());
    service.Init(folder.Path());
    EXPECT_TRUE(OrderColumns().isEmpty());
}

TEST_F(ExtStoresExtendLoad, MissingFolderLoadsNothing)
{
    // Init on an absent folder must leave the service usable, with lookups that simply find
    // nothing.
    service.Init(folder.Root() + "/absent");
    EXPECT_FALSE(service.HasExtendOrderInfo());
    EXPECT_EQ(Definition("order"), nullptr);
}

TEST_F(ExtStoresExtendLoad, InitialDataIsAskedForInKeyOrder)
{
    // File b is written first and a is the larger, yet a is asked for before b, so neither writing
    // order nor size decides. File c has no initdata_url and causes no request.
    folder.Write("b.conf", R"({"initdata_url": "https://b.example/init"})");
    folder.Write("a.conf", R"({"initdata_url": "https://a.example/init", "padding": "makes this file larger"})");
    folder.Write("c.conf", R"({"enable": "1"})");
    service.Init(folder.Path());

    service.DoInitExtendDataInfo(); // no agent yet: nothing happens

    RecordingAgent agent;
    service.ProtocolAgent(&agent);
    service.DoInitExtendDataInfo();
    EXPECT_EQ(agent.calls, (QVector<AgentCall>{{"GetInitData", {"a", "https://a.example/init"}},
                                               {"GetInitData", {"b", "https://b.example/init"}}}));

    // A new agent replaces the former one, whose count stays at 2. Both requests are sent again,
    // since nothing remembers that they were made before.
    RecordingAgent second;
    service.ProtocolAgent(&second);
    service.DoInitExtendDataInfo();
    EXPECT_EQ(agent.calls.size(), 2);
    EXPECT_EQ(second.calls.size(), 2);
}

} // namespace
