#include "PhrasesFixture.h"
#include "QStringListPrint.h"

#include "CommonSignalController.h"
#include "FileAnswers.h"
#include "UICommonWordTreeModel.h"
#include "UICommonWordTreePanel.h"
#include "UISettingCommonWordWnd.h"

#include "CommonWordLimits.h"
#include "DbUiUserInfoService.h"
#include "SerialWriter.h"
#include "IProtocolAgent.h"
#include "UIUserInfo.h"
#include "UtilsHelper.h"

#include "TvTestTime.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QProgressDialog>
#include <QSignalSpy>
#include <QSet>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

// The management window: where a new entry goes, export and import, saving.
namespace {

using namespace Phrases;

class PhrasesWindow : public PhrasesTest
{
protected:
    void SetUp() override
    {
        PhrasesTest::SetUp();
        m_window = new UISettingCommonWordWnd();
    }
    void TearDown() override
    {
        delete m_window;
        FileAnswers::Save(nullptr);
        FileAnswers::Open(nullptr);
        PhrasesTest::TearDown();
    }

    QTreeWidget* Tree() const { return m_window->findChild<QTreeWidget*>("m_commonWordTree"); }
    void Click(const char* button) { m_window->findChild<QToolButton*>(button)->click(); }
    // "保存" and the export write the phrase file off the GUI thread: clicks
    // one of them and waits until the store's result has been handled.
    void ClickAndWaitForTheSave(const char* button)
    {
        QSignalSpy finished(m_window.data(), &UISettingCommonWordWnd::S_SaveFinished);
        Click(button);
        EXPECT_TRUE(finished.count() > 0 || finished.wait(TvTestTime::Scaled(30000))) << button;
    }
    QTreeWidgetItem* Item(const QString& id) const
    {
        for (QTreeWidgetItemIterator it(Tree()); *it; ++it) {
            if ((*it)->data(0, Qt::UserRole).toString() == id)
                return *it;
        }
        return nullptr;
    }
    void Open(const QString& groupId = kOwn) { m_window->InitCommonWordTree(groupId); }
    // A new window whose imports read workbooks through that helper program.
    void ReadWorkbooksWith(const QString& reader)
    {
        delete m_window;
        m_window = new UISettingCommonWordWnd(nullptr, reader);
    }
    // The agent's own phrases on disk.
    static QString OwnPhraseFile()
    {
        return UtilsHelper::GetUserDataDir(DbUiService::GetInstance()->UserInfoService()->UserInfo()->UserId())
            + QStringLiteral("/commonword.conf");
    }
    // A folder in the place of the agent's phrase file: no write of it succeeds.
    static QString BlockThePhraseFile()
    {
        const QString phraseFile = OwnPhraseFile();
        QFile::remove(phraseFile);
        EXPECT_TRUE(QDir().mkpath(phraseFile));
        return phraseFile;
    }
    // A phrase file in dir with the one phrase "imp1".
    static QString OnePhraseFile(const QTemporaryDir& dir)
    {
        const QString file = dir.path() + "/more.conf";
        EXPECT_TRUE(TestSupport::WriteAll(
            file, R"([{"isdir":"0","id":"imp1","title":"imported","content":"imported text","pid":"-1","hotkey":""}])"));
        return file;
    }
    void AnswerFileDialogs(const QString& path)
    {
        const auto answer = [path](QWidget*, const QString&, const QString&, const QString&) { return path; };
        FileAnswers::Save(answer);
        FileAnswers::Open(answer);
    }
    // Runs one import to its end; what S_ImportFinished said.
    bool Import(const QString& file, const QString& kind)
    {
        QSignalSpy finished(m_window.data(), &UISettingCommonWordWnd::S_ImportFinished);
        EXPECT_TRUE(m_window->ImportCommonWord(file, kind));
        EXPECT_TRUE(finished.count() > 0 || finished.wait(TvTestTime::Scaled(30000)));
        return finished.value(0).value(0).toBool();
    }

