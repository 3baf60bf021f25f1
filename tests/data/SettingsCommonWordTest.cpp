#include "SettingsFakeAgent.h"
#include "SettingsFixture.h"

#include "CommonWordLimits.h"
#include "CommonWordSnapshot.h"
#include "ConstructionData.h"
#include "DbUiCommonWordService.h"
#include "DbUiPersonalConfigService.h"
#include "DbUiUserInfoService.h"
#include "JsonHelper.h"
#include "SettingsFile.h"
#include "SerialWriter.h"
#include "UICommonWordInfo.h"
#include "UIUserInfo.h"
#include "UtilsHelper.h"
#include "FileWrites.h"
#include "TvTestTime.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QCoreApplication>
#include <QProcess>
#include <QSignalSpy>

#include <algorithm>
#include <functional>
#include <limits>
#include <future>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

const QString kOwn = "-1";

UICommonWordInfo Phrase(const QString& id, const QString& content, const QString& hotKey = QString())
{
    UICommonWordInfo word;
    word.Id(id);
    word.Title("t" + id);
    word.Content(content);
    word.HotKey(hotKey);
    return word;
}

UICommonWordInfo Folder(const QString& id)
{
    UICommonWordInfo folder;
    folder.Id(id);
    folder.Title("folder " + id);
    folder.IsDir(true);
    return folder;
}

class SettingsCommonWord : public SettingsFixture
{
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        LogIn();
    }
    void LogIn()
    {
        auto* user = new UIUserInfo;
        user->UserId("agent1");
        m_registry->UserInfoService()->UserInfo(user);
    }
    // The next start of the program: fresh stores, the agent's phrases read from his file.
    void StartAgain()
    {
        DbUiService::Release();
        m_registry = DbUiService::GetInstance();
        LogIn();
        Words()->InitCommonWordFromLocal();
    }

    DbUiCommonWordService* Words() { return m_registry->CommonWordService(); }
    QString PhraseFile() const { return UserDir("agent1") + "/commonword.conf"; }

    // Own tree: folder A holding phrase a1 (F1) and folder B holding b1 (F2);
    // phrase c (F3) at the top.
    void BuildOwnTree()
    {
        Words()->InsertNewCommonWord(Phrase("c", "text c", "F3"), kOwn, kOwn);
        Words()->InsertNewCommonWord(Folder("A"), kOwn, kOwn);
        Words()->InsertNewCommonWord(Folder("B"), kOwn, "A");
        Words()->InsertNewCommonWord(Phrase("b1", "text b1", "F2"), kOwn, "B");
        Words()->InsertNewCommonWord(Phrase("a1", "text a1", "F1"), kOwn, "A");
    }

    UICommonWordInfo* Node(const QString& id)
    {
        return static_cast<UICommonWordInfo*>(Words()->GetCommonWordGroupById(kOwn, id, "", nullptr));
    }
};

TEST_F(SettingsCommonWord, BoundHotKeyKeepsItsFirstText)
{
    BuildOwnTree();
    Words()->InsertNewCommonWord(Phrase("d", "text d", "F3"), kOwn, kOwn);
    ASSERT_NE(Node("d"), nullptr);
    EXPECT_EQ(Node("d")->HotKey(), "F3");
    EXPECT_TRUE(Words()->FindHotkey("F3"));
    EXPECT_EQ(Words()->GetContentByHotkey("F3"), "text c");
    EXPECT_EQ(Words()->GetContentByHotkey("F9"), "");
    EXPECT_FALSE(Words()->FindHotkey("F9"));
}

TEST_F(SettingsCommonWord, MovingABindingFreesTheOldKey)
{
    BuildOwnTree();
    Words()->ModifyCommonWord(Phrase("c", "new c", "F4"), kOwn);
    EXPECT_FALSE(Words()->FindHotkey("F3"));
    EXPECT_EQ(Words()->GetContentByHotkey("F4"), "new c");
    EXPECT_EQ(Node("c")->Content(), "new c");
    EXPECT_EQ(Node("c")->Title(), "tc");

    // A key that stays follows the phrase's new text.
    Words()->ModifyCommonWord(Phrase("c", "newer c", "F4"), kOwn);
    EXPECT_EQ(Words()->GetContentByHotkey("F4"), "newer c");
    // Removing the key unbinds it.
    Words()->ModifyCommonWord(Phrase("c", "newer c", ""), kOwn);
    EXPECT_FALSE(Words()->FindHotkey("F4"));
}

TEST_F(SettingsCommonWord, RemovingAFolderPrunesEveryKeyInside)
{
    BuildOwnTree();
    Words()->RemoveCommonWordGroupById(kOwn, "A");
    EXPECT_FALSE(Words()->FindHotkey("F1"));
    EXPECT_FALSE(Words()->FindHotkey("F2")); // two levels down
    EXPECT_TRUE(Words()->FindHotkey("F3"));  // a sibling keeps its key
    EXPECT_EQ(Node("A"), nullptr);
    EXPECT_EQ(Node("b1"), nullptr);
    EXPECT_NE(Words()->GetCommonWordInfoById(kOwn, "", nullptr), nullptr); // the root stays
}

TEST_F(SettingsCommonWord, TreesUnderOtherRootsBindNoKeys)
{
    UICommonWordInfo root = Folder("r");
    root.AddChild(new UICommonWordInfo(Phrase("p", "text p", "F7")));
    Words()->SetCommonWordInfo(root, "other");
    EXPECT_FALSE(Words()->FindHotkey("F7"));
    Words()->SetCommonWordInfo(root, kOwn);
    EXPECT_TRUE(Words()->FindHotkey("F7"));
    // A new own tree binds its keys but unbinds none of the old ones.
    Words()->SetCommonWordInfo(Folder("r2"), kOwn);
    EXPECT_TRUE(Words()->FindHotkey("F7"));
}

