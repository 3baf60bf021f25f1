/*
 * Keeps the locked desk as a small file in the account's data folder: Write creates it, Remove
 * deletes it and Read compares it with the exact content Write would produce. Anything present
 * that does not match counts as Broken, which IsLocked treats as locked, so damage does not open
 * the desk. LocksAtLogin either reads the file or clears it, depending on how the client was
 * started.
 */
#include "LockStateFile.h"

#include "AppDataRoot.h"
#include "DbUiService.h"
#include "DbUiUserInfoService.h"
#include "LogHelper.h"
#include "UILoginData.h"
#include "UtilsHelper.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {
const char kLockMark[] = "locked";
// Far more than the mark and an account: a larger file is not ours.
constexpr qint64 kLockFileMaxSize = 4096;

void LogLockStateError(int line, const QString& text)
{
    LogHelper::GetInstance()->WriteErrorLog(QLatin1String(__FILE__), line, text);
}

// For the account "agent7" this is "locked", a newline, "agent7" and a newline. Read builds the
// same bytes, so a file naming another account does not match.
QByteArray LockContent(const QString& account)
{
    return QByteArray(kLockMark) + '\n' + account.toUtf8() + '\n';
}
} // namespace

LockStateFile::LockStateFile(const QString& account)
    : m_account(account)
{
}

QString LockStateFile::CurrentAccount()
{
    // The login's own name: the folder the client holds with its folder lock
    // and the account Corvane starts it again with.
    UILoginData* login = DbUiService::GetInstance()->UserInfoService()->LoginData();
    return login ? login->UserName() : QString();
}

QString LockStateFile::Folder() const
{
    return UtilsHelper::GetUserDataDir(m_account);
}

QString LockStateFile::Path() const
{
    return Folder() + QLatin1Char('/') + FileName();
}

bool LockStateFile::Write() const
{
    // Without an account there is no folder to write to; Remove and Read take the same case as
    // nothing locked.
    if (m_account.isEmpty())
        return false;
    TvOwnerOnlyFolder(Folder());
    // QSaveFile replaces the target only on commit, so a failed write leaves an earlier state file
    // as it was.
    QSaveFile file(Path());
    if (file.open(QIODevice::WriteOnly)) {
        // The temporary file, which becomes the state file.
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        file.write(LockContent(m_account));
        if (file.commit())
            return true;
    }
    LogLockStateError(__LINE__, QStringLiteral("锁屏状态无法写入, 客户端重启后不会自动锁屏: %1 (%2)")
                           .arg(Path(), file.errorString()));
    return false;
}

bool LockStateFile::Remove() const
{
    if (m_account.isEmpty())
        return true;
    QFile file(Path());
    // A file that is already gone counts as success.
    if (!file.exists() || file.remove())
        return true;
    LogLockStateError(__LINE__, QStringLiteral("锁屏状态无法删除: %1 (%2)").arg(Path(), file.errorString()));
    return false;
}

LockStateFile::State LockStateFile::Read() const
{
    if (m_account.isEmpty())
        return Unlocked;
    const QFileInfo info(Path());
    // For a link whose target is missing, exists() is false; the second test sends it on to Broken
    // instead of Unlocked.
    if (!info.exists() && !info.isSymLink())
        return Unlocked;
    QFile file(Path());
    QByteArray content;
    // A folder, an oversized file or one that will not open leaves content empty, which never
    // equals the expected bytes. The extra byte makes a file that grew past the limit after the
    // size check mismatch too.
    if (info.isFile() && info.size() <= kLockFileMaxSize && file.open(QIODevice::ReadOnly))
        content = file.read(kLockFileMaxSize + 1);
    if (content == LockContent(m_account))
        return Locked;
    LogLockStateError(__LINE__, QStringLiteral("锁屏状态文件损坏或无法读取, 按锁屏处理: %1").arg(Path()));
    return Broken;
}

bool LockStateFile::LocksAtLogin(const QString& account, bool restartedLoggedIn)
{
    const LockStateFile state(account);
    if (restartedLoggedIn)
        return state.IsLocked();
    // The result is not used: this start opens unlocked even if the file could not be deleted, and
    // Remove logs that.
    state.Remove();
    return false;
}
