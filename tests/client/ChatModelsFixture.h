#pragma once

// Shared pieces of the chat list and transcript model tests: an observer that
// writes down what it hears, chat records as the stores hand them out, and
// the agent's settings.

#include "IUIObserver.h"
#include "MChatItemData.h"
#include "MMessageItemData.h"
#include "QStringListPrint.h"
#include "TestSupport.h"
#include "UICommonDataModel.h"

#include "CommInfo.h"
#include "DbUiConversationService.h"
#include "DbUiPersonalConfigService.h"
#include "DbUiService.h"
#include "DbUiUserInfoService.h"
#include "Im_Message.h"
#include "TvprotoTesting.h"
#include "UIChatInfo.h"
#include "UIChatUserInfo.h"
#include "UIUserInfo.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

namespace ChatModels {

// One notification as an observer saw it, copied during the call.
struct Heard
{
    QString type;
    QString value;       // value form
    QString userId;      // chat item payloads
    int chatState = -1;
    bool isCopy = false; // payload was not the model's kept item
    QMap<QString, QString> values;
    QString content;     // message payloads
    int msgType = -1;
    const QObject* object = nullptr;

    QString Val(const QString& key) const { return values.value(key.toLower()); }
};

// The notices an observer heard, in order; value notices are kept as they
// are, the object notices as the observer copies them.
template <class Notice>
class NoticeRecorder : public IUIObserver
{
public:
    void UpdateValue(QString type, QString value) override
    {
        Notice h;
        h.type = type;
        h.value = value;
        heard.append(h);
    }

    QList<Notice> OfType(const QString& type) const
    {
        QList<Notice> out;
        for (const Notice& h : heard) {
            if (h.type == type)
                out.append(h);
        }
        return out;
    }
    void Clear() { heard.clear(); }

    QList<Notice> heard;
};

class RecordingObserver : public NoticeRecorder<Heard>
{
public:
    void UpdateObject(QString type, QObject* info) override
    {
        Heard h;
        h.type = type;
        h.object = info;
        if (auto* item = qobject_cast<MChatItemData*>(info)) {
            h.userId = item->GetUserId();
            h.chatState = item->GetChatState();
            h.values = item->GetValueMap();
        } else if (auto* msg = qobject_cast<MMessageItemData*>(info)) {
            h.content = msg->GetContent();
            h.msgType = msg->GetMsgType();
            h.userId = msg->GetChatUserId();
        }
        heard.append(h);
    }
    void UpdateList(QString type, QList<QObject*>) override
    {
        Heard h;
        h.type = type;
        heard.append(h);
    }