TEST_F(SettingsCommonWord, MovingFirstChildUpChangesNothing)
{
    BuildOwnTree();
    auto* root = static_cast<UICommonWordInfo*>(Words()->GetCommonWordInfoById(kOwn, "", nullptr));
    ASSERT_EQ(root->ChildList().size(), 2);
    EXPECT_EQ(root->ChildList()[0]->Id(), "A");
    Words()->MoveCommonWordIndex(kOwn, kOwn, "A", true);
    EXPECT_EQ(root->ChildList()[0]->Id(), "A");
    Words()->MoveCommonWordIndex(kOwn, kOwn, "A", false);
    EXPECT_EQ(root->ChildList()[0]->Id(), "c");
}

TEST_F(SettingsCommonWord, PhraseFileIsWrittenAndReadBack)
{
    BuildOwnTree();
    Words()->SaveCommonWordToLocal();
    Json::Value document;
    ASSERT_TRUE(JsonHelper::Parse(UtilsHelper::ReadFile(PhraseFile()), document));
    ASSERT_TRUE(document.isArray());
    ASSERT_EQ(document.size(), 2u);
    const Json::Value& a = document[0];
    EXPECT_EQ(a["id"].asString(), "A");
    EXPECT_EQ(a["isdir"].asString(), "1");
    EXPECT_EQ(a["pid"].asString(), "-1");
    ASSERT_EQ(a["children"].size(), 2u);
    EXPECT_EQ(a["children"][0]["id"].asString(), "a1");
    EXPECT_EQ(a["children"][0]["hotkey"].asString(), "F1");
    EXPECT_FALSE(a["children"][0].isMember("children")); // phrases have none
    EXPECT_EQ(a["children"][1]["children"][0]["content"].asString(), "text b1");
    EXPECT_EQ(document[1]["isdir"].asString(), "0");
    EXPECT_EQ(QFile::permissions(PhraseFile()) & GroupOrOther(), QFile::Permissions());

    StartAgain();
    ASSERT_NE(Node("b1"), nullptr);
    EXPECT_EQ(Node("b1")->Content(), "text b1");
    EXPECT_EQ(Node("b1")->Pid(), "B");
    EXPECT_EQ(Node("A")->Pid(), ""); // the read root has an empty id
    EXPECT_EQ(Words()->GetContentByHotkey("F2"), "text b1");
    EXPECT_EQ(Words()->GetContentByHotkey("F3"), "text c");
}

// The save tells whether the file holds the phrases: its caller says saved
// only then.
TEST_F(SettingsCommonWord, SaveTellsWhetherThePhraseFileWasWritten)
{
    BuildOwnTree();
    EXPECT_TRUE(Words()->SaveCommonWordToLocal());
    ASSERT_TRUE(QFile::remove(PhraseFile()));
    // A folder where the file goes: nothing can be written there.
    ASSERT_TRUE(QDir().mkpath(PhraseFile()));
    EXPECT_FALSE(Words()->SaveCommonWordToLocal());
    EXPECT_TRUE(QFileInfo(PhraseFile()).isDir());
    ASSERT_TRUE(QDir(PhraseFile()).removeRecursively());
    EXPECT_TRUE(Words()->SaveCommonWordToLocal());
}

TEST_F(SettingsCommonWord, ReadingRulesOfPhraseFiles)
{
    const QString path = m_home.Path() + "/import.conf";
    ASSERT_TRUE(Write(path, R"([
        {"id": "f", "isdir": 1, "title": "T", "hotkey": "K1", "children": [
            {"id": "n", "isdir": "1", "hotkey": "K2", "pid": "zzz", "children": [
                {"id": "p", "isdir": "0", "content": "deep", "hotkey": "K3"}]}]},
        {"id": "q", "isdir": "0", "content": "top", "hotkey": "K4", "pid": "x"}])"));
    ConstructionData factory;
    QList<UICommonWordInfo*> nodes;
    EXPECT_EQ(Words()->InitCommonWordByFileName(path, "UICOMMONWORDINFO-LIST", &factory, &nodes), 0);
    ASSERT_EQ(nodes.size(), 2);
    std::unique_ptr<UICommonWordInfo> folder(nodes[0]), phrase(nodes[1]);
    EXPECT_TRUE(folder->IsDir()); // "isdir" as the number 1
    EXPECT_EQ(folder->HotKey(), "K1"); // a top-level folder keeps its key
    UICommonWordInfo* nested = folder->GetChildById("n");
    ASSERT_NE(nested, nullptr);
    EXPECT_EQ(nested->HotKey(), ""); // a nested folder loses it
    EXPECT_EQ(nested->Pid(), "f");   // and takes its parent's id
    EXPECT_EQ(folder->GetChildById("p")->HotKey(), "K3");
    EXPECT_EQ(phrase->Pid(), "x");

    for (const char* bad : {"{\"id\": 1}", "no json", ""}) {
        ASSERT_TRUE(Write(path, bad));
        QList<UICommonWordInfo*> none;
        Words()->InitCommonWordByFileName(path, "UICOMMONWORDINFO-LIST", &factory, &none);
        EXPECT_TRUE(none.isEmpty()) << bad;
    }
}

TEST_F(SettingsCommonWord, EmptyFileArrayChangesNothing)
{
    BuildOwnTree();
    ASSERT_TRUE(Write(PhraseFile(), "[]"));
    Words()->InitCommonWordFromLocal();
    EXPECT_NE(Node("a1"), nullptr);
}

TEST_F(SettingsCommonWord, CompanyOnlyTreeIsWrittenAsNull)
{
    Words()->InsertNewCommonWord(Folder("company"), kOwn, kOwn);
    Json::Value out;
    Words()->SetCommonWordInfoJsonArray(out);
    EXPECT_TRUE(out.isNull());
    Words()->SaveCommonWordToLocal();
    EXPECT_EQ(UtilsHelper::ReadFile(PhraseFile()).trimmed(), "null");
}

TEST_F(SettingsCommonWord, BrokenPhraseFileIsKeptAsideBeforeTheNextSave)
{
    ASSERT_TRUE(Write(PhraseFile(), "[{\"id\": "));
    Words()->InitCommonWordFromLocal();
    EXPECT_EQ(Words()->GetCommonWordInfoById(kOwn, "", nullptr), nullptr);
    BuildOwnTree();
    Words()->SaveCommonWordToLocal();
    EXPECT_EQ(TestSupport::ReadAll(PhraseFile() + ".bad"), "[{\"id\": ");
    Json::Value document;
    EXPECT_TRUE(JsonHelper::Parse(UtilsHelper::ReadFile(PhraseFile()), document));
}