    QPointer<UISettingCommonWordWnd> m_window;
};

// The stored record with that id in the agent's group (a copy), or null.
std::unique_ptr<UICommonWordInfo> StoredRecord(const QString& id)
{
    return std::unique_ptr<UICommonWordInfo>(UISingleton<UICommonDataModel>::GetInstance()->GetCommonWordGroupById(kOwn, id));
}

// Folder F holding p1; phrase T at the top.
void SeedFolderAndPhrase()
{
    Append(Folder("F", "folder"), kOwn);
    Append(Word("p1", "one"), "F");
    Append(Word("T", "top"), kOwn);
}

TEST_F(PhrasesWindow, ShowsTheGroupWithoutTheCompanyChildFullyExpanded)
{
    SeedFolderAndPhrase();
    Append(Folder("company", "company"), kOwn);
    Append(Word("c1", "hidden"), "company");
    Open();
    EXPECT_EQ(TreeOutline(Tree()), (QStringList{"F", "  p1", "T"}));
    EXPECT_TRUE(Item("F")->isExpanded());
    EXPECT_EQ(Item("p1")->text(2), "one text");
}

TEST_F(PhrasesWindow, NewEntriesArePlacedByTheCurrentRowAndTheStoreFollowsTheTree)
{
    const struct {
        const char* name;
        QString current; // empty: no current row
        bool folder;
        bool topLevel;
        bool currentGone; // the current row was deleted from the store meanwhile
        QString expectedParent; // empty: first at the top
    } cases[] = {
        {"folder to the top", "p1", true, true, false, ""},
        {"nothing current", "", false, false, false, ""},
        {"current row gone from the store", "p1", false, false, true, ""},
        {"current row a folder", "F", false, false, false, "F"},
        {"current row a phrase in a folder", "p1", false, false, false, "F"},
        {"current row a phrase at the top", "T", false, false, false, ""},
        {"folder by a phrase at the top", "T", true, false, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DbUiService::Release();
        ChatModels::LogInAgent();
        SeedFolderAndPhrase();
        delete m_window;
        m_window = new UISettingCommonWordWnd();
        Open();
        Tree()->setCurrentItem(c.current.isEmpty() ? nullptr : Item(c.current));
        if (c.currentGone)
            Store()->RemoveCommonWordGroupById(kOwn, c.current);
        UICommonWordInfo added = c.folder ? Folder("new", "new") : Word("new", "new");
        if (c.folder)
            QMetaObject::invokeMethod(m_window, "R_OnAddCommonWordDir", Q_ARG(UICommonWordInfo*, &added),
                                      Q_ARG(bool, c.topLevel));
        else
            QMetaObject::invokeMethod(m_window, "R_OnAddCommonWord", Q_ARG(UICommonWordInfo*, &added));
        QTreeWidgetItem* item = Item("new");
        ASSERT_NE(item, nullptr);
        if (c.expectedParent.isEmpty()) {
            EXPECT_EQ(Tree()->indexOfTopLevelItem(item), 0);
        } else {
            ASSERT_NE(item->parent(), nullptr);
            EXPECT_EQ(item->parent()->data(0, Qt::UserRole).toString(), c.expectedParent);
            EXPECT_EQ(item->parent()->indexOfChild(item), 0);
        }
        EXPECT_NE(Tree()->currentItem(), item);
        QStringList tree = TreeOutline(Tree());
        if (c.currentGone)
            tree.removeAll("  " + c.current);
        EXPECT_EQ(StoreOutline(), tree);
    }
}

TEST_F(PhrasesWindow, ExportThenImportGivesTheSamePhrasesInTheTreesOrder)
{
    Append(Folder("F", "folder F"), kOwn);
    Append(Word("P1", "first", "first text", "Ctrl + A"), "F");
    Append(Word("P2", "second", "second text"), kOwn);
    Open();
    // Not saved: the export must carry it anyway.
    UICommonWordInfo late = Word("P3", "late");
    QMetaObject::invokeMethod(m_window, "R_OnAddCommonWord", Q_ARG(UICommonWordInfo*, &late));
    const QStringList before = StoreOutline();

    QTemporaryDir dir;
    const QString file = dir.path() + "/phrases.conf";
    AnswerFileDialogs(file);
    BoxRecorder boxes;
    ClickAndWaitForTheSave("m_exportBtn");
    ASSERT_TRUE(QFile::exists(file));
    EXPECT_TRUE(boxes.Texts().isEmpty());

    DbUiService::Release();
    ChatModels::LogInAgent();
    delete m_window;
    m_window = new UISettingCommonWordWnd();
    Open();
    ASSERT_TRUE(Import(file, "me"));
    EXPECT_EQ(StoreOutline(), before);
    EXPECT_EQ(TreeOutline(Tree()), before);
    std::unique_ptr<UICommonWordInfo> p1(UISingleton<UICommonDataModel>::GetInstance()->GetCommonWordGroupById(kOwn, "P1"));
    ASSERT_NE(p1, nullptr);
    EXPECT_EQ(p1->Title(), "first");
    EXPECT_EQ(p1->Content(), "first text");
    EXPECT_EQ(p1->HotKey(), "Ctrl + A");
    EXPECT_EQ(p1->Pid(), "F");
    EXPECT_EQ(Item("P1")->text(1), "Ctrl + A");
    // The key of a phrase inside a folder is bound too.
    EXPECT_EQ(Store()->GetContentByHotkey("Ctrl + A"), "first text");
}

// A name typed without a suffix is written with the one the dialog's filter
// names, so the import's "*.conf" lists it.
TEST_F(PhrasesWindow, ExportGivesATypedNameTheConfSuffix)
{
    SeedFolderAndPhrase();
    Open();
    QTemporaryDir dir;
    QString filter;
    FileAnswers::Save([&](QWidget* parent, const QString&, const QString&, const QString& asked) {
        filter = asked;
        EXPECT_EQ(parent, m_window.data());
        return dir.path() + "/phrases";
    });
    ClickAndWaitForTheSave("m_exportBtn");
    EXPECT_TRUE(QFile::exists(dir.path() + "/phrases.conf"));
    EXPECT_FALSE(QFile::exists(dir.path() + "/phrases"));
    EXPECT_EQ(filter, QStringLiteral("All file(*.conf)"));
}

// Imported phrases of the agent's own group show in the chat page's phrase
// tree as soon as the import is done, without a save, and the phrase file
// holds them too: closed without "保存", the next start still has them.
TEST_F(PhrasesWindow, ImportedPhrasesReachTheSideTreeAndThePhraseFileAtOnce)
{
    SeedFolderAndPhrase();
    ASSERT_TRUE(Store()->SaveCommonWordToLocal());
    UICommonWordTreeModel model;
    model.Init();
    UICommonWordTreePanel side;
    model.Attach(&side);
    model.SetGroupId(kOwn);
    model.LoadPersonalCommonWords();
    QMetaObject::invokeMethod(&model, "R_SetCommonWordinfo", Q_ARG(QString, kOwn));
    Open();
    QTemporaryDir dir;
    const QString file = OnePhraseFile(dir);
    ASSERT_EQ(side.FindItem("imp1"), nullptr);
    const int saves = int(ChatModels::CommandsNamed(QStringLiteral("SaveCommonWordToLocal")).size());
    ASSERT_TRUE(Import(file, "me"));
    // Shown over the next turns.
    TV_TRY_ASSERT_TRUE(side.FindItem("imp1") != nullptr, TvTestTime::Scaled(30000));
    BoxRecorder boxes;
    Click("m_closeBtn");
    TV_TRY_ASSERT_TRUE(m_window.isNull(), 10000);
    model.Detach(&side);
    // Written by the store itself, as the library is asked only by "保存".
    SerialWriter::GetInstance()->Drain();
    EXPECT_EQ(int(ChatModels::CommandsNamed(QStringLiteral("SaveCommonWordToLocal")).size()), saves);
    const QStringList shown = StoreOutline();
    // The next start reads the file.
    DbUiService::Release();
    ChatModels::LogInAgent();
    Store()->InitCommonWordFromLocal();
    EXPECT_EQ(StoreOutline(), shown);
    EXPECT_EQ(shown, (QStringList{"imp1", "F", "  p1", "T"}));
    QCoreApplication::processEvents();
    EXPECT_TRUE(boxes.Texts().isEmpty());
}

// A phrase file the store cannot write after an import says so once, as a
// failed save does; the window keeps the import.
TEST_F(PhrasesWindow, AnImportThatCannotBeWrittenSaysSo)
{
    SeedFolderAndPhrase();
    Open();
    const QString phraseFile = BlockThePhraseFile();
    QTemporaryDir dir;
    const QString file = OnePhraseFile(dir);
    BoxRecorder boxes;
    ASSERT_TRUE(Import(file, "me"));
    SerialWriter::GetInstance()->Drain();
    TV_TRY_ASSERT_EQ(boxes.Texts(), QStringList{QStringLiteral("保存常用语失败！")}, 10000);
    EXPECT_FALSE(m_window.isNull());
    EXPECT_EQ(TreeOutline(Tree()), (QStringList{"imp1", "F", "  p1", "T"}));
    QDir(phraseFile).removeRecursively();
}

// An import puts itself into the phrase file and nothing else: the agent's
// own changes that he did not save (a phrase deleted, one renamed) stay out
// of it, his to save or to leave; the store keeps them meanwhile.
TEST_F(PhrasesWindow, AnImportWritesItselfAndNotTheChangesTheAgentDidNotSave)
{
    SeedFolderAndPhrase();
    ASSERT_TRUE(Store()->SaveCommonWordToLocal());
    Open();
    TV_TRY_ASSERT_TRUE(Item("p1") != nullptr, 10000);
    Tree()->setCurrentItem(Item("p1"));
    Click("m_deleteBtn");
    UICommonWordInfo renamed = Word("T", "top renamed");
    Store()->ModifyCommonWord(renamed, kOwn);
    QTemporaryDir dir;
    BoxRecorder boxes;
    ASSERT_TRUE(Import(OnePhraseFile(dir), "me"));
    Click("m_closeBtn");
    TV_TRY_ASSERT_TRUE(m_window.isNull(), 10000);
    SerialWriter::GetInstance()->Drain();
    EXPECT_EQ(StoreOutline(), (QStringList{"imp1", "F", "T"}));
    EXPECT_EQ(StoredRecord("T")->Title(), "top renamed");
    // The next start reads the file: the import, and the phrases as last saved.
    DbUiService::Release();
    ChatModels::LogInAgent();
    Store()->InitCommonWordFromLocal();
    EXPECT_EQ(StoreOutline(), (QStringList{"imp1", "F", "  p1", "T"}));
    EXPECT_EQ(StoredRecord("T")->Title(), "top");
    QCoreApplication::processEvents();
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(QLatin1Char(' ')).toStdString();
}

// A group imported again is there once: a folder of the same title at the
// same place takes what it lacks, in front of its own, and a phrase of the
// same title and text is left out. What is new gets ids of its own; the
// reserved id "company" is never taken. Tree, store and phrase file agree.
TEST_F(PhrasesWindow, ImportingAGroupAgainAddsOnlyWhatTheGroupLacks)
{
    Append(Folder("F", "folder F"), kOwn);
    Append(Word("P1", "first"), "F");
    Append(Folder("company", "company"), kOwn);
    ASSERT_TRUE(Store()->SaveCommonWordToLocal());
    Open();
    QTemporaryDir dir;
    const QString file = dir.path() + "/phrases.conf";
    AnswerFileDialogs(file);
    ClickAndWaitForTheSave("m_exportBtn");
    BoxRecorder boxes;
    ASSERT_TRUE(Import(file, "me"));
    EXPECT_EQ(StoreOutline(), (QStringList{"F", "  P1", "company"}));
    EXPECT_EQ(TreeOutline(Tree()), (QStringList{"F", "  P1"}));

    // The same folder again, with one more phrase, one phrase of the same
    // title and another text, and the one it has.
    const QString more = dir.path() + "/more.conf";
    ASSERT_TRUE(TestSupport::WriteAll(more, R"([{"isdir":"1","id":"X","title":"folder F","content":"","pid":"",
        "hotkey":"","children":[
        {"isdir":"0","id":"P2","title":"second","content":"second text","pid":"X","hotkey":"Ctrl + B"},
        {"isdir":"0","id":"P1","title":"first","content":"first, said again","pid":"X","hotkey":""},
        {"isdir":"0","id":"P9","title":"first","content":"first text","pid":"X","hotkey":""}]},
        {"isdir":"1","id":"company","title":"company","content":"","pid":"","hotkey":"","children":[]}])"));
    ASSERT_TRUE(Import(more, "me"));
    const QStringList stored = StoreOutline();
    ASSERT_EQ(stored.size(), 5) << stored.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(stored.value(0), "F");
    EXPECT_EQ(stored.value(1), "  P2");
    EXPECT_NE(stored.value(2), "  P1"); // a new id: the group has P1 already
    EXPECT_EQ(stored.mid(3), (QStringList{"  P1", "company"}));
    EXPECT_EQ(StoredRecord(stored.value(2).trimmed())->Content(), "first, said again");
    EXPECT_EQ(Store()->GetContentByHotkey("Ctrl + B"), "second text");
    EXPECT_EQ(TreeOutline(Tree()), stored.mid(0, 4));
    SerialWriter::GetInstance()->Drain();
    DbUiService::Release();
    ChatModels::LogInAgent();
    Store()->InitCommonWordFromLocal();
    EXPECT_EQ(StoreOutline(), stored.mid(0, 4)); // the company's phrases are never in the file
    QCoreApplication::processEvents();
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(QLatin1Char(' ')).toStdString();
}

TEST_F(PhrasesWindow, AFileWithoutPhrasesIsReportedAndChangesNothing)
{
    SeedFolderAndPhrase();
    Open();
    QTemporaryDir dir;
    const QString text = dir.path() + "/phrases.xls";
    ASSERT_TRUE(TestSupport::WriteAll(text, "not a workbook"));
    BoxRecorder boxes;
    for (const char* kind : {"swt", "kst", "ws", "me"}) {
        EXPECT_FALSE(Import(text, kind)) << kind;
    }
    // The workbook layouts say the file is no workbook; the phrase file reader found nothing in it.
    const QString noWorkbook = QStringLiteral("文件不是Excel 97-2003工作簿(.xls)或已损坏，没有导入！");
    EXPECT_EQ(boxes.Texts(), (QStringList{noWorkbook, noWorkbook, noWorkbook,
                                          QStringLiteral("没有从文件中读到常用语，请检查文件格式！")}));
    EXPECT_EQ(StoreOutline(), (QStringList{"F", "  p1", "T"}));
    EXPECT_EQ(TreeOutline(Tree()), StoreOutline());
}

// A reader that cannot start, runs out of memory or breaks down: each gets a
// note of its own, never the one for a file without phrases.
TEST_F(PhrasesWindow, EachWayTheWorkbookReaderFailsHasItsOwnNote)
{
    SeedFolderAndPhrase();
    Open();
    QTemporaryDir dir;
    const struct
    {
        const char* name;
        QByteArray script; // empty: no program at all
        const char* note;
    } readers[] = {
        {"missing", QByteArray(), "找不到表格读取程序ToviraExcelReader，无法导入表格，请重新安装客户端！"},
        {"out of memory", "exit 3\n", "表格太大，读取时超出了内存限制，没有导入！"},
        {"crashes", "kill -SEGV $$\n", "表格读取程序没能读完这个文件（程序出错或超时），没有导入！"},
    };
    for (const auto& reader : readers) {
        SCOPED_TRACE(reader.name);
        const QString program = dir.filePath(reader.name);
        if (!reader.script.isEmpty()) {
            ASSERT_TRUE(TestSupport::WriteAll(program, "#!/bin/sh\n" + reader.script));
            ASSERT_TRUE(QFile::setPermissions(program, QFile::ReadOwner | QFile::ExeOwner));
        }
        ReadWorkbooksWith(program);
        Open();
        BoxRecorder boxes;
        EXPECT_FALSE(Import(Sheet("swt.xls"), "swt"));
        EXPECT_EQ(boxes.Texts(), QStringList{QString::fromUtf8(reader.note)});
    }
    EXPECT_EQ(StoreOutline(), (QStringList{"F", "  p1", "T"}));
}

// A workbook of 600 nested folders used to be taken whole, and the phrase
// file saved after it read back as nothing. Now it is refused and the agent's
// phrases stay, in the store and in the file a save writes.
TEST_F(PhrasesWindow, AWorkbookBeyondTheDepthBoundIsRefusedAndThePhrasesSurviveASave)
{
    SeedFolderAndPhrase();
    Open();
    BoxRecorder boxes;
    EXPECT_FALSE(Import(Sheet("chain600.xls"), "swt"));
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("常用语超过32层目录或200000条，没有导入！")});
    EXPECT_EQ(StoreOutline(), (QStringList{"F", "  p1", "T"}));
    EXPECT_EQ(TreeOutline(Tree()), StoreOutline());
    Store()->SaveCommonWordToLocal();
    DbUiService::Release();
    ChatModels::LogInAgent();
    Store()->InitCommonWordFromLocal();
    EXPECT_EQ(StoreOutline(), (QStringList{"F", "  p1", "T"}));

    // At the bound the chain is taken, saved and read back whole.
    ASSERT_TRUE(Import(Sheet("chain32.xls"), "swt"));
    const QStringList withChain = StoreOutline();
    EXPECT_EQ(withChain.size(), 3 + 32);
    Store()->SaveCommonWordToLocal();
    DbUiService::Release();
    ChatModels::LogInAgent();
    Store()->InitCommonWordFromLocal();
    EXPECT_EQ(StoreOutline(), withChain);
}