    QStringList Types() const
    {
        QStringList types;
        for (const Heard& h : heard)
            types.append(h.type);
        return types;
    }
};

inline const QString kAgent = QStringLiteral("agent1");

struct ChatSeed
{
    QString chatId;
    QString vid;
    QString customerId = kAgent;
    bool temp = false;
    bool flash = false;
    bool isNew = true;
    QString visitorMsgCount = QStringLiteral("0");
    QMap<QString, QString> otherInfos;
    QString watcher; // an agent id watching the chat
};

inline UIChatInfo* MakeChat(const ChatSeed& seed)
{
    auto* chat = new UIChatInfo;
    chat->ChatId(seed.chatId);
    chat->CustomerID(seed.customerId);
    chat->CustomerName(seed.customerId + QStringLiteral(" name"));
    chat->TempChat(seed.temp);
    chat->Flash(seed.flash);
    chat->NewChat(seed.isNew);
    chat->VisitorMsgCount(seed.visitorMsgCount);
    auto* visitor = new UIChatUserInfo;
    visitor->UserId(seed.vid);
    visitor->StaticId(QStringLiteral("s-") + seed.vid);
    visitor->UserType(EUSERTYPE(2));
    if (!seed.otherInfos.isEmpty()) {
        CommInfo infos;
        infos.AddCommInfo(seed.otherInfos);
        visitor->OtherInfos(infos);
    }
    chat->AddChatUser(visitor);
    if (!seed.watcher.isEmpty()) {
        auto* watcher = new UIChatUserInfo;
        watcher->UserId(seed.watcher);
        watcher->UserType(EUSERTYPE(1));
        watcher->IsWatcher(true);
        chat->AddChatUser(watcher);
    }
    return chat;
}

// Puts a copy of the chat into the conversation store, where the shared data
// cache finds it.
inline QList<ChatSeed>& StoredChats()
{
    static QList<ChatSeed> stored;
    return stored;
}

inline void StoreChat(const ChatSeed& seed)
{
    DbUiConversationService* conversations = DbUiService::GetInstance()->ConversationService();
    conversations->AddChat(MakeChat(seed));
    // The all-chats cache is refilled as a whole, from copies.
    StoredChats().append(seed);
    QList<UIChatInfo*> all;
    for (const ChatSeed& stored : StoredChats())
        all.append(MakeChat(stored));
    conversations->TempCacheChatList(all);
    qDeleteAll(all);
}

// Takes the chats out of the store and out of the shared data cache.
inline void ForgetChats(const QStringList& chatIds)
{
    StoredChats().clear();
    DbUiService::GetInstance()->ConversationService()->ClearAllCacheChatList();
    DbUiService::GetInstance()->ConversationService()->ClearChatList();
    for (const QString& chatId : chatIds)
        UICommonDataModel::GetInstance()->RemoveChatCache(chatId);
}

// The server's word for a message type.
inline QString TypeText(int type)
{
    switch (type) {
    case E_MSG_COMPOSING:
        return QStringLiteral("composing");
    case E_MSG_FILE:
        return QStringLiteral("file");
    case E_MSG_OPINION:
        return QStringLiteral("opinion");
    case E_MSG_SCREENSHOTS:
        return QStringLiteral("screenShots");
    default:
        return QStringLiteral("message");
    }
}

inline Im_Message VisitorMessage(const QString& chatId, const QString& vid, int type, const QString& text,
                                 const QString& recorderId = QString())
{
    Im_Message msg;
    msg.SetValueByKey(QStringLiteral("colleagueMessage"), QStringLiteral("0"));
    msg.SetValueByKey(QStringLiteral("type"), TypeText(type));
    msg.SetValueByKey(QStringLiteral("chatId"), chatId);
    msg.SetValueByKey(QStringLiteral("fromUserId"), vid);
    msg.SetValueByKey(QStringLiteral("msg"), text);
    msg.SetValueByKey(QStringLiteral("text"), text);
    if (!recorderId.isEmpty())
        msg.SetValueByKey(QStringLiteral("recorderId"), recorderId);
    return msg;
}

inline void SetOtherSettings(const QMap<QString, QString>& values)
{
    CommInfo setting;
    setting.AddCommInfo(values);
    DbUiService::GetInstance()->PersonalConfigService()->SetUserOtherSetting(setting);
}

inline void LogInAgent()
{
    auto* user = new UIUserInfo;
    user->UserId(kAgent);
    DbUiService::GetInstance()->UserInfoService()->UserInfo(user);
}

// The agent logged in over a fresh home, with these other settings when
// given; the stand-in's record of commands starts empty.
class AgentFixture : public ::testing::Test
{
protected:
    explicit AgentFixture(std::optional<QMap<QString, QString>> otherSettings = std::nullopt)
        : m_otherSettings(std::move(otherSettings))
    {
    }
    void SetUp() override
    {
        ASSERT_TRUE(m_home.IsValid());
        qRegisterMetaType<MChatItemData*>();
        LogInAgent();
        if (m_otherSettings)
            SetOtherSettings(*m_otherSettings);
        TvprotoTesting::ClearCommands();
    }

    TestSupport::ScopedHome m_home;

private:
    std::optional<QMap<QString, QString>> m_otherSettings;
};

inline QList<TvprotoTesting::Command> CommandsNamed(const QString& name)
{
    QList<TvprotoTesting::Command> out;
    for (const TvprotoTesting::Command& c : TvprotoTesting::Commands()) {
        if (c.name == name)
            out.append(c);
    }
    return out;
}

} // namespace ChatModels

