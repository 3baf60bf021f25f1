// A locked desk stays locked across a start again by Corvane: the lock state
// file of the agent's folder, and the login that opens with the lock.
#include "LoginTestSupport.h"

#include "BaseWnd.h"
#include "DbUiService.h"
#include "DbUiSystemConfigService.h"
#include "DbUiUserInfoService.h"
#include "LockStateFile.h"
#include "LogHelper.h"
#include "LoginController.h"
#include "ToviraMainWnd.h"
#include "UILockWnd.h"
#include "UILoginData.h"
#include "UIMainController.h"
#include "UtilsHelper.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include <functional>

#include "TvTestTime.h"

namespace {

// Stands in for the agent who is logged in. The password is also searched for in the state file,
// where it must not turn up.
const char kAccount[] = "8001";
const char kPassword[] = "demo8001";

// Asks LockStateFile for the path instead of building it here, so the tests look where the class
// itself reads and writes.
QString StatePath(const QString& account = QLatin1String(kAccount))
{
    return LockStateFile(account).Path();
}

// Puts any bytes in the place of the state file, past LockStateFile::Write(). The folder is made
// first, since a test may call this before anything has created it.
bool WriteRaw(const QByteArray& content)
{
    QDir().mkpath(QFileInfo(StatePath()).path());
    return TestSupport::WriteAll(StatePath(), content);
}

// Collects hidden lock windows too, as topLevelWidgets() lists every top-level widget. A size of 1
// therefore means that one lock exists, not just that one is on screen.
QList<UILockWnd*> LockWindows()
{
    QList<UILockWnd*> locks;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* lock = qobject_cast<UILockWnd*>(widget))
            locks << lock;
    }
    return locks;
}

// Sets the text and calls the slot directly, so neither focus nor key events matter here. The
// right password may end the window, so callers keep it in a QPointer.
void Type(UILockWnd* lock, const QString& password)
{
    lock->findChild<QLineEdit*>(QStringLiteral("m_passwordLine"))->setText(password);
    lock->R_OnUnlockBtnClick();
}

class LockState : public LoginTest::LoginFixture
{
};

TEST_F(LockState, WrittenOwnerOnlyWithoutSecretReadBackAndRemoved)
{
    const LockStateFile state{QLatin1String(kAccount)};
    EXPECT_EQ(state.Read(), LockStateFile::Unlocked);
    ASSERT_TRUE(state.Write());
    EXPECT_EQ(state.Read(), LockStateFile::Locked);
    EXPECT_TRUE(state.IsLocked());
    EXPECT_EQ(QFileInfo(state.Path()).path(), UtilsHelper::GetUserDataDir(QLatin1String(kAccount)));
    // All bits of group and others. Masking the file's permissions with them must leave nothing,
    // while the owner's bits stay out of the comparison.
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
        | QFile::WriteOther | QFile::ExeOther;
    EXPECT_EQ(QFile::permissions(state.Path()) & others, QFile::Permissions());
    EXPECT_FALSE(TestSupport::ReadAll(state.Path()).contains(kPassword));
    // Written again over itself, as a start that opens locked does.
    ASSERT_TRUE(state.Write());
    EXPECT_EQ(state.Read(), LockStateFile::Locked);
    EXPECT_TRUE(state.Remove());
    EXPECT_FALSE(QFileInfo::exists(state.Path()));
    EXPECT_EQ(state.Read(), LockStateFile::Unlocked);
    // Removing a state that is already gone counts as success, so callers need not look for the
    // file first.
    EXPECT_TRUE(state.Remove());
}