// A phrase file nested levels deep: a folder in each level, the phrase last.
QByteArray ChainFile(int levels)
{
    QByteArray text;
    for (int level = 1; level < levels; ++level)
        text += R"([{"isdir":"1","id":"c)" + QByteArray::number(level) + R"(","title":"层","content":"","pid":"","hotkey":"","children":)";
    text += R"([{"isdir":"0","id":"leaf","title":"最深处","content":"到底了","pid":"","hotkey":""}])";
    for (int level = 1; level < levels; ++level)
        text += "}]";
    return text;
}

struct DepthCase
{
    const char* name;
    int levels;
    bool taken;
};

void PrintTo(const DepthCase& c, std::ostream* os)
{
    *os << c.name;
}

class PhrasesWindowDepth : public PhrasesWindow, public ::testing::WithParamInterface<DepthCase>
{
};

// A phrase file beyond the 32 levels is refused with the note that names the
// bound, as a workbook is, however deep it goes (one 10,000 levels deep used
// to read as a file without phrases); at the bound it is taken.
TEST_P(PhrasesWindowDepth, APhraseFileIsHeldToTheDepthBoundAndToldSo)
{
    SeedFolderAndPhrase();
    Open();
    QTemporaryDir dir;
    const QString file = dir.path() + "/deep.conf";
    ASSERT_TRUE(TestSupport::WriteAll(file, ChainFile(GetParam().levels)));
    BoxRecorder boxes;
    EXPECT_EQ(Import(file, "me"), GetParam().taken);
    if (GetParam().taken) {
        EXPECT_TRUE(boxes.Texts().isEmpty());
        EXPECT_EQ(StoreOutline().size(), 3 + GetParam().levels);
        return;
    }
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("常用语超过32层目录或200000条，没有导入！")});
    EXPECT_EQ(StoreOutline(), (QStringList{"F", "  p1", "T"}));
    EXPECT_EQ(TreeOutline(Tree()), StoreOutline());
}