TEST_F(SettingsCommonWord, PhraseFileLargerThanAnyRealOneIsKeptAsideUnread)
{
    ASSERT_TRUE(Write(PhraseFile(), R"([{"id": "p1", "isdir": "0", "title": "问好", "content": "您好"}])"));
    ASSERT_TRUE(QFile::resize(PhraseFile(), CommonWordLimits::kMaxFileBytes + 1));
    Words()->InitCommonWordFromLocal();
    EXPECT_EQ(Words()->GetCommonWordInfoById(kOwn, "p1", nullptr), nullptr);
    BuildOwnTree();
    ASSERT_TRUE(Words()->SaveCommonWordToLocal());
    EXPECT_EQ(QFileInfo(PhraseFile() + ".bad").size(), CommonWordLimits::kMaxFileBytes + 1);
}

// A chain of folders, each inside the one before, as the phrase document holds it.
QByteArray ChainDocument(int levels)
{
    QByteArray text;
    for (int level = 1; level < levels; ++level)
        text += R"([{"id": "d)" + QByteArray::number(level) + R"(", "isdir": "1", "children": )";
    text += R"([{"id": "deep", "isdir": "0", "content": "x"}])";
    for (int level = 1; level < levels; ++level)
        text += "}]";
    return text;
}

// A tree that would save a file that reads back as nothing is not saved: the
// file on disk stays; a document beyond the bound is not read in.
TEST_F(SettingsCommonWord, TreesBeyondTheBoundsAreNeitherSavedNorRead)
{
    BuildOwnTree();
    Words()->SaveCommonWordToLocal();
    const QByteArray saved = TestSupport::ReadAll(PhraseFile());
    ASSERT_FALSE(saved.isEmpty());
    QString parent = kOwn;
    for (int level = 1; level <= CommonWordLimits::kMaxDepth + 1; ++level) {
        const QString id = QString("chain%1").arg(level);
        Words()->InsertNewCommonWord(Folder(id), kOwn, parent);
        parent = id;
    }
    EXPECT_FALSE(Words()->SaveCommonWordToLocal());
    EXPECT_EQ(TestSupport::ReadAll(PhraseFile()), saved);

    for (const int levels : {CommonWordLimits::kMaxDepth + 1, 600}) {
        ASSERT_TRUE(Write(PhraseFile(), ChainDocument(levels)));
        Words()->InitCommonWordFromLocal();
        EXPECT_EQ(Node("deep"), nullptr) << levels;
        Words()->DoGetSettingFinished("200", "", "{\"commonword\": " + ChainDocument(levels) + "}");
        EXPECT_EQ(Node("deep"), nullptr) << levels;
        EXPECT_NE(Node("a1"), nullptr) << levels;
    }
    ASSERT_TRUE(Write(PhraseFile(), ChainDocument(CommonWordLimits::kMaxDepth)));
    Words()->InitCommonWordFromLocal();
    EXPECT_NE(Node("deep"), nullptr);
}

// Texts of every kind the writer treats apart: quotes and backslashes, the
// controls with and without a short escape, the last ASCII unit, two- and
// three-byte UTF-8, the highest unit, a pair, lone halves of one, a zero.
QString OddText(std::mt19937& random)
{
    static const std::vector<QString> kTable = {
        "", "plain", "\"quoted\" \\ back\\slash /", QString::fromLatin1("\b\f\n\r\t\x01\x1f\x7f", 8), "é ÿ Ā ߿", "您好，常用语",
        QString(QChar(0xffff)), QString::fromUtf16(u"\U0001F600 pair"), QString(QChar(0xd800)) + "x",
        "y" + QString(QChar(0xdc00)), QString(QChar(0xdbff)), QString::fromLatin1("a\0b", 3), "Ctrl + Alt + Shift + B"};
    if (random() % 3 != 0)
        return kTable[random() % kTable.size()];
    static const std::vector<ushort> kUnits = {0x00, 0x08, 0x09, 0x0a, 0x0b, 0x1e, 0x20, 0x22, 0x2f, 0x5c, 0x7e,
                                               0x7f, 0x80, 0xff, 0x100, 0x7ff, 0x800, 0x4f60, 0xd7ff, 0xd800,
                                               0xdbff, 0xdc00, 0xdfff, 0xe000, 0xfffd, 0xffff};
    QString text;
    for (int length = int(random() % 12); length > 0; --length)
        text.append(QChar(kUnits[random() % kUnits.size()]));
    return text;
}

// A tree of some thousands of entries at every depth up to the bound, empty
// folders and folders of many entries among them.
std::unique_ptr<UICommonWordInfo> OddTree(int entries)
{
    std::mt19937 random(20261215);
    auto root = std::make_unique<UICommonWordInfo>();
    std::vector<std::pair<UICommonWordInfo*, int>> folders{{root.get(), 0}};
    for (int i = 0; i < entries; ++i) {
        // The first ones a chain of folders as deep as a tree may grow.
        const bool chain = i < CommonWordLimits::kMaxDepth;
        const size_t pick = chain ? folders.size() - 1 : random() % folders.size();
        const auto [parent, level] = folders[pick];
        auto* node = new UICommonWordInfo;
        node->Id(random() % 5 == 0 ? OddText(random) : QString("n%1").arg(i));
        node->Title(OddText(random));
        node->Content(OddText(random));
        node->HotKey(OddText(random));
        node->Pid(OddText(random));
        node->IsDir(level + 1 < CommonWordLimits::kMaxDepth && (chain || random() % 4 == 0));
        parent->AddChild(node);
        if (node->IsDir())
            folders.emplace_back(node, level + 1);
    }
    return root;
}

// Where two texts first differ (-1 when they are the same), for a short message.
int FirstDifference(const QByteArray& a, const QByteArray& b)
{
    if (a == b)
        return -1;
    const auto at = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    return int(at.first - a.begin());
}