TEST_F(LockState, BrokenOrForeignFileCountsAsLockedWithOneLogLine)
{
    // Each make() puts one bad thing at the state path and tells whether that worked. "cut short"
    // holds "80", only the start of 8001. "another account" is well formed but names 8002. "too
    // large" begins with a right record, so only what follows it can make it broken.
    const struct
    {
        const char* name;
        std::function<bool()> make;
    } cases[] = {
        {"garbage", [] { return WriteRaw("\x01\xff{]"); }},
        {"empty", [] { return WriteRaw(""); }},
        {"cut short", [] { return WriteRaw("locked\n80"); }},
        {"another account", [] { return WriteRaw("locked\n8002\n"); }},
        {"too large", [] { return WriteRaw("locked\n8001\n" + QByteArray(8192, ' ')); }},
        {"a folder", [] { return QDir().mkpath(StatePath()); }},
        {"a dangling link", [] {
             QDir().mkpath(QFileInfo(StatePath()).path());
             return QFile::link(StatePath() + QStringLiteral(".gone"), StatePath());
         }},
    };
    for (const auto& c : cases) {
        // Clears what the case before left: remove() takes a file or a link, rmdir() an empty
        // folder. One of the two fails each time, which is harmless, so neither result is checked.
        QFile::remove(StatePath());
        QDir().rmdir(StatePath());
        ASSERT_TRUE(c.make()) << c.name;
        // Made after the bad file, so that it counts only what Read() logs.
        QSignalSpy log(LogHelper::GetInstance(), &LogHelper::S_MsgLogSend);
        EXPECT_EQ(LockStateFile(QLatin1String(kAccount)).Read(), LockStateFile::Broken) << c.name;
        ASSERT_EQ(log.size(), 1) << c.name;
        EXPECT_TRUE(log.first().at(0).toString().contains(StatePath())) << c.name;
        EXPECT_EQ(log.first().at(1).toString(), QStringLiteral("Error")) << c.name;
        // Comes after the log was counted, because this call may read the file and log again. A
        // broken state locks on a start again: in doubt the desk stays shut.
        EXPECT_TRUE(LockStateFile::LocksAtLogin(QLatin1String(kAccount), true)) << c.name;
    }
}

TEST_F(LockState, OnlyAStartAgainWithTheStateOpensLockedAndTheAgentsOwnStartClearsIt)
{
    // All four combinations: the login locks only when it is a start again and a lock was left.
    // With {false, true, false} the agent's own start finds a lock, opens unlocked and removes the
    // file.
    const struct
    {
        bool restart;
        bool leftLocked;
        bool locks;
    } cases[] = {{true, true, true}, {true, false, false}, {false, true, false}, {false, false, false}};
    for (const auto& c : cases) {
        const LockStateFile state{QLatin1String(kAccount)};
        state.Remove();
        if (c.leftLocked) {
            ASSERT_TRUE(state.Write());
        }
        EXPECT_EQ(LockStateFile::LocksAtLogin(QLatin1String(kAccount), c.restart), c.locks)
            << c.restart << c.leftLocked;
        // Only a start again keeps what was left behind.
        EXPECT_EQ(QFileInfo::exists(state.Path()), c.restart && c.leftLocked) << c.restart << c.leftLocked;
    }
    // Another account's lock is its own.
    ASSERT_TRUE(LockStateFile(QStringLiteral("8002")).Write());
    // The last case left 8001 without a file, so only the lock of 8002 exists here. It must not
    // lock 8001, and asking for 8001 must not remove it, as the next line shows.
    EXPECT_FALSE(LockStateFile::LocksAtLogin(QLatin1String(kAccount), true));
    EXPECT_TRUE(LockStateFile::LocksAtLogin(QStringLiteral("8002"), true));
}

class LoginRelock : public LoginTest::LoginFixture
{
protected:
    // The base class goes first: it releases the data library, and login data set before that
    // would be lost. The login data makes the test look like a run in which 8001 has logged in.
    void SetUp() override
    {
        LoginFixture::SetUp();
        // Lock windows that earlier tests left would count as this run's lock.
        qDeleteAll(LockWindows());
        // Remembered so that TearDown() deletes only a frame that this test caused to be made.
        m_mainFrameBefore = UIMainController::GetInstance()->GetMainFrame();
        auto* data = new UILoginData();
        data->UserName(QLatin1String(kAccount));
        data->Password(QLatin1String(kPassword));
        DbUiService::GetInstance()->UserInfoService()->LoginData(data);
    }
    // Windows go before the base class releases the data library under them. Quitting on the last
    // closed window is put back to Qt's default, so that a test which left it off does not change
    // the next one.
    void TearDown() override
    {
        qDeleteAll(LockWindows());
        BaseWnd* frame = UIMainController::GetInstance()->GetMainFrame();
        if (frame && frame != m_mainFrameBefore)
            delete frame;
        QApplication::setQuitOnLastWindowClosed(true);
        LoginFixture::TearDown();
    }