INSTANTIATE_TEST_SUITE_P(Levels, PhrasesWindowDepth,
                         ::testing::Values(DepthCase{"at_the_bound", 32, true}, DepthCase{"one_beyond", 33, false},
                                           DepthCase{"ten_thousand", 10000, false}),
                         [](const ::testing::TestParamInfo<DepthCase>& info) { return std::string(info.param.name); });

// An import that would make the phrase file larger than any phrase file read
// is refused with the limit in its note: taken, it was shown and stored, and
// every "保存" after it failed. The phrases stay and save as before.
TEST_F(PhrasesWindow, AnImportThePhraseFileCannotHoldIsRefusedWithItsLimit)
{
    // Each of these units is written as six bytes: the group's phrase fills
    // more than half of the file, and the import as much again.
    const int units = int(CommonWordLimits::kMaxFileBytes / 6 / 2) + 16;
    Append(Word("big", "long", QString(units, QChar(0x4f60))), kOwn);
    Open();
    QTemporaryDir dir;
    const QString file = dir.path() + "/long.conf";
    ASSERT_TRUE(TestSupport::WriteAll(file, R"([{"isdir":"0","id":"imp","title":"also long","pid":"","hotkey":"","content":")"
                                                + QString(units, QChar(0x597d)).toUtf8() + R"("}])"));
    BoxRecorder boxes;
    EXPECT_FALSE(Import(file, "me"));
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("常用语超过64MB（常用语文件的上限），没有导入！")});
    EXPECT_EQ(StoreOutline(), QStringList{"big"});
    EXPECT_EQ(TreeOutline(Tree()), StoreOutline());
    ClickAndWaitForTheSave("m_saveLocBtn");
    EXPECT_EQ(boxes.Texts().value(1), QStringLiteral("保存常用语成功！"));
}