// The phrase file is made without building its document, and is the text
// the styled writer makes of that document, byte for byte; it reads back as
// it is, and the next start reads every entry from it.
TEST_F(SettingsCommonWord, ThePhraseFileIsTheStyledWritersTextByteForByte)
{
    const std::unique_ptr<UICommonWordInfo> tree = OddTree(10000);
    const auto throughTheDocument = [](const CommonWordSnapshot& snapshot) {
        Json::Value document;
        snapshot.AppendTo(document);
        const QString styled = SettingsFile::StyledText(document);
        EXPECT_TRUE(SettingsFile::ReadsBack(styled));
        return styled.toUtf8();
    };
    const CommonWordSnapshot snapshot = CommonWordSnapshot::OfChildren(tree.get(), "company");
    ASSERT_EQ(snapshot.Size().depth, CommonWordLimits::kMaxDepth);
    const QByteArray expected = throughTheDocument(snapshot);
    EXPECT_EQ(FirstDifference(snapshot.StyledText(), expected), -1);
    // Its size is known without making it.
    EXPECT_EQ(snapshot.StyledSize(), expected.size());
    for (const int entries : {0, 1, 2, 40}) {
        const CommonWordSnapshot small = CommonWordSnapshot::OfChildren(OddTree(entries).get(), "company");
        EXPECT_EQ(small.StyledText(), throughTheDocument(small)) << entries;
        EXPECT_EQ(small.StyledSize(), small.StyledText().size()) << entries;
    }

    Words()->SetCommonWordInfo(*tree, kOwn);
    ASSERT_TRUE(Words()->SaveCommonWordToLocal());
    ASSERT_EQ(FirstDifference(TestSupport::ReadAll(PhraseFile()), expected), -1);
    StartAgain();
    EXPECT_EQ(Words()->CountCommonWords(kOwn), snapshot.Entries());
}

// The entries of a copy made again are the tree the phrase file gives at the
// next start: the writer merges an import into the file with them.
TEST_F(SettingsCommonWord, ACopyMadeAgainIsWhatItsPhraseFileReadsAs)
{
    const CommonWordSnapshot snapshot = CommonWordSnapshot::OfChildren(OddTree(400).get(), "company");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(PhraseFile()).path()));
    ASSERT_TRUE(TestSupport::WriteAll(PhraseFile(), snapshot.StyledText()));
    StartAgain();
    const auto* read = static_cast<UICommonWordInfo*>(Words()->GetCommonWordInfoById(kOwn, "", nullptr));
    ASSERT_NE(read, nullptr);
    UICommonWordInfo built;
    for (UICommonWordInfo* node : snapshot.Build())
        built.AddChild(node);
    EXPECT_EQ(FirstDifference(CommonWordSnapshot::OfChildren(&built, QString()).StyledText(),
                              CommonWordSnapshot::OfChildren(read, QString()).StyledText()),
              -1);
}

// A tree whose file would be larger than the files read is not written: the
// file on disk keeps what it held.
TEST_F(SettingsCommonWord, APhraseFileLargerThanTheFilesReadIsNotWritten)
{
    BuildOwnTree();
    ASSERT_TRUE(Words()->SaveCommonWordToLocal());
    const QByteArray saved = TestSupport::ReadAll(PhraseFile());
    // Each of these units is written as six bytes.
    Words()->InsertNewCommonWord(Phrase("huge", QString(int(CommonWordLimits::kMaxFileBytes / 6) + 1, QChar(0x4f60))),
                                 kOwn, kOwn);
    EXPECT_FALSE(Words()->SaveCommonWordToLocal());
    EXPECT_EQ(TestSupport::ReadAll(PhraseFile()), saved);
}

TEST_F(SettingsCommonWord, AListGoesInFirstInItsOrderWithEveryFreeKeyBound)
{
    BuildOwnTree();
    auto* folder = new UICommonWordInfo(Folder("N"));
    folder->AddChild(new UICommonWordInfo(Phrase("n1", "text n1", "F1"))); // F1 is a1's already
    folder->AddChild(new UICommonWordInfo(Phrase("n2", "text n2", "F7")));
    QPointer<UICommonWordInfo> last = new UICommonWordInfo(Phrase("m", "text m", "F8"));
    Words()->MergeCommonWordList({folder, last.data()}, kOwn); // the store takes them
    auto* root = static_cast<UICommonWordInfo*>(Words()->GetCommonWordInfoById(kOwn, "", nullptr));
    ASSERT_NE(root, nullptr);
    QStringList top;
    for (const UICommonWordInfo* child : root->ChildList())
        top.append(child->Id());
    EXPECT_EQ(top, (QStringList{"N", "m", "A", "c"}));
    EXPECT_EQ(Node("n2")->Pid(), "N");
    EXPECT_EQ(Words()->GetContentByHotkey("F1"), "text a1");
    EXPECT_EQ(Words()->GetContentByHotkey("F7"), "text n2");
    EXPECT_EQ(Words()->GetContentByHotkey("F8"), "text m");
    EXPECT_EQ(Node("m"), last.data());
    // Into a group not held yet.
    Words()->MergeCommonWordList({new UICommonWordInfo(Phrase("o", "text o"))}, "other");
    EXPECT_NE(Words()->GetCommonWordGroupById("other", "o", "", nullptr), nullptr);
    // The store frees what it took.
    Words()->RemoveCommonWordGroupById(kOwn, "m");
    EXPECT_TRUE(last.isNull());
}

struct AnswerCase
{
    const char* name;
    const char* body;
    int ownChildren; // -1: the own tree kept as it was (two children)
};

void PrintTo(const AnswerCase& c, std::ostream* os)
{
    *os << c.name;
}

class SettingsCommonWordAnswer : public SettingsCommonWord, public ::testing::WithParamInterface<AnswerCase>
{
};

