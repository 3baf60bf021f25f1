#pragma once

#include "IUIChatRecordRequester.h"
#include "UISingleton.h"

#include "DataEnums.h"

#include <QObject>
#include <QString>

class Im_Message;
class MChatItemData;

// Keeps the local record of each chat's messages (the visitor's as they
// arrive, the agent's as they are sent) and asks the server for the records
// of chats that appear in a chat list.
class HistoryMessageController : public QObject,
                                 public UISingleton<HistoryMessageController>,
                                 public IUIChatRecordRequester
{
    Q_OBJECT

public:
    HistoryMessageController();

    void Init();
    void AddHistoryRecord(const QString& body, const QString& chatId, const QString& senderId, EMESSAGETYPE type);
    void GetCurrentChatRecord(const QString& chatId) override;
    // Stores a visitor's text, file or screenshot message; nothing else.
    void StoreReceivedMessage(const Im_Message& message);

private slots:
    void R_OnAddChatItemData(MChatItemData* row);

private:
    bool m_wired = false;
};
