#include "PhrasesFixture.h"
#include "QStringListPrint.h"

#include "UISaveFileDialog.h"
#include "UISettingCommonWordWnd.h"

#include "DbUiUserInfoService.h"
#include "SerialWriter.h"
#include "SlicedFree.h"
#include "UICommonWordGroupRead.h"
#include "UICommonWordImportJob.h"
#include "UICommonWordImporter.h"
#include "UIPhraseTreeFill.h"
#include "UIUserInfo.h"
#include "UtilsHelper.h"

#include "TvTestTime.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QSignalSpy>
#include <QTimer>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

#include <functional>
#include <random>

// The management window puts a large group or import into its tree over
// later turns: what it shows at the end, and what the agent does meanwhile.
namespace {

using namespace Phrases;

// Far more rows than one turn puts in on any machine.
constexpr int kFolders = 20;
constexpr int kPerFolder = 3000;
constexpr int kFlat = 40000;

class PhrasesWindowFill : public PhrasesTest
{
protected:
    void SetUp() override
    {
        PhrasesTest::SetUp();
        ASSERT_TRUE(m_files.isValid());
        m_window = new UISettingCommonWordWnd();
    }
    void TearDown() override
    {
        delete m_window;
        SlicedFree::GetInstance()->FreeAll();
        PhrasesTest::TearDown();
    }

    QTreeWidget* Tree() const { return m_window->findChild<QTreeWidget*>("m_commonWordTree"); }
    void Click(const char* button) { m_window->findChild<QToolButton*>(button)->click(); }
    int Rows() const
    {
        int rows = 0;
        for (QTreeWidgetItemIterator it(Tree()); *it; ++it)
            ++rows;
        return rows;
    }
    QTreeWidgetItem* Item(const QString& id) const
    {
        for (QTreeWidgetItemIterator it(Tree()); *it; ++it) {
            if ((*it)->data(0, Qt::UserRole).toString() == id)
                return *it;
        }
        return nullptr;
    }
    // The fill is over and the rows shown are the store's. Outlining both
    // costs far more than a turn of the fill, so it is done once, at the end.
    bool WaitUntilFilled()
    {
        const UIPhraseTreeFill* fill = m_window->findChild<UIPhraseTreeFill*>();
        const UICommonWordGroupRead* read = m_window->findChild<UICommonWordGroupRead*>();
        return fill != nullptr && read != nullptr
            && TvTestTime::WaitFor([fill, read] { return !read->IsReading() && !fill->IsFilling(); }, 60000)
            && TreeOutline(Tree()) == StoreOutline();
    }

    // A phrase file of flat phrases "<prefix><n>".
    QString FlatFile(const QString& prefix, int phrases)
    {
        QJsonArray array;
        for (int i = 0; i < phrases; ++i)
            array.append(QJsonObject{{"id", prefix + QString::number(i)}, {"isdir", "0"},
                                     {"title", QStringLiteral("%1常用语%2").arg(prefix).arg(i)}, {"pid", ""}, {"hotkey", ""},
                                     {"content", QStringLiteral("第%1条").arg(i)}});
        const QString path = m_files.filePath(prefix + QStringLiteral(".conf"));
        EXPECT_TRUE(TestSupport::WriteAll(path, QJsonDocument(array).toJson(QJsonDocument::Compact)));
        return path;
    }

    // Starts an import and runs action right after the window took what was
    // read (the store holds it, the tree is still being filled); then waits
    // for the import's end (not when the action closed the window).
    void DuringTheImportFill(const QString& file, const std::function<void()>& action)
    {
        bool ran = false;
        QSignalSpy finished(m_window.data(), &UISettingCommonWordWnd::S_ImportFinished);
        auto* job = m_window->findChild<UICommonWordImportJob*>();
        ASSERT_NE(job, nullptr);
        // Connected after the window: runs once the window is done with it.
        QMetaObject::Connection once = QObject::connect(job, &UICommonWordImportJob::S_Read, [&] {
                if (ran)
                    return;
                ran = true;
                action();
            });
        ASSERT_TRUE(m_window->ImportCommonWord(file, "me"));
        ASSERT_TRUE(TvTestTime::WaitFor([&] { return ran; }, 60000));
        QObject::disconnect(once);
        ASSERT_TRUE(TvTestTime::WaitFor([&] { return m_window.isNull() || finished.count() > 0; },
                                        60000));
    }