TEST_P(SettingsCommonWordAnswer, ServerPhrasesReplaceTheOwnTreeOnlyWhenGiven)
{
    BuildOwnTree();
    SettingsFakeAgent agent;
    agent.answerBody = GetParam().body;
    m_registry->PersonalConfigService()->ProtocolAgent(&agent);
    m_registry->PersonalConfigService()->CurrentUserId("agent1");
    QSignalSpy answered(&agent, &SettingsFakeAgent::S_Answered);
    m_registry->PersonalConfigService()->LoadOtherSetting();
    ASSERT_TRUE(answered.wait(TvTestTime::Scaled(5000)));
    m_registry->PersonalConfigService()->ProtocolAgent(nullptr);

    auto* root = static_cast<UICommonWordInfo*>(Words()->GetCommonWordInfoById(kOwn, "", nullptr));
    ASSERT_NE(root, nullptr);
    const int expected = GetParam().ownChildren < 0 ? 2 : GetParam().ownChildren;
    EXPECT_EQ(root->ChildList().size(), expected);
    if (GetParam().ownChildren < 0) {
        EXPECT_NE(Node("a1"), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsCommonWordAnswer,
    ::testing::Values(AnswerCase{"missing", R"({"mainversion": "1", "subversion": "1"})", -1},
                      AnswerCase{"null", R"({"subversion": "1", "commonword": null})", -1},
                      AnswerCase{"object", R"({"commonword": {"id": "x"}})", -1},
                      AnswerCase{"emptyArray", R"({"commonword": []})", 0},
                      AnswerCase{"array", R"({"commonword": [{"id": "s", "isdir": "0", "hotkey": "F8",
                                                               "content": "server"}]})",
                                 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsCommonWord, SettingsDocumentCarriesTheOwnTree)
{
    BuildOwnTree();
    SettingsFakeAgent agent;
    DbUiPersonalConfigService* personal = m_registry->PersonalConfigService();
    personal->ProtocolAgent(&agent);
    personal->CurrentUserId("agent1");
    personal->SaveSettingToServer();
    personal->ProtocolAgent(nullptr);
    ASSERT_EQ(agent.savedDocuments.size(), 1);
    Json::Value document;
    ASSERT_TRUE(JsonHelper::Parse(agent.savedDocuments[0], document));
    ASSERT_TRUE(document["commonword"].isArray());
    EXPECT_EQ(document["commonword"][0]["id"].asString(), "A");
    EXPECT_EQ(document["sendtype"].asString(), "enter");
}

TEST_F(SettingsCommonWord, CompanyTreeAndCopies)
{
    EXPECT_EQ(Words()->CompanyCommonWordInfo(), nullptr);
    UICommonWordInfo company = Folder("co");
    company.AddChild(new UICommonWordInfo(Phrase("x", "company x")));
    Words()->CompanyCommonWordInfo(&company);
    UICommonWordInfo* stored = Words()->CompanyCommonWordInfo();
    ASSERT_NE(stored, nullptr);
    EXPECT_NE(stored, &company);
    ConstructionData factory;
    std::unique_ptr<UICommonWordInfo> copy(
        static_cast<UICommonWordInfo*>(Words()->GetCompanyCommonWordGroupById("x", "UICOMMONWORDINFO", &factory)));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Content(), "company x");
    EXPECT_EQ(Words()->GetCompanyCommonWordGroupById("co", "", nullptr), stored);
    Words()->CompanyCommonWordInfo(nullptr); // the old tree goes through the deferred release
    EXPECT_EQ(Words()->CompanyCommonWordInfo()->Id(), "");
}

// A count with a bound stops past it: asking whether a group is small does
// not walk a large one.
TEST_F(SettingsCommonWord, ACountStopsPastItsBound)
{
    BuildOwnTree();
    const struct {
        QString group;
        int upTo;
        int expected;
    } cases[] = {
        {kOwn, std::numeric_limits<int>::max() - 1, 5}, {kOwn, 10, 5}, {kOwn, 5, 5},
        {kOwn, 4, 5},  {kOwn, 2, 3},  {kOwn, 0, 1},  {"none", 3, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Words()->CountCommonWords(c.group, c.upTo), c.expected) << c.upTo;
    EXPECT_EQ(Words()->CountCommonWords(kOwn), 5);
}

TEST_F(SettingsCommonWord, WithoutALoggedInAgentNoFileIsTouched)
{
    m_registry->UserInfoService()->Clear();
    BuildOwnTree();
    Words()->SaveCommonWordToLocal();
    Words()->InitCommonWordFromLocal();
    EXPECT_FALSE(QFile::exists(PhraseFile()));
}

// A save asked for writes the phrases as they were when it was asked, off the
// asking thread; its result comes back through the event loop, and the file
// is the same as a save made at once would write.
TEST_F(SettingsCommonWord, BackgroundSaveWritesThePhrasesAsTheyWereWhenAsked)
{
    BuildOwnTree();
    ASSERT_TRUE(Words()->SaveCommonWordToLocal());
    const QByteArray atOnce = TestSupport::ReadAll(PhraseFile());
    ASSERT_TRUE(QFile::remove(PhraseFile()));
    const quint64 revision = Words()->OwnTreeRevision();

    std::vector<bool> results;
    QObject receiver;
    Words()->SaveCommonWordInBackground(&receiver, [&results](bool written) { results.push_back(written); });
    // Changed while the save is under way: the next save takes it.
    Words()->InsertNewCommonWord(Phrase("later", "text later"), kOwn, kOwn);
    EXPECT_GT(Words()->OwnTreeRevision(), revision);
    TV_TRY_ASSERT_EQ(results.size(), 1u, 10000);
    EXPECT_TRUE(results[0]);
    EXPECT_EQ(TestSupport::ReadAll(PhraseFile()), atOnce);
    EXPECT_EQ(QFile::permissions(PhraseFile()) & GroupOrOther(), QFile::Permissions());

    Words()->SaveCommonWordInBackground(&receiver, [&results](bool written) { results.push_back(written); });
    TV_TRY_ASSERT_EQ(results.size(), 2u, 10000);
    EXPECT_TRUE(TestSupport::ReadAll(PhraseFile()).contains("\"later\""));
}

// "保存" writes the phrase file and then has the library save, which writes
// the same tree: a save of the copy the file holds already, untouched since,
// writes nothing and answers saved. A change of the tree, or of the file by
// anyone else, has the next save write it again, owner-only and whole.
TEST_F(SettingsCommonWord, ASaveOfWhatTheFileHoldsAlreadyWritesItOnlyWhenSomethingChanged)
{
    BuildOwnTree();
    std::vector<bool> results;
    QObject receiver;
    const auto saveInBackground = [&] {
        const size_t before = results.size();
        Words()->SaveCommonWordInBackground(&receiver, [&results](bool written) { results.push_back(written); });
        EXPECT_TRUE(TvTestTime::WaitFor([&] { return results.size() > before; }, 10000));
        return !results.empty() && results.back();
    };
    ASSERT_TRUE(saveInBackground());
    FileWrites writes(QFileInfo(PhraseFile()).path());
    ASSERT_TRUE(writes.IsWatching());
    const QString name = QFileInfo(PhraseFile()).fileName();
    const struct
    {
        const char* name;
        std::function<void()> between;
        bool written;
        const char* holds;
    } cases[] = {
        {"nothing changed", [] {}, false, "\"F1\""},
        {"a phrase added", [this] { Words()->InsertNewCommonWord(Phrase("n", "text new"), kOwn, "A"); }, true,
         "\"text new\""},
        {"nothing changed again", [] {}, false, "\"text new\""},
        {"the file opened to others",
         [this] { QFile::setPermissions(PhraseFile(), QFile::permissions(PhraseFile()) | QFile::ReadOther); }, true,
         "\"text new\""},
        {"the file written by someone else", [this] { TestSupport::WriteAll(PhraseFile(), "[]"); }, true,
         "\"text new\""},
        {"the file removed", [this] { QFile::remove(PhraseFile()); }, true, "\"text new\""},
        {"the tree taken from the server",
         [this] { Words()->DoGetSettingFinished("200", "", R"({"commonword": [{"id": "s", "title": "server",
              "content": "text server", "isdir": "0", "hotkey": "", "pid": ""}]})"); },
         true, "\"text server\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.between();
        for (const bool background : {true, false}) {
            const int before = writes.Count(name);
            EXPECT_TRUE(background ? saveInBackground() : Words()->SaveCommonWordToLocal());
            EXPECT_EQ(writes.Count(name) > before, c.written && background) << background;
            EXPECT_TRUE(TestSupport::ReadAll(PhraseFile()).contains(c.holds));
            EXPECT_EQ(QFile::permissions(PhraseFile()) & GroupOrOther(), QFile::Permissions());
        }
    }
}