// The workbook that overruns FreeXL's buffer: the window says the file is no
// workbook (or, under the sanitizers, that the reader failed), the phrases
// stay, and this process (the client's stand-in) is unharmed.
TEST_F(PhrasesWindow, AHostileWorkbookGivesTheFailureMessageAndChangesNothing)
{
    SeedFolderAndPhrase();
    Open();
    BoxRecorder boxes;
    EXPECT_FALSE(Import(TestSupport::SourceDir() + "/tests/fuzz/known/xls-freexl-iconv.xls", "swt"));
    ASSERT_EQ(boxes.Texts().size(), 1);
    EXPECT_TRUE(boxes.Texts().value(0) == QStringLiteral("文件不是Excel 97-2003工作簿(.xls)或已损坏，没有导入！")
                || boxes.Texts().value(0) == QStringLiteral("表格读取程序没能读完这个文件（程序出错或超时），没有导入！"))
        << boxes.Texts().value(0).toStdString();
    EXPECT_EQ(StoreOutline(), (QStringList{"F", "  p1", "T"}));
    EXPECT_EQ(TreeOutline(Tree()), StoreOutline());
}

// While a file is read the window keeps running its event loop: a read that
// takes more than a moment shows the busy dialog, and the import button waits.
TEST_F(PhrasesWindow, ALongImportShowsProgressAndKeepsTheWindowAlive)
{
    // A workbook helper that answers one phrase once the test lets it.
    QTemporaryDir dir;
    const QString gate = dir.filePath("gate");
    const QString program = dir.filePath("slow");
    ASSERT_TRUE(TestSupport::WriteAll(program, "#!/bin/sh\nwhile [ ! -e '" + gate.toUtf8()
                                                   + "' ]; do sleep 0.05; done\n"
                                                     "printf 'TVSHEET 2\\n1 1 t\\n1 2 c\\nEND\\n'\n"));
    ASSERT_TRUE(QFile::setPermissions(program, QFile::ReadOwner | QFile::ExeOwner));
    ReadWorkbooksWith(program);
    Open();
    m_window->show();
    QSignalSpy finished(m_window.data(), &UISettingCommonWordWnd::S_ImportFinished);
    ASSERT_TRUE(m_window->ImportCommonWord(Sheet("zsb.xls"), "ws"));
    EXPECT_FALSE(m_window->ImportCommonWord(Sheet("zsb.xls"), "ws")); // one at a time
    EXPECT_FALSE(m_window->findChild<QWidget*>("m_importBtn")->isEnabled());
    TV_TRY_ASSERT_TRUE(m_window->findChild<QProgressDialog*>() && m_window->findChild<QProgressDialog*>()->isVisible(),
                       10000);
    EXPECT_EQ(finished.count(), 0);

    ASSERT_TRUE(TestSupport::WriteAll(gate, ""));
    ASSERT_TRUE(finished.wait(TvTestTime::Scaled(30000)));
    EXPECT_TRUE(finished.at(0).at(0).toBool());
    EXPECT_EQ(Tree()->topLevelItem(0)->text(0), "t");
    EXPECT_EQ(m_window->findChild<QProgressDialog*>(), nullptr);
    EXPECT_TRUE(m_window->findChild<QWidget*>("m_importBtn")->isEnabled());
}

