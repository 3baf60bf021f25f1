/*
 * Owns the wait queue records and the agent's login data and user information. Queue messages
 * enter through WaitQueueVisitorChanged, which adds, updates or removes a record, and the add and
 * remove paths emit signals to listeners. Pointers from the getters stay the service's and end
 * with the record's replacement, removal or clearing.
 */
#include "ImContactService.h"

#include "LogHelper.h"
#include "RecordOwnership.h"

#include <QMetaMethod>

namespace {

const char kContactSource[] = "imservice\\ImContactService";

void LogContactError(int line, const QString& message)
{
    LogHelper::GetInstance()->WriteErrorLog(QLatin1String(kContactSource), line, message);
}

} // namespace

ImContactService::ImContactService(DbImService* owner)
{
    SetOwner(owner);
}

ImContactService::~ImContactService()
{
    Clear();
}

void ImContactService::AddQueueVisitor(const CVisitorInfo& info)
{
    const QString key = info.GetVisitorViewId();
    CVisitorInfo* stored = new CVisitorInfo(info); // info may be the record we replace
    delete m_waitQueue.take(key);
    m_waitQueue.insert(key, stored);
    // Emitted after the insert, so a directly connected slot already finds the record in the
    // queue. The pointer remains the service's.
    emit S_QueueVisitorChange(stored);
}

void ImContactService::RemoveQueueVisitorByVid(const QString& vid)
{
    CVisitorInfo* stored = m_waitQueue.value(vid, nullptr);
    if (!m_waitQueue.contains(vid))
        return;
    // A null entry is dropped without a signal.
    if (stored) {
        CVisitorInfo* leaving = new CVisitorInfo(*stored);
        // Asked before the emit: a slot that disconnects itself while handling the signal has
        // already received the copy, and deleting it here would free it twice.
        const bool taken = isSignalConnected(QMetaMethod::fromSignal(&ImContactService::S_QueueVisitorRemove));
        emit S_QueueVisitorRemove(leaving);
        if (!taken)
            delete leaving; // nobody listens, so nobody takes the copy
    }
    // Looks the entry up again instead of using the earlier pointer, because a slot may have
    // removed or replaced it during the emit. If it is gone, take returns null and the delete does
    // nothing.
    delete m_waitQueue.take(vid);
}

// Actions other than "new" and "remove" are ignored.
void ImContactService::WaitQueueVisitorChanged(const Im_Queue& queue)
{
    const QString action = queue.GetAction();
    if (action == QLatin1String("new")) {
        const Im_VisitorInfo* data = queue.GetVisitorInfo();
        if (!data) {
            LogContactError(__LINE__, QStringLiteral("排队消息缺少访客信息, 已忽略: %1").arg(queue.GetVid()));
            return;
        }
        if (CVisitorInfo* stored = m_waitQueue.value(queue.GetVid(), nullptr)) {
            // A visitor already queued is updated in place, so pointers to the record stay valid
            // and no signal is emitted.
            stored->SetExtendInfo(*data);
            return;
        }
        CVisitorInfo visitor;
        visitor.SetExtendInfo(*data);
        AddQueueVisitor(visitor);
    } else if (action == QLatin1String("remove")) {
        RemoveQueueVisitorByVid(queue.GetVid());
    }
}

void ImContactService::ClearQueueList()
{
    RecordOwnership::DeleteAll(m_waitQueue);
}

QMap<QString, CVisitorInfo*> ImContactService::GetWaitQueueList() const
{
    return m_waitQueue;
}

CVisitorInfo* ImContactService::GetWaitQueueInfoById(const QString& vid) const
{
    return m_waitQueue.value(vid, nullptr);
}

int ImContactService::GetQueueVisitorCount() const
{
    return m_waitQueue.size();
}

void ImContactService::CreateLoginData(LoginData data)
{
    // Frees the earlier data, so pointers obtained from GetLoginData before this call must not be
    // used again.
    delete m_loginData;
    m_loginData = new LoginData(data);
}

void ImContactService::CreateUserInfo(UserInfo info)
{
    delete m_userInfo;
    m_userInfo = new UserInfo(info);
}

LoginData* ImContactService::GetLoginData() const
{
    return m_loginData;
}

UserInfo* ImContactService::GetUserInfo() const
{
    if (!m_userInfo)
        LogContactError(__LINE__, QStringLiteral("获取用户信息失败！！！"));
    return m_userInfo;
}

// Empties the queue without remove signals. The pointers are reset so that a later Create call or
// the destructor does not delete them twice.
void ImContactService::Clear()
{
    ClearQueueList();
    delete m_loginData;
    m_loginData = nullptr;
    delete m_userInfo;
    m_userInfo = nullptr;
}
