#include "AgentFolderLock.h"

#include "AppDataRoot.h"
#include "LogHelper.h"
#include "UtilsHelper.h"

#include <QLockFile>

namespace {
constexpr int kWaitForHolderMs = 5000;
} // namespace

AgentFolderLock::AgentFolderLock() = default;

AgentFolderLock::~AgentFolderLock() = default;

AgentFolderLock::Result AgentFolderLock::Take(const QString& userId)
{
    if (m_lock && m_userId == userId)
        return Taken;
    m_lock.reset();
    m_userId = userId;
    const QString folder = TvOwnerOnlyFolder(UtilsHelper::GetUserDataDir(userId));
    auto lock = std::make_unique<QLockFile>(folder + QLatin1Char('/') + LockFileName());
    // Only a dead holder makes a lock stale, never its age: a client runs for days.
    lock->setStaleLockTime(0);
    // The client Corvane has just stopped for a restart may hold it a moment longer.
    if (lock->tryLock(kWaitForHolderMs)) {
        m_lock = std::move(lock);
        return Taken;
    }
    if (lock->error() == QLockFile::LockFailedError)
        return HeldElsewhere;
    LogHelper::GetInstance()->WriteErrorLog(QLatin1String(__FILE__), __LINE__,
        QStringLiteral("无法在坐席数据目录建立锁文件, 不防止两个客户端同时使用: %1").arg(folder));
    return Unavailable;
}