    // Sets the tag that tells a start again from the agent's own start. The login form sets the
    // same tag when it is started with four arguments.
    static void Restarted(bool on) { DbUiService::GetInstance()->SystemConfigService()->RetryLoginTag(on); }

    // A QPointer turns null when the old frame is destroyed, so TearDown() does not compare with a
    // stale address.
    QPointer<BaseWnd> m_mainFrameBefore;
};

TEST_F(LoginRelock, LockingRecordsTheStateUntilTheRightPasswordUnlocks)
{
    QStringList tips;
    QPointer<UILockWnd> lock = ToviraMainWnd::ShowLockWnd([&](const QString&, const QString& text) { tips << text; });
    ASSERT_FALSE(lock.isNull());
    EXPECT_EQ(LockStateFile(QLatin1String(kAccount)).Read(), LockStateFile::Locked);
    Type(lock, QStringLiteral("wrong"));
    EXPECT_TRUE(lock->isVisible());
    // Exactly one tip: the wrong password is answered once, and locking itself gave none.
    EXPECT_EQ(tips, QStringList{QStringLiteral("请输入正确密码解锁！")});
    EXPECT_TRUE(QFileInfo::exists(StatePath()));
    // Blanks around the password do not count, so " demo8001 " unlocks like "demo8001".
    Type(lock, QStringLiteral(" demo8001 "));
    // Unlocking may delete the window or only hide it; both count as open.
    EXPECT_TRUE(lock.isNull() || !lock->isVisible());
    EXPECT_FALSE(QFileInfo::exists(StatePath()));
}

TEST_F(LoginRelock, UnlockingOneOfTwoLocksKeepsTheState)
{
    QPointer<UILockWnd> first = ToviraMainWnd::ShowLockWnd(nullptr);
    QPointer<UILockWnd> second = ToviraMainWnd::ShowLockWnd(nullptr);
    Type(second, QLatin1String(kPassword));
    // The first window still locks the desk, so the file has to stay until that one is unlocked as
    // well. Otherwise a start again at this point would open without a lock.
    EXPECT_TRUE(QFileInfo::exists(StatePath()));
    Type(first, QLatin1String(kPassword));
    EXPECT_FALSE(QFileInfo::exists(StatePath()));
}