    QTemporaryDir m_files;
    QPointer<UISettingCommonWordWnd> m_window;
};

// Folders "F<n>" of phrases "F<n>-<m>", folder F0 holding folder "N" with
// one phrase, and the phrase "T" at the top.
void SeedLargeGroup()
{
    QList<UICommonWordInfo*> records;
    for (int f = 0; f < kFolders; ++f) {
        auto* folder = new UICommonWordInfo(Folder(QStringLiteral("F%1").arg(f), QStringLiteral("folder %1").arg(f)));
        if (f == 0) {
            auto* nested = new UICommonWordInfo(Folder("N", "nested"));
            nested->AddChild(new UICommonWordInfo(Word("N-0", "deep")));
            folder->AddChild(nested);
        }
        for (int p = 0; p < kPerFolder; ++p)
            folder->AddChild(new UICommonWordInfo(Word(QStringLiteral("F%1-%2").arg(f).arg(p), QStringLiteral("p%1").arg(p))));
        records.append(folder);
    }
    records.append(new UICommonWordInfo(Word("T", "top")));
    UICommonWordImporter::StoreInGroup(records, kOwn);
}

TEST_F(PhrasesWindowFill, ALargeGroupIsShownParentsFirstThenWholeAndInOrder)
{
    SeedLargeGroup();
    m_window->InitCommonWordTree(kOwn);
    // The window is there at once; the group is read beside it.
    EXPECT_EQ(Tree()->topLevelItemCount(), 0);
    TV_TRY_ASSERT_TRUE(Tree()->topLevelItemCount() > 0, 60000);
    // The first turn after the read shows the top level, not the whole group.
    EXPECT_EQ(Tree()->topLevelItemCount(), kFolders + 1);
    EXPECT_LT(Rows(), kFolders * (kPerFolder + 1) + 3);
    ASSERT_TRUE(WaitUntilFilled());
    EXPECT_EQ(Rows(), kFolders * (kPerFolder + 1) + 3);
    for (QTreeWidgetItemIterator it(Tree()); *it; ++it) {
        if ((*it)->childCount() > 0) {
            EXPECT_TRUE((*it)->isExpanded()) << (*it)->data(0, Qt::UserRole).toString().toStdString();
        }
    }
    EXPECT_EQ(Item("F7-2999")->text(0), "p2999");
    EXPECT_EQ(Item("F7-2999")->text(2), "p2999 text");
}

// What the agent does while the group is still being read: nothing is lost,
// nothing shown twice, and a save writes the whole group.
TEST_F(PhrasesWindowFill, WhatTheAgentDoesWhileTheGroupIsReadLosesNothing)
{
    const int seeded = kFolders * (kPerFolder + 1) + 3;
    const struct {
        const char* name;
        std::function<void()> action;
        int added;
    } cases[] = {
        {"a phrase added at the top",
         [this] {
             UICommonWordInfo added = Word("new", "new");
             QMetaObject::invokeMethod(m_window, "R_OnAddCommonWord", Q_ARG(UICommonWordInfo*, &added));
         },
         1},
        {"a folder added at the top",
         [this] {
             UICommonWordInfo added = Folder("newdir", "new folder");
             QMetaObject::invokeMethod(m_window, "R_OnAddCommonWordDir", Q_ARG(UICommonWordInfo*, &added),
                                       Q_ARG(bool, true));
         },
         1},
        {"保存",
         [this] {
             QSignalSpy saved(m_window.data(), &UISettingCommonWordWnd::S_SaveFinished);
             Click("m_saveLocBtn");
             ASSERT_TRUE(saved.wait(TvTestTime::Scaled(60000)));
             EXPECT_TRUE(saved.at(0).at(0).toBool());
             const QString phraseFile = UtilsHelper::GetUserDataDir(
                 DbUiService::GetInstance()->UserInfoService()->UserInfo()->UserId()) + QStringLiteral("/commonword.conf");
             const QByteArray written = TestSupport::ReadAll(phraseFile);
             EXPECT_EQ(QJsonDocument::fromJson(written).array().size(), kFolders + 1);
             EXPECT_TRUE(written.contains("\"F19-2999\""));
         },
         0},
        {"关闭",
         [this] {
             Click("m_closeBtn");
             TV_TRY_ASSERT_TRUE(m_window.isNull(), 30000);
         },
         0},
    };
    BoxRecorder boxes;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        delete m_window;
        DbUiService::Release();
        ChatModels::LogInAgent();
        SeedLargeGroup();
        m_window = new UISettingCommonWordWnd();
        m_window->show();
        m_window->InitCommonWordTree(kOwn);
        ASSERT_TRUE(m_window->findChild<UICommonWordGroupRead*>()->IsReading());
        ASSERT_EQ(Tree()->topLevelItemCount(), 0);
        c.action();
        if (m_window) {
            ASSERT_TRUE(WaitUntilFilled());
            EXPECT_EQ(Rows(), seeded + c.added);
        } else {
            TV_TRY_ASSERT_EQ(SlicedFree::GetInstance()->PendingCount(), 0, 60000);
        }
        EXPECT_EQ(StoreOutline().size(), seeded + c.added);
    }
}