TEST_F(PhrasesWindow, AFailedCopyIsReportedAndLeavesTheFileAlone)
{
    SeedFolderAndPhrase();
    Open();
    QTemporaryDir dir;
    const QString existing = dir.path() + "/taken.conf";
    ASSERT_TRUE(TestSupport::WriteAll(existing, "mine"));
    AnswerFileDialogs(existing);
    BoxRecorder boxes;
    ClickAndWaitForTheSave("m_exportBtn");
    EXPECT_EQ(TestSupport::ReadAll(existing), QByteArray("mine"));
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("文件保存失败，请确认该文件不存在且目录可写！")});
}

// Saved is said once the phrase file holds the phrases, and the library is
// asked to save; a save announced later for someone else shows nothing here.
TEST_F(PhrasesWindow, SaveSuccessIsShownOnlyWhenThePhraseFileWasWritten)
{
    SeedFolderAndPhrase();
    Open();
    const QString phraseFile = OwnPhraseFile();
    QFile::remove(phraseFile);
    const int sent = int(ChatModels::CommandsNamed(QStringLiteral("SaveCommonWordToLocal")).size());
    BoxRecorder boxes;
    Click("m_saveLocBtn");
    // Said once the store is back from writing, not before.
    EXPECT_TRUE(boxes.Texts().isEmpty());
    QSignalSpy finished(m_window.data(), &UISettingCommonWordWnd::S_SaveFinished);
    ASSERT_TRUE(finished.wait(TvTestTime::Scaled(30000)));
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("保存常用语成功！")});
    EXPECT_TRUE(TestSupport::ReadAll(phraseFile).contains("\"p1\""));
    EXPECT_EQ(int(ChatModels::CommandsNamed(QStringLiteral("SaveCommonWordToLocal")).size()), sent + 1);
    emit UISingleton<CommonSignalController>::GetInstance()->S_SaveCommonWordToLocal();
    EXPECT_EQ(boxes.Texts().size(), 1);
}