// Each way the own tree changes, and how its change shows in the phrase file.
struct TreeChange
{
    const char* change;
    std::function<void(DbUiCommonWordService*)> make;
    std::function<bool(const QByteArray&)> holdsIt;
};

std::vector<TreeChange> TreeChanges()
{
    using File = const QByteArray&;
    return {
        {"added", [](DbUiCommonWordService* w) { w->InsertNewCommonWord(Phrase("n", "text new"), kOwn, "A"); },
         [](File f) { return f.contains("\"text new\""); }},
        {"edited", [](DbUiCommonWordService* w) { w->ModifyCommonWord(Phrase("a1", "text edited", "F1"), kOwn); },
         [](File f) { return f.contains("\"text edited\""); }},
        {"moved", [](DbUiCommonWordService* w) { w->MoveCommonWordIndex(kOwn, kOwn, "A", false); },
         [](File f) { return f.indexOf("\"c\"") >= 0 && f.indexOf("\"c\"") < f.indexOf("\"A\""); }},
        {"removed", [](DbUiCommonWordService* w) { w->RemoveCommonWordGroupById(kOwn, "b1"); },
         [](File f) { return f.contains("\"B\"") && !f.contains("\"b1\""); }},
        {"imported",
         [](DbUiCommonWordService* w) {
             w->MergeCommonWordList({new UICommonWordInfo(Phrase("i", "text imported"))}, kOwn);
         },
         [](File f) { return f.contains("\"text imported\""); }},
        {"replaced",
         [](DbUiCommonWordService* w) {
             UICommonWordInfo root = Folder(kOwn);
             root.AddChild(new UICommonWordInfo(Phrase("r", "text replaced")));
             w->SetCommonWordInfo(root, kOwn);
         },
         [](File f) { return f.contains("\"text replaced\"") && !f.contains("\"a1\""); }},
    };
}

// Holds the writer until the returned promise is kept.
std::promise<void> HoldTheWriter()
{
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    SerialWriter::GetInstance()->Enqueue(QStringLiteral("held"), [released] {
        released.wait();
        return true;
    });
    return release;
}

// Two saves asked for while the first still waits for the writer: the second
// writes every change made between them, whatever the change was.
TEST_F(SettingsCommonWord, ASaveWhileAnotherWaitsWritesTheChangesMadeBetween)
{
    for (const TreeChange& c : TreeChanges()) {
        Words()->SetCommonWordInfo(Folder(kOwn), kOwn);
        BuildOwnTree();
        // The writer is held until both saves are asked for.
        std::promise<void> release = HoldTheWriter();
        std::vector<bool> results;
        QObject receiver;
        const auto save = [&] {
            Words()->SaveCommonWordInBackground(&receiver, [&results](bool written) { results.push_back(written); });
        };
        save();
        c.make(Words());
        save();
        release.set_value();
        TV_TRY_ASSERT_EQ(results.size(), 2u, 10000);
        EXPECT_TRUE(results[0] && results[1]) << c.change;
        EXPECT_TRUE(c.holdsIt(TestSupport::ReadAll(PhraseFile()))) << c.change;
    }
}