TEST_F(LoginRelock, StartAgainOfALockedDeskOpensBehindTheLock)
{
    // Written directly, in place of the process that ended while locked.
    ASSERT_TRUE(LockStateFile(QLatin1String(kAccount)).Write());
    Restarted(true);
    {
        // Keeps the process message lines of the login out of the test program's own output.
        LoginTest::StdoutCapture out;
        UIMainController::GetInstance()->ShowMainWnd();
    }
    // Up at once, before the frame is shown, and holding it.
    QList<UILockWnd*> locks = LockWindows();
    ASSERT_EQ(locks.size(), 1);
    EXPECT_TRUE(locks.first()->isVisible());
    EXPECT_EQ(locks.first()->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(QApplication::activeModalWidget(), locks.first());
    BaseWnd* frame = UIMainController::GetInstance()->GetMainFrame();
    ASSERT_NE(frame, nullptr);
    // The frame comes up later, from the event loop, so the test waits for it. Until then the
    // modal lock checked above already holds the desk.
    TV_TRY_ASSERT_TRUE(frame->isVisible(), TvTestTime::Scaled(5000));

    // Once the frame is up, one lock holds it: one of the frame's own
    // windows, over it, lifted with it, and the window with the keyboard.
    locks = LockWindows();
    // Read afresh, so that the check holds whether the first window stayed or gave way to another.
    ASSERT_EQ(locks.size(), 1);
    QPointer<UILockWnd> lock = locks.first();
    EXPECT_TRUE(lock->isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), lock.data());
    // A widget has no window handle before its native window is made, and the next line depends on
    // it.
    ASSERT_NE(lock->windowHandle(), nullptr);
    EXPECT_EQ(lock->windowHandle()->transientParent(), frame->windowHandle());
    EXPECT_TRUE(frame->frameGeometry().contains(lock->frameGeometry().center()));
    TV_TRY_ASSERT_EQ(QApplication::activeWindow(), lock.data(), TvTestTime::Scaled(5000));
    EXPECT_EQ(LockStateFile(QLatin1String(kAccount)).Read(), LockStateFile::Locked);

    // Another login of the same run (a lost connection) opens no second lock.
    {
        LoginTest::StdoutCapture out;
        UIMainController::GetInstance()->ShowMainWnd();
    }
    // Compares the window itself, not just the count: the lock must be the same one, neither
    // doubled nor replaced.
    EXPECT_EQ(LockWindows(), QList<UILockWnd*>{lock.data()});

    // Return in the field answers as the button does.
    auto* line = lock->findChild<QLineEdit*>(QStringLiteral("m_passwordLine"));
    // A valid password of another agent is still wrong for this lock.
    line->setText(QStringLiteral("demo8002"));
    QTest::keyClick(line, Qt::Key_Return);
    EXPECT_TRUE(lock->isVisible());
    EXPECT_TRUE(QFileInfo::exists(StatePath()));
    line->setText(QLatin1String(kPassword));
    QTest::keyClick(line, Qt::Key_Return);
    EXPECT_TRUE(lock.isNull() || !lock->isVisible());
    EXPECT_FALSE(QFileInfo::exists(StatePath()));
}

TEST_F(LoginRelock, BrokenStateOfAStartAgainOpensLocked)
{
    // Goes through the whole login with a file that Read() calls Broken. The lock that opens then
    // writes its own state over it.
    ASSERT_TRUE(WriteRaw("nonsense"));
    Restarted(true);
    {
        LoginTest::StdoutCapture out;
        UIMainController::GetInstance()->ShowMainWnd();
    }
    ASSERT_EQ(LockWindows().size(), 1);
    // Written again as a sound lock.
    EXPECT_EQ(LockStateFile(QLatin1String(kAccount)).Read(), LockStateFile::Locked);
}

TEST_F(LoginRelock, AgentsOwnStartClearsALockLeftBehind)
{
    ASSERT_TRUE(LockStateFile(QLatin1String(kAccount)).Write());
    Restarted(false);
    {
        LoginTest::StdoutCapture out;
        UIMainController::GetInstance()->ShowMainWnd();
    }
    EXPECT_TRUE(LockWindows().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(StatePath()));
}

TEST_F(LoginRelock, NormalEndClearsTheStateAndALostHeartbeatKeepsIt)
{
    // The three ways out run in one process, because the fixture records the exit code instead of
    // ending. A lost heartbeat ends with 10 and keeps the lock for the start again; the two others
    // end with 0 and clear it.
    const struct
    {
        const char* name;
        std::function<void()> end;
        int code;
        bool kept;
    } cases[] = {
        {"lost heartbeat", [] { LoginController::GetInstance()->HeartPaceTimeOut(); }, 10, true},
        {"quit", [] { UIMainController::GetInstance()->R_DoMainWndQuit(); }, 0, false},
        {"forced logout", [] { LoginController::GetInstance()->ForceLogout(); }, 0, false},
    };
    for (const auto& c : cases) {
        m_exitCodes.clear();
        // Written for each case, since the end before it may have removed the file.
        ASSERT_TRUE(LockStateFile(QLatin1String(kAccount)).Write());
        {
            LoginTest::StdoutCapture out;
            c.end();
        }
        // Comparing the whole list also catches an end that is reported twice.
        EXPECT_EQ(m_exitCodes, QList<int>{c.code}) << c.name;
        EXPECT_EQ(QFileInfo::exists(StatePath()), c.kept) << c.name;
    }
}

} // namespace