// Edits made one after another, each followed by "保存" before the last save
// is back, and the window closed before any is: every save is said saved,
// the library is asked to save each time, and the phrase file holds every edit.
TEST_F(PhrasesWindow, QuickEditsSavedAsTheWindowClosesAllReachThePhraseFile)
{
    SeedFolderAndPhrase();
    Open();
    const QString phraseFile = OwnPhraseFile();
    QFile::remove(phraseFile);
    const int sent = int(ChatModels::CommandsNamed(QStringLiteral("SaveCommonWordToLocal")).size());
    BoxRecorder boxes;
    constexpr int kRounds = 6;
    for (int i = 0; i < kRounds; ++i) {
        const QString id = QStringLiteral("w%1").arg(i);
        Tree()->setCurrentItem(Item("F"));
        UICommonWordInfo added = Word(id, id);
        QMetaObject::invokeMethod(m_window, "R_OnAddCommonWord", Q_ARG(UICommonWordInfo*, &added));
        Tree()->setCurrentItem(Item(id));
        UICommonWordInfo edited = Word(id, id, QStringLiteral("edited %1").arg(id));
        QMetaObject::invokeMethod(m_window, "R_OnModifyCommonWord", Q_ARG(UICommonWordInfo*, &edited));
        if (i % 2) {
            Tree()->setCurrentItem(Item(QStringLiteral("w%1").arg(i - 1)));
            Click("m_deleteBtn");
        }
        Click("m_saveLocBtn");
    }
    m_window->close();
    EXPECT_TRUE(m_window.isNull() || TvTestTime::WaitFor([&] { return m_window.isNull(); }, 10000));
    EXPECT_TRUE(TvTestTime::WaitFor([&] { return boxes.Texts().size() >= kRounds; }, 30000));
    EXPECT_EQ(boxes.Texts(), QStringList(QVector<QString>(kRounds, QStringLiteral("保存常用语成功！")).toList()));
    EXPECT_EQ(int(ChatModels::CommandsNamed(QStringLiteral("SaveCommonWordToLocal")).size()), sent + kRounds);
    const QByteArray file = TestSupport::ReadAll(phraseFile);
    for (int i = 0; i < kRounds; ++i) {
        const QString id = QStringLiteral("w%1").arg(i);
        const bool deleted = i % 2 == 0 && i + 1 < kRounds;
        EXPECT_EQ(file.contains(QStringLiteral("\"%1\"").arg(id).toUtf8()), !deleted) << i;
        EXPECT_EQ(file.contains(QStringLiteral("\"edited %1\"").arg(id).toUtf8()), !deleted) << i;
    }
    EXPECT_TRUE(file.contains("\"p1\"") && file.contains("\"T\""));
}