// The writer copies the tree when it gets to a save; a change that comes
// first, of whatever kind, copies it before it changes it, so the save
// writes the tree as it was when it was asked for.
TEST_F(SettingsCommonWord, AChangeBeforeTheWriterGetsToASaveLeavesThatSaveAsAsked)
{
    for (const TreeChange& c : TreeChanges()) {
        Words()->SetCommonWordInfo(Folder(kOwn), kOwn);
        BuildOwnTree();
        ASSERT_TRUE(Words()->SaveCommonWordToLocal());
        const QByteArray asked = TestSupport::ReadAll(PhraseFile());
        ASSERT_TRUE(QFile::remove(PhraseFile()));
        // The same tree again, without the copy that save kept.
        Words()->SetCommonWordInfo(Folder(kOwn), kOwn);
        BuildOwnTree();
        std::promise<void> release = HoldTheWriter();
        std::vector<bool> results;
        QObject receiver;
        Words()->SaveCommonWordInBackground(&receiver, [&results](bool written) { results.push_back(written); });
        c.make(Words());
        release.set_value();
        TV_TRY_ASSERT_EQ(results.size(), 1u, 10000);
        EXPECT_TRUE(results[0]) << c.change;
        EXPECT_EQ(TestSupport::ReadAll(PhraseFile()), asked) << c.change;
        Words()->SaveCommonWordInBackground(&receiver, [&results](bool written) { results.push_back(written); });
        TV_TRY_ASSERT_EQ(results.size(), 2u, 10000);
        EXPECT_TRUE(c.holdsIt(TestSupport::ReadAll(PhraseFile()))) << c.change;
    }
}

// An import goes into the phrase file as the saves asked for before it leave
// the file, merged: the agent's changes that no save took (a phrase deleted)
// stay out, and an imported phrase the file has already is not added again.
TEST_F(SettingsCommonWord, AnImportGoesIntoThePhraseFileBehindTheSavesAskedBefore)
{
    BuildOwnTree();
    ASSERT_TRUE(Words()->SaveCommonWordToLocal());
    std::promise<void> release = HoldTheWriter();
    std::vector<bool> results;
    QObject receiver;
    const auto record = [&results](bool written) { results.push_back(written); };
    Words()->InsertNewCommonWord(Phrase("s", "text saved"), kOwn, kOwn);
    Words()->SaveCommonWordInBackground(&receiver, record);
    Words()->RemoveCommonWordGroupById(kOwn, "c"); // not saved
    const QList<UICommonWordInfo*> import{new UICommonWordInfo(Phrase("i", "text imported")),
                                          new UICommonWordInfo(Phrase("c2", "text c"))};
    for (UICommonWordInfo* word : import)
        word->Title(word->Id() == "c2" ? "tc" : word->Title());
    auto copy = std::make_shared<const CommonWordSnapshot>(CommonWordSnapshot::Of(import));
    EXPECT_TRUE(Words()->MergeCommonWordList(import, kOwn).isEmpty());
    Words()->SaveImportInBackground(copy, &receiver, record);
    release.set_value();
    TV_TRY_ASSERT_EQ(results.size(), 2u, 10000);
    EXPECT_TRUE(results[0] && results[1]);
    const auto topLevel = [this] {
        QStringList ids;
        const auto* root = static_cast<UICommonWordInfo*>(Words()->GetCommonWordInfoById(kOwn, "", nullptr));
        for (const UICommonWordInfo* child : root ? root->ChildList() : QList<UICommonWordInfo*>())
            ids.append(child->Id());
        return ids;
    };
    EXPECT_EQ(topLevel(), (QStringList{"i", "c2", "s", "A"}));
    StartAgain();
    EXPECT_EQ(topLevel(), (QStringList{"i", "s", "A", "c"}));
    EXPECT_EQ(Words()->GetContentByHotkey("F3"), "text c");
}

// Edits one after another, each saved at once without waiting for the last
// save, with a save that waits for the file now and then: every save says
// written, and the file holds every edit, as a save made after them writes it.
TEST_F(SettingsCommonWord, QuickEditsEachSavedReachTheFileEveryOne)
{
    BuildOwnTree();
    std::vector<bool> results;
    QObject receiver;
    constexpr int kEdits = 60;
    for (int i = 0; i < kEdits; ++i) {
        const QString id = QStringLiteral("q%1").arg(i);
        Words()->InsertNewCommonWord(Phrase(id, "text " + id), kOwn, i % 2 ? "A" : kOwn);
        if (i >= 2) {
            const QString earlier = QStringLiteral("q%1").arg(i - 2);
            if (i % 3 == 0)
                Words()->RemoveCommonWordGroupById(kOwn, earlier);
            else
                Words()->ModifyCommonWord(Phrase(earlier, "edited " + earlier), kOwn);
        }
        Words()->SaveCommonWordInBackground(&receiver, [&results](bool written) { results.push_back(written); });
        if (i % 10 == 9) {
            ASSERT_TRUE(Words()->SaveCommonWordToLocal()) << i;
        }
    }
    TV_TRY_ASSERT_EQ(results.size(), size_t(kEdits), 30000);
    EXPECT_EQ(std::count(results.begin(), results.end(), true), kEdits);
    const QByteArray file = TestSupport::ReadAll(PhraseFile());
    for (int i = 0; i < kEdits; ++i) {
        const QString id = QStringLiteral("q%1").arg(i);
        const bool removed = i + 2 < kEdits && (i + 2) % 3 == 0;
        const bool edited = i + 2 < kEdits && !removed;
        EXPECT_EQ(file.contains(QStringLiteral("\"%1\"").arg(id).toUtf8()), !removed) << i;
        if (!removed) {
            EXPECT_TRUE(file.contains(QStringLiteral("\"%1%2\"").arg(edited ? "edited " : "text ", id).toUtf8())) << i;
        }
    }
    ASSERT_TRUE(Words()->SaveCommonWordToLocal());
    EXPECT_EQ(TestSupport::ReadAll(PhraseFile()), file);
}

