#pragma once

#include "TvdataGlobal.h"
#include "UIChatInfo.h"

#include <QObject>
#include <QString>

// Announces the chats of the chat store that appear, change and go away.
// Records travel by value: every receiver gets its own copy.
class TVDATA_EXPORT DbUiChatSignal : public QObject
{
    Q_OBJECT
public:
    explicit DbUiChatSignal(QObject* parent = nullptr);
    ~DbUiChatSignal() override;

signals:
    void S_AddChat(UIChatInfo info);
    void S_UpdateChat(UIChatInfo info);
    void S_DelChat(QString chatId, QString customerID);
};