// A phrase file the store could not write says so and leaves the window and
// its phrases as they are, and the library is not asked to save; the export
// does not copy a file the store could not write first.
TEST_F(PhrasesWindow, AFailedSaveSaysSoAndKeepsTheWindow)
{
    SeedFolderAndPhrase();
    Open();
    const QString phraseFile = BlockThePhraseFile();
    const int sent = int(ChatModels::CommandsNamed(QStringLiteral("SaveCommonWordToLocal")).size());
    BoxRecorder boxes;
    ClickAndWaitForTheSave("m_saveLocBtn");
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("保存常用语失败！")});
    EXPECT_FALSE(m_window.isNull());
    EXPECT_EQ(TreeOutline(Tree()), (QStringList{"F", "  p1", "T"}));
    EXPECT_EQ(int(ChatModels::CommandsNamed(QStringLiteral("SaveCommonWordToLocal")).size()), sent);

    QTemporaryDir dir;
    AnswerFileDialogs(dir.path() + "/out.conf");
    ClickAndWaitForTheSave("m_exportBtn");
    EXPECT_EQ(boxes.Texts().last(), QStringLiteral("保存常用语失败！"));
    EXPECT_FALSE(QFile::exists(dir.path() + "/out.conf"));
    QDir(phraseFile).removeRecursively();
}

TEST_F(PhrasesWindow, MovingStopsAtTheEdgesInTreeAndStore)
{
    SeedFolderAndPhrase();
    Append(Word("p2", "two"), "F");
    Open();
    Tree()->setCurrentItem(Item("p1"));
    Click("m_moveUpBtn");
    EXPECT_EQ(StoreOutline(), (QStringList{"F", "  p1", "  p2", "T"}));
    Click("m_moveDownBtn");
    EXPECT_EQ(StoreOutline(), (QStringList{"F", "  p2", "  p1", "T"}));
    EXPECT_EQ(Tree()->currentItem(), Item("p1"));
    Click("m_moveDownBtn");
    EXPECT_EQ(StoreOutline(), (QStringList{"F", "  p2", "  p1", "T"}));
    EXPECT_EQ(TreeOutline(Tree()), StoreOutline());
}

TEST_F(PhrasesWindow, DeletingAFolderAsksAndAPhraseDoesNot)
{
    SeedFolderAndPhrase();
    Open();
    BoxRecorder boxes;
    Tree()->setCurrentItem(Item("T"));
    Click("m_deleteBtn");
    EXPECT_TRUE(boxes.Texts().isEmpty());
    Tree()->setCurrentItem(Item("F"));
    Click("m_deleteBtn");
    EXPECT_EQ(boxes.Texts().size(), 1);
    EXPECT_TRUE(StoreOutline().isEmpty());
    EXPECT_EQ(Tree()->topLevelItemCount(), 0);
}

} // namespace