// What the agent does while an import is still being put into the tree goes
// to the store and the tree alike.
TEST_F(PhrasesWindowFill, EditsWhileAnImportFillsKeepTheTreeAsTheStore)
{
    const struct {
        const char* name;
        std::function<void()> edit;
    } cases[] = {
        {"the last row shown moved down",
         [this] {
             QTreeWidget* tree = Tree();
             tree->setCurrentItem(tree->topLevelItem(tree->topLevelItemCount() - 2));
             Click("m_moveDownBtn");
         }},
        {"the row below the import moved up",
         [this] {
             Tree()->setCurrentItem(Item("T"));
             Click("m_moveUpBtn");
         }},
        {"a phrase added at the top",
         [this] {
             Tree()->setCurrentItem(nullptr);
             UICommonWordInfo added = Word("new", "new");
             QMetaObject::invokeMethod(m_window, "R_OnAddCommonWord", Q_ARG(UICommonWordInfo*, &added));
         }},
        {"a shown row deleted",
         [this] {
             Tree()->setCurrentItem(Tree()->topLevelItem(0));
             Click("m_deleteBtn");
         }},
        {"a shown row changed",
         [this] {
             Tree()->setCurrentItem(Item("imp1"));
             UICommonWordInfo changed = Word("imp1", "changed");
             QMetaObject::invokeMethod(m_window, "R_OnModifyCommonWord", Q_ARG(UICommonWordInfo*, &changed));
         }},
    };
    const QString file = FlatFile("imp", kFlat);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DbUiService::Release();
        ChatModels::LogInAgent();
        Append(Word("T", "top"), kOwn);
        delete m_window;
        m_window = new UISettingCommonWordWnd();
        m_window->InitCommonWordTree(kOwn);
        DuringTheImportFill(file, [&] {
            ASSERT_GT(Tree()->topLevelItemCount(), 2);
            ASSERT_LT(Tree()->topLevelItemCount(), kFlat + 1) << "the fill must still be under way";
            c.edit();
        });
        ASSERT_TRUE(WaitUntilFilled());
        EXPECT_EQ(TreeOutline(Tree()), StoreOutline());
    }
    EXPECT_EQ(Item("imp1")->text(0), "changed");
}

