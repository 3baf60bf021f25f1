#pragma once

#include "CVisitorInfo.h"
#include "DbImBaseService.h"
#include "Im_Queue.h"
#include "LoginData.h"
#include "TvdataGlobal.h"
#include "UserInfo.h"

#include <QMap>
#include <QObject>
#include <QString>

// The agent's own wait queue, keyed by the visitor's view id, with a signal
// for each change, and the agent's login data and user information.
class TVDATA_EXPORT ImContactService : public QObject, public DbImBaseService
{
    Q_OBJECT

public:
    ~ImContactService() override;

    // Replaces a record of the same view id, then announces the stored copy.
    void AddQueueVisitor(const CVisitorInfo& info);
    // Announces a copy of the leaving record (the receiver takes it), then drops it.
    void RemoveQueueVisitorByVid(const QString& vid);
    // One change message of the server's queue: "new" or "remove".
    void WaitQueueVisitorChanged(const Im_Queue& queue);
    void ClearQueueList();
    QMap<QString, CVisitorInfo*> GetWaitQueueList() const;
    CVisitorInfo* GetWaitQueueInfoById(const QString& vid) const;
    int GetQueueVisitorCount() const;

    void CreateLoginData(LoginData data);
    void CreateUserInfo(UserInfo info);
    LoginData* GetLoginData() const;
    // Null, with a log line, before the user info is known.
    UserInfo* GetUserInfo() const;
    void Clear();

signals:
    void S_QueueVisitorChanged();
    void S_QueueVisitorChange(CVisitorInfo* infoObj);
    void S_QueueVisitorRemove(CVisitorInfo* infoObj);

private:
    friend class DbImService;
    explicit ImContactService(DbImService* owner);

    QMap<QString, CVisitorInfo*> m_waitQueue;
    LoginData* m_loginData = nullptr;
    UserInfo* m_userInfo = nullptr;
};
