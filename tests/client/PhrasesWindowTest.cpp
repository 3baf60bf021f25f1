#include "PhrasesFixture.h"

#include "CommonSignalController.h"
#include "UISaveFileDialog.h"
#include "UISettingCommonWordWnd.h"

#include <QFile>
#include <QPointer>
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
        UISaveFileDialog::SetAnswerer(nullptr);
        PhrasesTest::TearDown();
    }

    QTreeWidget* Tree() const { return m_window->findChild<QTreeWidget*>("m_commonWordTree"); }
    void Click(const char* button) { m_window->findChild<QToolButton*>(button)->click(); }
    QTreeWidgetItem* Item(const QString& id) const
    {
        for (QTreeWidgetItemIterator it(Tree()); *it; ++it) {
            if ((*it)->data(0, Qt::UserRole).toString() == id)
                return *it;
        }
        return nullptr;
    }
    void Open(const QString& groupId = kOwn) { m_window->InitCommonWordTree(groupId); }
    void AnswerFileDialogs(const QString& path)
    {
        UISaveFileDialog::SetAnswerer([path](QWidget*, const QString&, const QString&, const QString&) { return path; });
    }

    QPointer<UISettingCommonWordWnd> m_window;
};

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
    Click("m_exportBtn");
    ASSERT_TRUE(QFile::exists(file));
    EXPECT_TRUE(boxes.Texts().isEmpty());

    DbUiService::Release();
    ChatModels::LogInAgent();
    delete m_window;
    m_window = new UISettingCommonWordWnd();
    Open();
    ASSERT_TRUE(m_window->ImportCommonWord(file, "me"));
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

TEST_F(PhrasesWindow, ImportingAFileAgainGivesNewIdsAndRefusesTheCompanyId)
{
    Append(Folder("F", "folder F"), kOwn);
    Append(Word("P1", "first"), "F");
    Append(Folder("company", "company"), kOwn);
    Open();
    QTemporaryDir dir;
    const QString file = dir.path() + "/phrases.conf";
    AnswerFileDialogs(file);
    Click("m_exportBtn");

    ASSERT_TRUE(m_window->ImportCommonWord(file, "me"));
    const QStringList ids = StoreOutline();
    QStringList trimmed;
    for (const QString& id : ids)
        trimmed.append(id.trimmed());
    EXPECT_EQ(trimmed.size(), 5); // new F and P1 in front of F, P1, company
    EXPECT_EQ(QSet<QString>(trimmed.begin(), trimmed.end()).size(), trimmed.size());
    EXPECT_EQ(trimmed.count("company"), 1);
    EXPECT_EQ(ids.mid(2), (QStringList{"F", "  P1", "company"}));
    EXPECT_EQ(TreeOutline(Tree()).mid(0, 2), ids.mid(0, 2));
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
        EXPECT_FALSE(m_window->ImportCommonWord(text, kind)) << kind;
    }
    EXPECT_EQ(boxes.Texts().size(), 4);
    EXPECT_EQ(boxes.Texts().value(0), QStringLiteral("没有从文件中读到常用语，请检查文件格式！"));
    EXPECT_EQ(StoreOutline(), (QStringList{"F", "  p1", "T"}));
    EXPECT_EQ(TreeOutline(Tree()), StoreOutline());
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
    Click("m_exportBtn");
    EXPECT_EQ(TestSupport::ReadAll(existing), QByteArray("mine"));
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("文件保存失败，请确认该文件不存在且目录可写！")});
}

TEST_F(PhrasesWindow, SaveSuccessIsShownOnlyWhenTheSaveIsReported)
{
    Open();
    BoxRecorder boxes;
    Click("m_saveLocBtn");
    EXPECT_TRUE(boxes.Texts().isEmpty());
    emit UISingleton<CommonSignalController>::GetInstance()->S_SaveCommonWordToLocal();
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("保存常用语成功！")});
    // A save reported for someone else's request shows nothing here.
    emit UISingleton<CommonSignalController>::GetInstance()->S_SaveCommonWordToLocal();
    EXPECT_EQ(boxes.Texts().size(), 1);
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