TEST_F(PhrasesWindowFill, ASaveWhileAnImportFillsWritesEveryImportedPhrase)
{
    Append(Word("T", "top"), kOwn);
    m_window->InitCommonWordTree(kOwn);
    const QString phraseFile =
        UtilsHelper::GetUserDataDir(DbUiService::GetInstance()->UserInfoService()->UserInfo()->UserId())
        + QStringLiteral("/commonword.conf");
    BoxRecorder boxes;
    QSignalSpy saved(m_window.data(), &UISettingCommonWordWnd::S_SaveFinished);
    DuringTheImportFill(FlatFile("imp", kFlat), [&] {
        ASSERT_LT(Tree()->topLevelItemCount(), kFlat + 1) << "the fill must still be under way";
        Click("m_saveLocBtn");
    });
    ASSERT_TRUE(saved.count() > 0 || saved.wait(TvTestTime::Scaled(60000)));
    EXPECT_TRUE(saved.at(0).at(0).toBool());
    const QByteArray written = TestSupport::ReadAll(phraseFile);
    const QJsonArray phrases = QJsonDocument::fromJson(written).array();
    EXPECT_EQ(phrases.size(), kFlat + 1);
    EXPECT_TRUE(written.contains("\"imp39999\""));
    ASSERT_TRUE(WaitUntilFilled());
}

TEST_F(PhrasesWindowFill, ClosingWhileAnImportFillsKeepsEveryPhraseAndFreesTheRowsLater)
{
    Append(Word("T", "top"), kOwn);
    m_window->InitCommonWordTree(kOwn);
    m_window->show();
    int waitingAtTheEnd = -1;
    QObject::connect(m_window.data(), &QObject::destroyed,
                     [&] { waitingAtTheEnd = SlicedFree::GetInstance()->PendingCount(); });
    DuringTheImportFill(FlatFile("imp", kFlat), [&] {
        ASSERT_LT(Tree()->topLevelItemCount(), kFlat + 1) << "the fill must still be under way";
        Click("m_closeBtn");
    });
    TV_TRY_ASSERT_TRUE(m_window.isNull(), 30000);
    // The rows shown go over later turns, not in the closing's.
    EXPECT_GT(waitingAtTheEnd, 0);
    TV_TRY_ASSERT_EQ(SlicedFree::GetInstance()->PendingCount(), 0, 60000);
    const QStringList stored = StoreOutline();
    EXPECT_EQ(stored.size(), kFlat + 1);
    EXPECT_EQ(stored.value(0), "imp0");
    EXPECT_EQ(stored.value(kFlat - 1), QStringLiteral("imp%1").arg(kFlat - 1));
    EXPECT_EQ(stored.value(kFlat), "T");
}

TEST_F(PhrasesWindowFill, ClosingAFullWindowFreesItsRowsOverLaterTurns)
{
    SeedLargeGroup();
    m_window->InitCommonWordTree(kOwn);
    m_window->show();
    ASSERT_TRUE(WaitUntilFilled());
    TV_TRY_ASSERT_EQ(SlicedFree::GetInstance()->PendingCount(), 0, 60000);
    int waitingAtTheEnd = -1;
    QObject::connect(m_window.data(), &QObject::destroyed,
                     [&] { waitingAtTheEnd = SlicedFree::GetInstance()->PendingCount(); });
    Click("m_closeBtn");
    TV_TRY_ASSERT_TRUE(m_window.isNull(), 30000);
    EXPECT_GT(waitingAtTheEnd, 0);
    TV_TRY_ASSERT_EQ(SlicedFree::GetInstance()->PendingCount(), 0, 60000);
    EXPECT_EQ(StoreOutline().size(), kFolders * (kPerFolder + 1) + 3);
}

// A second import started while the first is still being shown lands in
// front of it, in the tree as in the store.
TEST_F(PhrasesWindowFill, ImportingAgainWhileAnImportFillsKeepsBoth)
{
    Append(Word("T", "top"), kOwn);
    m_window->InitCommonWordTree(kOwn);
    const QString second = FlatFile("again", 3);
    QSignalSpy finished(m_window.data(), &UISettingCommonWordWnd::S_ImportFinished);
    DuringTheImportFill(FlatFile("imp", kFlat), [&] {
        ASSERT_LT(Tree()->topLevelItemCount(), kFlat + 1) << "the fill must still be under way";
        EXPECT_TRUE(m_window->ImportCommonWord(second, "me"));
    });
    TV_TRY_ASSERT_EQ(finished.count(), 2, 60000);
    EXPECT_TRUE(finished.at(0).at(0).toBool());
    EXPECT_TRUE(finished.at(1).at(0).toBool());
    const QStringList stored = StoreOutline();
    EXPECT_EQ(stored.size(), kFlat + 4);
    EXPECT_EQ(stored.mid(0, 4), (QStringList{"again0", "again1", "again2", "imp0"}));
    EXPECT_EQ(stored.last(), "T");
    EXPECT_EQ(TreeOutline(Tree()), stored);
}