// A file that cannot be written, a tree beyond the bounds and a missing agent
// come back as not written; what is on disk stays.
TEST_F(SettingsCommonWord, BackgroundSaveReportsWhatWasNotWritten)
{
    BuildOwnTree();
    std::vector<bool> results;
    QObject receiver;
    const auto save = [&] {
        Words()->SaveCommonWordInBackground(&receiver, [&results](bool written) { results.push_back(written); });
    };
    ASSERT_TRUE(QDir().mkpath(PhraseFile()));
    save();
    TV_TRY_ASSERT_EQ(results.size(), 1u, 10000);
    EXPECT_FALSE(results[0]);
    EXPECT_TRUE(QFileInfo(PhraseFile()).isDir());
    ASSERT_TRUE(QDir(PhraseFile()).removeRecursively());

    ASSERT_TRUE(Words()->SaveCommonWordToLocal());
    const QByteArray saved = TestSupport::ReadAll(PhraseFile());
    for (int level = 0; level <= CommonWordLimits::kMaxDepth; ++level)
        Words()->InsertNewCommonWord(Folder(QStringLiteral("deep%1").arg(level)), kOwn,
                                     level ? QStringLiteral("deep%1").arg(level - 1) : kOwn);
    save();
    TV_TRY_ASSERT_EQ(results.size(), 2u, 10000);
    EXPECT_FALSE(results[1]);
    EXPECT_EQ(TestSupport::ReadAll(PhraseFile()), saved);

    m_registry->UserInfoService()->Clear();
    save();
    TV_TRY_ASSERT_EQ(results.size(), 3u, 10000);
    EXPECT_FALSE(results[2]);
}

// Saves still queued when the stores are released are written first.
TEST_F(SettingsCommonWord, QueuedSavesReachTheFileBeforeTheStoresAreReleased)
{
    BuildOwnTree();
    Words()->SaveCommonWordInBackground(nullptr, nullptr);
    Words()->InsertNewCommonWord(Phrase("last", "text last"), kOwn, kOwn);
    Words()->SaveCommonWordInBackground(nullptr, nullptr);
    DbUiService::Release();
    m_registry = DbUiService::GetInstance();
    EXPECT_TRUE(TestSupport::ReadAll(PhraseFile()).contains("\"last\""));
}

// The saving program killed (SIGKILL) in the middle of its saves leaves the
// old file or the new one, whole; ended by SIGTERM it first finishes the save
// it had queued.
class PhraseSaveLoop
{
public:
    explicit PhraseSaveLoop(const QString& appData)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("APPDATA", appData);
        m_process.setProcessEnvironment(environment);
        m_process.start(QCoreApplication::applicationDirPath() + "/PhraseSaveLoop", QStringList());
    }
    ~PhraseSaveLoop()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(TvTestTime::Scaled(10000));
        }
    }
    QProcess& Process() { return m_process; }
    // Waits until count saves have come back.
    bool WaitForSaves(int count)
    {
        while (m_output.count("saved ") < count) {
            if (!m_process.waitForReadyRead(TvTestTime::Scaled(10000)))
                return false;
            m_output += m_process.readAll();
        }
        return true;
    }
    // The round of the last "queued" line.
    long LastQueued()
    {
        m_output += m_process.readAll();
        const int at = m_output.lastIndexOf("queued ");
        return at < 0 ? -1 : m_output.mid(at + 7).split('\n').value(0).toLong();
    }

private:
    QProcess m_process;
    QByteArray m_output;
};

// The round a whole phrase file holds, or -1 for a file that is not whole.
long RoundOfPhraseFile(const QString& path)
{
    Json::Value document;
    if (!JsonHelper::Parse(UtilsHelper::ReadFile(path), document) || !document.isArray() || document.size() != 2)
        return -1;
    const std::string large = document[0]["content"].asString();
    const std::string marker = document[1]["id"].asString();
    if (marker.rfind("round-", 0) != 0)
        return -1;
    const long round = std::stol(marker.substr(6));
    return large == std::string(400000, round % 2 ? 'b' : 'a') ? round : -1;
}

TEST_F(SettingsCommonWord, KilledOrEndedWhileSavingLeavesAWholePhraseFile)
{
    const QString path = m_home.Path() + "/appdata/TOVIRAIM/loop/commonword.conf";
    for (int round = 0; round < 5; ++round) {
        PhraseSaveLoop loop(m_home.Path() + "/appdata");
        ASSERT_TRUE(loop.Process().waitForStarted(TvTestTime::Scaled(10000)));
        ASSERT_TRUE(loop.WaitForSaves(3 + round * 2));
        loop.Process().kill();
        ASSERT_TRUE(loop.Process().waitForFinished(TvTestTime::Scaled(10000)));
        EXPECT_GE(RoundOfPhraseFile(path), 0) << "kill " << round;
        EXPECT_EQ(QFile::permissions(path) & GroupOrOther(), QFile::Permissions());
    }
    for (int round = 0; round < 3; ++round) {
        PhraseSaveLoop loop(m_home.Path() + "/appdata");
        ASSERT_TRUE(loop.Process().waitForStarted(TvTestTime::Scaled(10000)));
        ASSERT_TRUE(loop.WaitForSaves(2 + round));
        loop.Process().terminate();
        ASSERT_TRUE(loop.Process().waitForFinished(TvTestTime::Scaled(10000)));
        EXPECT_EQ(loop.Process().exitCode(), 0);
        // Every round queued was written, the last one included.
        EXPECT_EQ(RoundOfPhraseFile(path), loop.LastQueued()) << "end " << round;
    }
}

} // namespace

TEST_F(SettingsCommonWord, AReplacedTreeIsFreedOnLaterTurnsEachNodeOnce)
{
    UICommonWordInfo big = Folder("big");
    auto* folder = new UICommonWordInfo(Folder("f"));
    for (int i = 0; i < 3000; ++i)
        folder->AddChild(new UICommonWordInfo(Phrase(QString("p%1").arg(i), "text")));
    big.AddChild(folder);
    Words()->SetCommonWordInfo(big, kOwn);
    auto* stored = static_cast<UICommonWordInfo*>(Words()->GetCommonWordInfoById(kOwn, "", nullptr));
    ASSERT_NE(stored, nullptr);
    int freed = 0;
    const QList<UICommonWordInfo*> nodes = stored->ChildList().first()->ChildList() + QList<UICommonWordInfo*>{stored};
    for (UICommonWordInfo* node : nodes)
        QObject::connect(node, &QObject::destroyed, [&freed] { ++freed; });

    Words()->SetCommonWordInfo(Folder("r2"), kOwn);
    EXPECT_EQ(freed, 0); // a view may still read the old nodes until the loop runs
    ASSERT_TRUE(TvTestTime::WaitFor([&] { return freed == nodes.size(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(freed, nodes.size());
}
