// The conversation controller: each chat action as the command the protocol
// stand-in records, and the actions refused without their permission key.
#include "ClientSingletons.h"
#include "ChatControlTestSupport.h"

#include "CommonSignalController.h"
#include "MChatItemData.h"
#include "MContactItemData.h"
#include "MMonitorChatData.h"
#include "MMonitorVisitorData.h"
#include "UIChatItemData.h"
#include "UIChatTreePanel.h"
#include "UICommonDataModel.h"
#include "UIMessageTip.h"
#include "UIWSChatRowBase.h"
#include "UIWSChatTreePanel.h"
#include "UIWSChatRecordModel.h"

#include "DbUiVisitorService.h"
#include "Im_Message.h"
#include "LogHelper.h"
#include "UIVisitorInfo.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QToolButton>
#include <QUrlQuery>

#include <functional>

namespace {

using ChatControlTest::ControlFixture;

// Fills the caller's row in place and hands the same pointer back, so the row stays a local of the
// test. The second id is derived from the first, v1 giving v1-s, and the state starts as
// E_CHATITEM_CHAT; a test that needs an ended chat changes it afterwards.
MChatItemData* MakeRow(MChatItemData* row, const QString& userId, const QString& chatId, int itemType = 2)
{
    row->SetBaseInfo(userId, userId + QStringLiteral("-s"), chatId, QStringLiteral("访客"), itemType,
                     E_CHATITEM_CHAT);
    return row;
}

// The transfer form's values by name, decoded.
QUrlQuery FormOf(const TvprotoTesting::Command& command)
{
    // The query is split at & and = while the values are still percent-encoded, so an id that
    // itself holds those characters stays in one piece until Value decodes it.
    return QUrlQuery(command.Arg(QStringLiteral("form")));
}

QString Value(const QUrlQuery& form, const char* key)
{
    // FullyDecoded is needed because the default decoding leaves some escapes standing: v1%26x%3D1
    // has to come back as v1&x=1. A key that is absent gives an empty string, so a comparison with
    // a non-empty value also proves that the key was sent.
    return form.queryItemValue(QLatin1String(key), QUrl::FullyDecoded);
}

// Adds nothing to the shared fixture; it only gives these tests a suite name of their own, apart
// from the parameterized permission suite below.
class ChatControlConversion : public ControlFixture
{
};

TEST_F(ChatControlConversion, TextAndRichTextAreSentAndKeptInTheHistory)
{
    Conversion()->SendTextMessage(QStringLiteral("您好"), QStringLiteral("c1"), E_MSG_MESSAGE, E_USER_VISITOR,
                                  QStringLiteral("r1"));
    Conversion()->SendRichTextMessage(QStringLiteral("<b>图</b>"), QStringLiteral("c1"), E_MSG_MESSAGE,
                                      E_USER_VISITOR, QStringLiteral("r2"), QStringLiteral("extra"));
    EXPECT_EQ(Commands(),
              QStringList({"DoExecSendMsgCmd(text=您好, fileName=, chatId=c1, msgType=7, userType=2, recorderId=r1)",
                           "DoExecSendRichTextMsgCmd(text=<b>图</b>, chatId=c1, msgType=7, userType=2, "
                           "recorderId=r2, extra=extra)"}));
    // Neither call names a sender, yet the kept line is from 8001: the history is written under
    // the logged-in agent. The size is asserted first because the checks after it index into the
    // list.
    const QList<UIHistoryInfo*> history = History(QStringLiteral("c1"));
    ASSERT_EQ(history.size(), 2);
    EXPECT_EQ(history[0]->Body(), QStringLiteral("您好"));
    EXPECT_EQ(history[0]->From(), QStringLiteral("8001"));
    EXPECT_EQ(history[0]->Type(), E_MSG_MESSAGE);
    EXPECT_EQ(history[1]->Body(), QStringLiteral("<b>图</b>"));
}

TEST_F(ChatControlConversion, FilesAndScreenshotsAreUploadedUnderTheirKindAndOtherTypesAreLogged)
{
    LogHelper::GetInstance()->SetIsLog(true);
    // The spy is connected before the first signal is emitted, as it records only what is sent
    // while it exists.
    QSignalSpy log(LogHelper::GetInstance(), &LogHelper::S_MsgLogSend);
    MChatItemData row;
    MakeRow(&row, QStringLiteral("v1"), QStringLiteral("c1"));

    // Four sends give two uploads. The first two types differ only in the kind they are uploaded
    // under, E_MSG_MESSAGE is no upload type and ends in the error log, and a null row sends
    // nothing.
    emit Bus()->S_OnSendFile(&row, QStringLiteral("/tmp/a.pdf"), E_MSG_FILE);
    emit Bus()->S_OnSendFile(&row, QStringLiteral("/tmp/shot.png"), E_MSG_SCREENSHOTS);
    emit Bus()->S_OnSendFile(&row, QStringLiteral("/tmp/x.txt"), E_MSG_MESSAGE);
    emit Bus()->S_OnSendFile(nullptr, QStringLiteral("/tmp/y.txt"), E_MSG_FILE);

    EXPECT_EQ(Commands(),
              QStringList({"DoUploadFile(url=http://127.0.0.1:8080/upload, fileName=/tmp/a.pdf, kind=file, "
                           "chatId=c1, companyId=1001, userType=2)",
                           "DoUploadFile(url=http://127.0.0.1:8080/upload, fileName=/tmp/shot.png, "
                           "kind=screenShots, chatId=c1, companyId=1001, userType=2)"}));
    bool logged = false;
    // The whole log is searched for the one error, since other lines may be logged meanwhile. In
    // each entry the text comes first and the level second.
    for (const QList<QVariant>& entry : log) {
        if (entry.at(1).toString() == QLatin1String("Error")
            && entry.at(0).toString().contains(QStringLiteral("未知的文件上传类型！！！")))
            logged = true;
    }
    EXPECT_TRUE(logged);
    // The log helper is shared by the whole test program, so the switch is put back. The checks
    // above are EXPECTs, which do not leave the function, so this line is reached even when one of
    // them fails.
    LogHelper::GetInstance()->SetIsLog(false);
}

TEST_F(ChatControlConversion, InviteAndDirectChatFromTheVisitorMonitor)
{
    MMonitorVisitorData row;
    row.SetStaticId(QStringLiteral("st9"));
    row.SetVid(QStringLiteral("v9"));
    // The Chinese button text and the English word lead to the same command, and the two pairs
    // differ only in invite against forceInvite. The last two rows show that an unknown type, or
    // one that differs only in case, is dropped.
    const struct
    {
        const char* type;
        const char* expected; // nullptr: nothing sent
    } cases[] = {
        {"邀请对话", "DoExecConversationCmd(staticId=st9, visitorId=v9, command=invite)"},
        {"invite", "DoExecConversationCmd(staticId=st9, visitorId=v9, command=invite)"},
        {"直接对话", "DoExecConversationCmd(staticId=st9, visitorId=v9, command=forceInvite)"},
        {"direct", "DoExecConversationCmd(staticId=st9, visitorId=v9, command=forceInvite)"},
        {"Invite", nullptr}, // compared exactly
        {"other", nullptr},
    };
    for (const auto& c : cases) {
        // Cleared for each case, so that the comparison sees the command of this click alone and
        // an expected nullptr really means an empty list.
        TvprotoTesting::ClearCommands();
        emit Bus()->S_OnClickButtonMonitorVisitorItem(QString::fromUtf8(c.type), &row);
        EXPECT_EQ(Commands(), c.expected ? QStringList{QString::fromUtf8(c.expected)} : QStringList()) << c.type;
    }
}

TEST_F(ChatControlConversion, WatchesAColleaguesChatButNotItsOwn)
{
    MMonitorChatData colleagues;
    colleagues.SetChatId(QStringLiteral("c7"));
    // The customerId decides: 8002 is a colleague and the chat is watched, while 8001 is the agent
    // logged in here, so c8 below sends nothing.
    colleagues.SetInfoMap({{QStringLiteral("customerId"), QStringLiteral("8002")}});
    MMonitorChatData own;
    own.SetChatId(QStringLiteral("c8"));
    own.SetInfoMap({{QStringLiteral("customerId"), QStringLiteral("8001")}});

    emit Bus()->S_OnClickMonitorChatItem(&colleagues);
    emit Bus()->S_OnClickMonitorChatItem(&own);
    emit Bus()->S_OnClickMonitorChatItem(nullptr);
    EXPECT_EQ(Commands(), QStringList{"DoExecSendMonitorChatCmd(chatId=c7)"});
}

TEST_F(ChatControlConversion, ContactTreeClicksAcceptWatchAndInvite)
{
    // Each node carries just what its command needs: the queued visitor a GroupId, the watched one
    // a chat id and a colleague's CustomerID. The watched node's key k3, visitor v3 and chat c3
    // all differ, so a command built from the wrong id would show.
    MContactItemData queued;
    queued.SetNodeInfo(QStringLiteral("v2"), QStringLiteral("v2"), QStringLiteral("st2"), QString(),
                       QStringLiteral("访客"), QString(), QString(), E_UI_MODEL_QUEUE_VISITOR);
    queued.SetValueByKey(QStringLiteral("GroupId"), QStringLiteral("g1"));
    MContactItemData watched;
    watched.SetNodeInfo(QStringLiteral("k3"), QStringLiteral("v3"), QStringLiteral("st3"), QStringLiteral("c3"),
                        QStringLiteral("访客"), QString(), QString(), E_UI_MODEL_MONITOR_CHAT_VISITOR);
    watched.SetValueByKey(QStringLiteral("CustomerID"), QStringLiteral("8002"));
    MContactItemData online;
    online.SetNodeInfo(QStringLiteral("v4"), QStringLiteral("v4"), QStringLiteral("st4"), QString(),
                       QStringLiteral("访客"), QString(), QString(), E_UI_MODEL_MONITOR_VISITOR_ONLINE_VISITOR);

    emit Bus()->S_OnContactDoubleClick(&queued);
    emit Bus()->S_OnContactSingleClick(&watched);
    emit Bus()->S_OnContactDoubleClick(&online); // not browsing: no invitation
    emit Bus()->S_OnCommonTreeMenuClick(QStringLiteral("invitechat"), &online);
    emit Bus()->S_OnCommonTreeMenuClick(QStringLiteral("DirectChat"), &online);
    emit Bus()->S_OnCommonTreeMenuClick(QStringLiteral("MonitorVisitorChat"), &watched);
    emit Bus()->S_OnCommonTreeMenuClick(QStringLiteral("EditCard"), &online);
    // Seven signals give five commands: the double click on the online visitor and the EditCard
    // entry leave no trace. The same node is invited from the menu, so it is the way of asking and
    // not the node that decides.
    EXPECT_EQ(Commands(), QStringList({"DoExecSendAcceptActionCmd(groupId=g1, visitorId=v2)",
                                       "DoExecSendMonitorChatCmd(chatId=c3)",
                                       "DoExecConversationCmd(staticId=st4, visitorId=v4, command=invite)",
                                       "DoExecConversationCmd(staticId=st4, visitorId=v4, command=forceInvite)",
                                       "DoExecSendMonitorChatCmd(chatId=c3)"}));
}

TEST_F(ChatControlConversion, CloseEvaluationAndComposing)
{
    AddChat(QStringLiteral("c1"), QStringLiteral("v1"));
    AddChat(QStringLiteral("c2"), QStringLiteral("v2"));
    MChatItemData row;
    MakeRow(&row, QStringLiteral("v1"), QStringLiteral("c1"));
    MChatItemData noChat;
    // A row with an empty chat id: its typing signal comes first below and must not produce a
    // command, so the expected list starts with c1.
    MakeRow(&noChat, QStringLiteral("v5"), QString());

    emit Bus()->S_Inputting(&noChat, QStringLiteral("typing"));
    emit Bus()->S_Inputting(&row, QStringLiteral("typing"));
    // The chat commands here differ in their action number: 4 for composing, 3 for the evaluation
    // request, 1 for a close. The string given with the typing signal is not passed on; text stays
    // empty.
    emit Bus()->S_OnInviteEvaluationBtnClick(QStringLiteral("c1"), QStringLiteral("v1"));
    emit Bus()->S_CloseChat(&row);
    // From the chat list without a chat id: the visitor's chat in the shared cache.
    emit Bus()->S_OnChatItemCloseClicked(QStringLiteral("v2"), QString());

    // Each close is followed by a request for the list that tells whether it took.
    EXPECT_EQ(CommandsUnnumbered(), QStringList({"DoExecCommChatMessageCmd(chatId=c1, action=4, text=)",
                                                 "DoExecCommChatMessageCmd(chatId=c1, action=3, text=)",
                                                 "DoExecCommChatMessageCmd(chatId=c1, action=1, text=)",
                                                 "GetCurrentChat",
                                                 "DoExecCommChatMessageCmd(chatId=c2, action=1, text=)",
                                                 "GetCurrentChat"}));
    EXPECT_FALSE(Data()->ConversationService()->CheckChat(QStringLiteral("c1")));
    EXPECT_FALSE(Data()->ConversationService()->CheckChat(QStringLiteral("c2")));
}

// The ✕ of a chat that has already ended clears its row: without the right to
// end chats nothing goes to the service and no refusal is shown beside it.
TEST_F(ChatControlConversion, ClearingAnEndedChatNeedsNoRight)
{
    AddChat(QStringLiteral("c1"), QStringLiteral("v1"));
    QStringList others = ChatControlTest::AllPermissions();
    others.removeAll(QStringLiteral("KillChat"));
    // Everything except KillChat is granted, so a refusal can only come from that one key.
    Grant(others);
    MChatItemData ended;
    MakeRow(&ended, QStringLiteral("v1"), QStringLiteral("c1"));
    // The state is what sets this row apart from the open one further down: both are closed
    // through the same signal under the same rights.
    ended.SetChatState(E_CHATITEM_CLOSED);
    emit Bus()->S_CloseChat(&ended);
    EXPECT_TRUE(Commands().isEmpty()) << Commands().join(';').toStdString();
    EXPECT_TRUE(Tips().isEmpty()) << Tips().join(';').toStdString();
    EXPECT_FALSE(Data()->ConversationService()->CheckChat(QStringLiteral("c1")));

    // A chat still open is not ended without the right.
    AddChat(QStringLiteral("c2"), QStringLiteral("v2"));
    MChatItemData open;
    MakeRow(&open, QStringLiteral("v2"), QStringLiteral("c2"));
    emit Bus()->S_CloseChat(&open);
    EXPECT_TRUE(Commands().isEmpty());
    // Tips are counted from the start of the test. The ended chat added none, so the single one
    // belongs to c2.
    EXPECT_EQ(Tips().size(), 1);
}

// The row's ✕ of a chat the service ended clears it without the right to end
// chats and without a refusal; an open chat's ✕ is still refused.
TEST_F(ChatControlConversion, TheRowsCloseButtonClearsAChatTheServiceEnded)
{
    AddChat(QStringLiteral("c1"), QStringLiteral("v1"));
    AddChat(QStringLiteral("c2"), QStringLiteral("v2"));
    QStringList others = ChatControlTest::AllPermissions();
    others.removeAll(QStringLiteral("KillChat"));
    Grant(others);
    // The click signal below carries ids but no chat state, so the controller has to hear of the
    // end of c1 beforehand. c2 gets no such message and its close is therefore judged as that of
    // an open chat.
    Bus()->EmitReceiveChatCloseMsg(QStringLiteral("c1"), QStringLiteral("v1"), QStringLiteral("close"));
    emit Bus()->S_OnChatItemCloseClicked(QStringLiteral("v1"), QStringLiteral("c1"));
    EXPECT_TRUE(Commands().isEmpty()) << Commands().join(';').toStdString();
    EXPECT_TRUE(Tips().isEmpty()) << Tips().join(';').toStdString();
    EXPECT_FALSE(Data()->ConversationService()->CheckChat(QStringLiteral("c1")));

    emit Bus()->S_OnChatItemCloseClicked(QStringLiteral("v2"), QStringLiteral("c2"));
    EXPECT_TRUE(Commands().isEmpty());
    EXPECT_EQ(Tips().size(), 1);
    EXPECT_TRUE(Data()->ConversationService()->CheckChat(QStringLiteral("c2")));
}

// The ✕ of a chat row in each window style's list, as the agent clicks it.
struct RowClose
{
    // Also becomes part of the visitor and chat ids and of the failure label, so it must differ
    // between the cases.
    const char* name;
    bool mayEnd;           // the agent holds the right to end chats
    ECHATITEMSTATE state;  // the row's chat state
    // Stands for the agent's cached chats too: the chat must be gone from there when the row goes,
    // and still be there when it stays.
    bool rowGoes;
    // When true, the close command must be followed by the request for the current chats; when
    // false, no command at all may be recorded.
    bool endSent;          // the service is told to end the chat
    bool refused;          // "您没有该操作的权限！" shown
};

// Adds the row to the list, clicks its ✕ and tells the rows left.
template <class List>
QStringList ClickRowClose(List& list, MChatItemData* item, QWidget* (*rowOf)(List&, const QString&))
{
    // Works for both list types because they share AddChatItem and RowOrder; only the way to a
    // row's widget differs, and the caller passes that in as rowOf.
    list.AddChatItem(item, false);
    QWidget* row = rowOf(list, item->GetUserId());
    // A missing row or button returns a text that equals neither an empty list nor the visitor's
    // id, so the caller's comparison fails with a readable reason instead of a null pointer being
    // used.
    auto* close = row ? row->findChild<QToolButton*>(QStringLiteral("m_closeBtn")) : nullptr;
    if (!close)
        return {QStringLiteral("no close button")};
    // The click runs the directly connected handlers before it returns, so the row order read next
    // already reflects what they did.
    close->click();
    return list.RowOrder();
}

// Gives the list the signature ClickRowClose expects; the function after it does the same for the
// other list, whose lookup is called Row.
QWidget* StandardRow(UIChatTreePanel& list, const QString& userId)
{
    return list.RowWidget(userId);
}

QWidget* MerchantsRow(UIWSChatTreePanel& list, const QString& userId)
{
    return list.Row(userId);
}

// A close the agent may not make keeps the row and leaves the chat open;
// the row of an ended chat is cleared without the right; with the right the
// chat is ended and its row goes. The same in both lists.
TEST_F(ChatControlConversion, TheRowsCloseButtonKeepsTheRowWhenTheCloseIsRefused)
{
    // The summary option is fixed before any list is built, so that all the closes below run under
    // the same setting.
    Data()->PersonalConfigService()->SummarizeStatus(E_SUMMARIZE_NONE);
    const RowClose cases[] = {
        {"refused", false, E_CHATITEM_CHAT, false, false, true},
        {"ended", false, E_CHATITEM_CLOSED, true, false, false},
        {"allowed", true, E_CHATITEM_CHAT, true, true, false},
    };
    QStringList withoutKill = ChatControlTest::AllPermissions();
    withoutKill.removeAll(QStringLiteral("KillChat"));
    // Two lists times three cases make six runs, each with a label that names both, such as
    // "edition 4, ended".
    for (const bool edition4 : {false, true}) {
        for (const RowClose& c : cases) {
            const std::string label = std::string(edition4 ? "edition 4, " : "standard, ") + c.name;
            // The ids are unique to a run, for instance v-0-refused and c-0-refused. A refused
            // chat stays in the cache for the runs that follow, and a shared id would let it mix
            // with theirs.
            const QString vid = QStringLiteral("v-%1-%2").arg(int(edition4)).arg(QLatin1String(c.name));
            const QString cid = QStringLiteral("c-%1-%2").arg(int(edition4)).arg(QLatin1String(c.name));
            AddChat(cid, vid);
            Grant(c.mayEnd ? ChatControlTest::AllPermissions() : withoutKill);
            // Commands and tips pile up over the loop, so both are emptied before the click and
            // the checks see this run only.
            TvprotoTesting::ClearCommands();
            Tips().clear();
            MChatItemData item;
            MakeRow(&item, vid, cid);
            item.SetChatState(c.state);
            item.SetValueByKey(QStringLiteral("CreateTime"), QStringLiteral("1000"));

            QStringList rows;
            if (edition4) {
                // The list lives only inside its branch, so the other edition's list never exists
                // beside it and cannot react to the same click. The row order is copied out first,
                // and the item, declared earlier, outlives the list that shows it.
                UIWSChatTreePanel list(nullptr);
                rows = ClickRowClose(list, &item, &MerchantsRow);
            } else {
                UIChatTreePanel list(nullptr);
                rows = ClickRowClose(list, &item, &StandardRow);
            }
            EXPECT_EQ(rows, c.rowGoes ? QStringList() : QStringList{vid}) << label;
            const QStringList closeSent{QStringLiteral("DoExecCommChatMessageCmd(chatId=%1, action=1, text=)").arg(cid),
                                        QStringLiteral("GetCurrentChat")};
            EXPECT_EQ(CommandsUnnumbered(), c.endSent ? closeSent : QStringList()) << label;
            EXPECT_EQ(Tips(), c.refused ? QStringList{QString::fromUtf8("提示|您没有该操作的权限！")} : QStringList()) << label;
            // The chat stays among the agent's chats exactly when the row stays.
            EXPECT_EQ(Data()->ConversationService()->CheckChat(cid), !c.rowGoes) << label;
        }
    }
}

TEST_F(ChatControlConversion, TransferCarriesTheHistoryInHexAndEncodesTheIds)
{
    // The visitor id holds & and = on purpose: put into the form unencoded it would end the value
    // early and add a field x.
    AddChat(QStringLiteral("c1"), QStringLiteral("v1&x=1"));
    AddHistory(QStringLiteral("c1"), QStringLiteral("v1&x=1"), E_MSG_MESSAGE, QStringLiteral("在吗"), QTime(9, 5, 1));
    // An empty text between two real entries, to show that it is dropped and not sent as an empty
    // line.
    AddHistory(QStringLiteral("c1"), QStringLiteral("v1&x=1"), E_MSG_MESSAGE, QString(), QTime(9, 5, 2));
    AddHistory(QStringLiteral("c1"), QStringLiteral("8001"), E_MSG_FILE, QStringLiteral("a.pdf"), QTime(13, 6, 3));
    AddHistory(QStringLiteral("c1"), QStringLiteral("8001"), E_MSG_OPINION, QStringLiteral("好评"), QTime(23, 7, 4));

    emit Bus()->S_OnTransferChat(QStringLiteral("v1&x=1"), QStringLiteral("8002"), false, QStringLiteral("摘要"));

    const QList<TvprotoTesting::Command> commands = TvprotoTesting::Commands();
    ASSERT_EQ(commands.size(), 1);
    EXPECT_EQ(commands[0].name, QStringLiteral("DoTransChat"));
    // The encoded text is checked before it is parsed, because decoding would hide whether the id
    // was escaped. It also pins the order of the first fields and the agent 8001 as the one
    // handing over.
    const QString raw = commands[0].Arg(QStringLiteral("form"));
    EXPECT_TRUE(raw.startsWith(QStringLiteral("visitorId=v1%26x%3D1&u=8001&toId=8002&chatId=c1&msg="))) << raw.toStdString();
    EXPECT_FALSE(raw.contains(QStringLiteral("摘要")));
    const QUrlQuery form = FormOf(commands[0]);
    EXPECT_EQ(Value(form, "hidden"), QStringLiteral("false"));

    // The history travels as hex digits of UTF-8 JSON with a closing newline, so it has to be
    // turned back into bytes before it can be parsed.
    const QByteArray json = QByteArray::fromHex(Value(form, "msg").toLatin1());
    EXPECT_TRUE(json.endsWith('\n'));
    const QJsonArray entries = QJsonDocument::fromJson(json).array();
    ASSERT_EQ(entries.size(), 3); // the empty text is left out
    // Objects are compared as a whole, so an additional field would fail as well, while their
    // order does not matter. The time is padded to two digits: 9, 5, 1 becomes 09:05:01.
    EXPECT_EQ(entries[0].toObject(), QJsonObject({{"from", "v1&x=1"},
                                                  {"chatid", "c1"},
                                                  {"type", "message"},
                                                  {"body", "在吗"},
                                                  {"time", "09:05:01"}}));
    EXPECT_EQ(entries[1].toObject().value("type"), QStringLiteral("file"));
    EXPECT_EQ(entries[1].toObject().value("time"), QStringLiteral("13:06:03"));
    // The dropped text moves the later entries up, so this is the opinion, the fourth one added.
    // It is kept in the history but carries no type field.
    EXPECT_FALSE(entries[2].toObject().contains("type"));
    // The chat leaves the current chats.
    EXPECT_FALSE(Data()->ConversationService()->CheckChat(QStringLiteral("c1")));
}

TEST_F(ChatControlConversion, TransferOfAChatWithoutHistorySendsNull)
{
    AddChat(QStringLiteral("c1"), QStringLiteral("v1"));
    Conversion()->TransferChat(QStringLiteral("v1"), QStringLiteral("8002"), false, QString());
    ASSERT_EQ(TvprotoTesting::Commands().size(), 1);
    // These digits are the bytes of the word null and a newline: 6e 75 6c 6c 0a. A chat without
    // entries thus sends JSON null and not an empty array.
    EXPECT_EQ(Value(FormOf(TvprotoTesting::Commands()[0]), "msg"), QStringLiteral("6e756c6c0a"));
}

TEST_F(ChatControlConversion, TransferOfAViewIdWithoutAChatDoesNothing)
{
    AddChat(QStringLiteral("c1"), QStringLiteral("v1"));
    // The call names a visitor and no chat; the chat is looked up from the visitor. When none is
    // found, nothing is sent and the chats of other visitors stay as they are.
    Conversion()->TransferChat(QStringLiteral("v-none"), QStringLiteral("8002"), true, QString());
    EXPECT_TRUE(Commands().isEmpty());
    EXPECT_TRUE(Data()->ConversationService()->CheckChat(QStringLiteral("c1")));
}

TEST_F(ChatControlConversion, HiddenTransferSendsOneCommandMarkedHidden)
{
    AddChat(QStringLiteral("c1"), QStringLiteral("v1"));
    MChatItemData row;
    MakeRow(&row, QStringLiteral("v1"), QStringLiteral("c1"));
    emit Bus()->S_HiddenTransChat(&row, QStringLiteral("8003"));
    // Exactly one command is allowed, so the hidden mark must travel inside the transfer and not
    // as a second request.
    ASSERT_EQ(TvprotoTesting::Commands().size(), 1);
    const QUrlQuery form = FormOf(TvprotoTesting::Commands()[0]);
    EXPECT_EQ(Value(form, "toId"), QStringLiteral("8003"));
    EXPECT_EQ(Value(form, "hidden"), QStringLiteral("true"));
}

TEST_F(ChatControlConversion, TakeOverAskesForTheColleaguesChat)
{
    // Without a chat id there is nothing to ask for, and the call ends before a command is
    // recorded.
    Conversion()->TransferChatToMe(QStringLiteral("v7"), QString(), QStringLiteral("8002"));
    EXPECT_TRUE(Commands().isEmpty());

    Conversion()->TransferChatToMe(QStringLiteral("v7"), QStringLiteral("c7"), QStringLiteral("8002"));
    ASSERT_EQ(TvprotoTesting::Commands().size(), 1);
    const QUrlQuery form = FormOf(TvprotoTesting::Commands()[0]);
    EXPECT_EQ(Value(form, "visitorId"), QStringLiteral("v7"));
    // The roles are turned round compared with a hand-over: u is the colleague who holds the chat
    // and toId the agent, where TransferChat sends u=8001 and toId=8002.
    EXPECT_EQ(Value(form, "u"), QStringLiteral("8002"));
    EXPECT_EQ(Value(form, "toId"), QStringLiteral("8001"));
    EXPECT_EQ(Value(form, "chatId"), QStringLiteral("c7"));
    EXPECT_EQ(Value(form, "msg"), QStringLiteral("6e756c6c0a"));
    EXPECT_EQ(Value(form, "hidden"), QStringLiteral("true"));
}

Im_Message VisitorLine(const QString& chatId, const QString& vid, const QString& text)
{
    // Sets the sender as fromUserId and leaves out a recipient and a time, which the checks here
    // do not look at.
    Im_Message msg;
    msg.SetValueByKey(QStringLiteral("colleagueMessage"), QStringLiteral("0"));
    msg.SetValueByKey(QStringLiteral("type"), QStringLiteral("message"));
    msg.SetValueByKey(QStringLiteral("chatId"), chatId);
    msg.SetValueByKey(QStringLiteral("fromUserId"), vid);
    msg.SetValueByKey(QStringLiteral("msg"), text);
    return msg;
}

// A watched chat's visitor lines wait in the own transcript model for the
// chat to become the agent's; the take-over's history carries those received
// so far, so only the ones after the request are still to come from there.
TEST_F(ChatControlConversion, TakeOverLeavesTheLinesItsHistoryCarriesToTheHistory)
{
    UIWSChatRecordModel* own = UISingleton<UIWSChatRecordModel>::GetInstance();
    // The visitor's id is built from the chat id, c7 giving v-c7, and the take-over calls below
    // have to use that same form. Each line goes into the history before the model sees it.
    const auto receive = [own](const QString& chatId, const QString& text) {
        const Im_Message msg = VisitorLine(chatId, QStringLiteral("v-") + chatId, text);
        // What the framework does with every received message.
        UISingleton<HistoryMessageController>::GetInstance()->StoreReceivedMessage(msg);
        own->ReceiveMessage(msg);
    };
    receive(QStringLiteral("c7"), QStringLiteral("周末能到吗"));
    // A second watched chat as a control: taking over c7 must not touch the line waiting here.
    receive(QStringLiteral("c8"), QStringLiteral("别的对话"));
    ASSERT_EQ(own->PendingMessageCount(QStringLiteral("c7")), 1);

    // Refused without the right: nothing sent, nothing forgotten.
    Grant({QStringLiteral("MonitorVisitorChat")});
    Conversion()->TransferChatToMe(QStringLiteral("v-c7"), QStringLiteral("c7"), QStringLiteral("8002"));
    EXPECT_TRUE(Commands().isEmpty());
    EXPECT_EQ(own->PendingMessageCount(QStringLiteral("c7")), 1);

    Grant(ChatControlTest::AllPermissions());
    Conversion()->TransferChatToMe(QStringLiteral("v-c7"), QStringLiteral("c7"), QStringLiteral("8002"));
    ASSERT_EQ(TvprotoTesting::Commands().size(), 1);
    const QByteArray history = QByteArray::fromHex(Value(FormOf(TvprotoTesting::Commands()[0]), "msg").toLatin1());
    const QJsonArray lines = QJsonDocument::fromJson(history).array();
    ASSERT_EQ(lines.size(), 1) << history.constData();
    EXPECT_EQ(lines[0].toObject().value(QStringLiteral("body")).toString(), QStringLiteral("周末能到吗"));
    // The waiting line was just sent along in the history, so keeping it here as well would show
    // it twice once the chat arrives. Only c7 is emptied; c8 still holds its line.
    EXPECT_EQ(own->PendingMessageCount(QStringLiteral("c7")), 0);
    EXPECT_EQ(own->PendingMessageCount(QStringLiteral("c8")), 1);

    receive(QStringLiteral("c7"), QStringLiteral("还在吗"));
    // One and not two: the line from before the request is gone for good, and only the one
    // received after it waits.
    EXPECT_EQ(own->PendingMessageCount(QStringLiteral("c7")), 1);
    // The model is a singleton that outlives the test, so lines still waiting would be found by
    // later tests.
    own->DropPendingMessages(QStringLiteral("c7"));
    own->DropPendingMessages(QStringLiteral("c8"));
}

TEST_F(ChatControlConversion, BlockingWithoutAndWithEndingTheChat)
{
    AddChat(QStringLiteral("c1"), QStringLiteral("v1"));
    QSignalSpy closed(Bus(), &CommonSignalController::S_ReceiveChatCloseMsg);

    // The last argument decides whether the chat ends too. With 0 only the block is sent, no close
    // is announced and the chat stays in the cache.
    emit Bus()->S_DoShieldVisitor(QStringLiteral("v1"), QStringLiteral("203.0.113.7"), QStringLiteral("0"),
                                  QStringLiteral("2026-12-31"), QStringLiteral("广告"), QStringLiteral("c1"), 0);
    EXPECT_EQ(Commands(), QStringList{"DoShieldVisitor(id=v1, ip=203.0.113.7, type=0, expires=2026-12-31, note=广告)"});
    EXPECT_EQ(closed.count(), 0);
    EXPECT_TRUE(Data()->ConversationService()->CheckChat(QStringLiteral("c1")));

    TvprotoTesting::ClearCommands();
    emit Bus()->S_DoShieldVisitor(QStringLiteral("v1"), QString(), QStringLiteral("1"), QStringLiteral("2026-12-31"),
                                  QString(), QStringLiteral("c1"), 1);
    // With 1 the block goes out first and the close second. Unlike a close from the chat list, no
    // request for the current chats follows.
    EXPECT_EQ(Commands(), QStringList({"DoShieldVisitor(id=v1, ip=, type=1, expires=2026-12-31, note=)",
                                       "DoExecCommChatMessageCmd(chatId=c1, action=1, text=)"}));
    ASSERT_EQ(closed.count(), 1);
    // The end is also announced inside the client, with the same chat, visitor and "close" values
    // that a close from the service carries.
    EXPECT_EQ(closed[0], QList<QVariant>({"c1", "v1", "close"}));
    EXPECT_FALSE(Data()->ConversationService()->CheckChat(QStringLiteral("c1")));
}

TEST_F(ChatControlConversion, QueueAcceptAndSummary)
{
    Conversion()->RandomAcceptWaitVisitor();
    // A null visitor between two real calls must leave no trace: three calls, two commands.
    Conversion()->AcceptQueuedVisitor(nullptr);
    Conversion()->SaveSummary(QStringLiteral("售前/价格"), QStringLiteral("备注"), QStringLiteral("c1"));
    EXPECT_EQ(Commands(), QStringList({"DoExecRandomSendAcceptActionCmd()",
                                       "DoSaveSummary(summary=售前/价格, note=备注, chatId=c1)"}));
}

// Each guarded action, refused with a tip while its key is missing and sent
// once the agent holds it.
struct GuardedAction
{
    // Used as the ending of the test's name, so it may hold only letters, digits and underscores
    // and must be unique in the suite.
    const char* name;
    const char* key;
    // The name of the first command sent. An action may send more, as block does with its close.
    const char* command;
    // Run twice in a test, first refused and then granted, so it must not depend on having
    // succeeded or failed before.
    std::function<void(ConversionController*)> run;
};

// The test library finds this by argument lookup, so it has to stay in the namespace of
// GuardedAction. Without it, a parameter would be printed as raw bytes.
void PrintTo(const GuardedAction& action, std::ostream* os)
{
    *os << action.name;
}

// The base fixture is already a test class, so only the parameter interface is added to it.
class ChatControlPermission : public ControlFixture, public ::testing::WithParamInterface<GuardedAction>
{
};

TEST_P(ChatControlPermission, RefusedWithATipWithoutTheKey)
{
    const GuardedAction& action = GetParam();
    // The chat that the transfer, close and block entries work on. It also shows that a refusal
    // changes nothing, as it must still be cached after the first run.
    AddChat(QStringLiteral("c1"), QStringLiteral("v1"));
    QStringList others = ChatControlTest::AllPermissions();
    others.removeAll(QLatin1String(action.key));
    Grant(others);

    action.run(Conversion());
    EXPECT_TRUE(Commands().isEmpty()) << Commands().join(';').toStdString();
    ASSERT_EQ(Tips().size(), 1);
    EXPECT_TRUE(Tips()[0].startsWith(QStringLiteral("提示|")));
    EXPECT_TRUE(Data()->ConversationService()->CheckChat(QStringLiteral("c1")));

    Grant(ChatControlTest::AllPermissions());
    action.run(Conversion());
    ASSERT_FALSE(TvprotoTesting::Commands().isEmpty());
    // Index 0 is the first command of the granted run, without clearing in between, because the
    // refused run was just shown to have recorded none.
    EXPECT_EQ(TvprotoTesting::Commands()[0].name, QLatin1String(action.command));
    EXPECT_EQ(Tips().size(), 1);
}

// TransferChatToMe is listed under two keys. Each is taken away while the other stays granted,
// which proves that both are needed. The last function names each test after its entry, so a
// failure ends in, for instance, take_over_unwatched.
INSTANTIATE_TEST_SUITE_P(
    Actions, ChatControlPermission,
    ::testing::Values(
        GuardedAction{"accept", "AcceptChat", "DoExecRandomSendAcceptActionCmd",
                      [](ConversionController* c) { c->RandomAcceptWaitVisitor(); }},
        GuardedAction{"transfer", "TransChat", "DoTransChat",
                      [](ConversionController* c) { c->TransferChat("v1", "8002", true, QString()); }},
        GuardedAction{"take_over", "TransChat", "DoTransChat",
                      [](ConversionController* c) { c->TransferChatToMe("v7", "c7", "8002"); }},
        // An agent who may hand chats over but not watch them takes no colleague's chat.
        GuardedAction{"take_over_unwatched", "MonitorVisitorChat", "DoTransChat",
                      [](ConversionController* c) { c->TransferChatToMe("v7", "c7", "8002"); }},
        GuardedAction{"invite", "InviteChat", "DoExecConversationCmd",
                      [](ConversionController* c) { c->InviteChat("st1", "v1"); }},
        GuardedAction{"direct_chat", "InviteChat", "DoExecConversationCmd",
                      [](ConversionController* c) { c->ForceInviteChat("st1", "v1"); }},
        GuardedAction{"send_file", "SendFile", "DoUploadFile",
                      [](ConversionController* c) { c->UploadFile("/tmp/a.pdf", "c1", E_MSG_FILE, E_USER_VISITOR); }},
        GuardedAction{"block", "ShieldVisitor", "DoShieldVisitor",
                      [](ConversionController* c) { c->ShieldVisitor("v1", "", "1", "2026-12-31", "", "c1", 1); }},
        GuardedAction{"close", "KillChat", "DoExecCommChatMessageCmd",
                      [](ConversionController* c) { c->CloseChat("c1", true); }},
        GuardedAction{"monitor", "MonitorVisitorChat", "DoExecSendMonitorChatCmd",
                      [](ConversionController* c) { c->MonitorChat("c7"); }}),
    [](const ::testing::TestParamInfo<GuardedAction>& info) { return std::string(info.param.name); });

} // namespace

namespace {

TEST_F(ChatControlConversion, ARefusalShowsTheCentredTipByDefault)
{
    Grant({});
    // A controller made here and not the fixture's, so the refusal goes the default way and has to
    // be looked for among the real windows.
    ConversionController controller; // with its own default tip
    controller.RandomAcceptWaitVisitor();
    EXPECT_TRUE(Commands().isEmpty());
    UIMessageTip* shown = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // The search covers the descendants of each top-level window but not the window itself, so
        // the tip is found as a child of the window that shows it.
        for (UIMessageTip* tip : window->findChildren<UIMessageTip*>()) {
            if (tip->Content() == QStringLiteral("您没有该操作的权限！"))
                shown = tip;
        }
    }
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->window()->isVisible());
    // The tip's window is a real top-level one and would otherwise stay on screen for the tests
    // that follow.
    shown->window()->close();
}

} // namespace