// What the agent imports at any moment of another import's fill, closing the
// window at any moment after without "保存", is what the next start reads:
// the phrase file holds the group as the store (and so the chat page's tree)
// has it. The moments are rows shown, drawn at random; the seed is printed.
TEST_F(PhrasesWindowFill, ImportsAtAnyMomentOfAFillAreWhatTheNextStartReads)
{
    constexpr int kRuns = 6;
    constexpr int kBig = 20000;
    const QString big = FlatFile("imp", kBig);
    const QString group = m_files.filePath(QStringLiteral("group.conf"));
    ASSERT_TRUE(TestSupport::WriteAll(group, R"([{"isdir":"1","id":"g","title":"导入组","content":"","pid":"",
        "hotkey":"","children":[{"isdir":"0","id":"g1","title":"问候","content":"您好","pid":"g","hotkey":""}]}])"));
    const unsigned seed = TestSupport::RandomSeed();
    std::mt19937 random(seed);
    BoxRecorder boxes;
    for (int run = 0; run < kRuns; ++run) {
        // Top-level rows at the end: the big import, the group's folder and "T".
        const int secondAt = std::uniform_int_distribution<int>(1, kBig + 1)(random);
        const int closeAt = std::uniform_int_distribution<int>(secondAt, kBig + 2)(random);
        SCOPED_TRACE(::testing::Message() << "TV_TEST_SEED=" << seed << ", run " << run << ": the group imported at "
                                          << secondAt << " rows shown, the window closed at " << closeAt);
        delete m_window;
        DbUiService::Release();
        ChatModels::LogInAgent();
        Append(Word("T", "top"), kOwn);
        // The agent's phrases as saved: an import adds itself to them in the file.
        ASSERT_TRUE(Store()->SaveCommonWordToLocal());
        m_window = new UISettingCommonWordWnd();
        m_window->show();
        m_window->InitCommonWordTree(kOwn);
        int taken = 0;
        QObject::connect(m_window->findChild<UICommonWordImportJob*>(), &UICommonWordImportJob::S_Read,
                         [&taken] { ++taken; });
        ASSERT_TRUE(m_window->ImportCommonWord(big, "me"));
        bool secondStarted = false;
        QTimer look;
        QObject::connect(&look, &QTimer::timeout, [&] {
            if (!m_window || !m_window->isVisible())
                return;
            const int shown = Tree()->topLevelItemCount();
            // Refused while the first is still being read: tried again on the next turn.
            if (!secondStarted && shown >= secondAt)
                secondStarted = m_window->ImportCommonWord(group, "me");
            if (taken == 2 && shown >= closeAt)
                Click("m_closeBtn");
        });
        look.start(0);
        ASSERT_TRUE(TvTestTime::WaitFor([&] { return m_window.isNull(); }, 60000));
        look.stop();
        TV_TRY_ASSERT_EQ(SlicedFree::GetInstance()->PendingCount(), 0, 60000);
        SerialWriter::GetInstance()->Drain();
        const QStringList held = StoreOutline();
        EXPECT_EQ(held.size(), kBig + 3);
        EXPECT_EQ(held.mid(0, 3), (QStringList{"g", "  g1", "imp0"}));
        // The next start reads the phrase file.
        DbUiService::Release();
        ChatModels::LogInAgent();
        Store()->InitCommonWordFromLocal();
        const QStringList read = StoreOutline();
        EXPECT_EQ(read.size(), held.size());
        EXPECT_EQ(read.mid(0, 3), held.mid(0, 3));
        EXPECT_TRUE(read == held);
    }
    QCoreApplication::processEvents();
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(QLatin1Char(' ')).toStdString();
}

} // namespace
