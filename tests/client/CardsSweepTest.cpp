// The card models over a shift: a card goes once no view can show it any
// more (a closed chat's, a departed visitor's, a colleague's chat that left
// the monitor), and the card shown is always the one the service last sent
// for that visitor, also when he comes back.

#include "CardsTestSupport.h"

#include "ChatCloseWatch.h"
#include "CommonSignalController.h"
#include "MMonitorChatData.h"
#include "MMonitorVisitorData.h"
#include "UICardDataModel.h"
#include "UIChatTreeModel.h"
#include "UIWSMonitorChatCardDataModel.h"
#include "UIWSMonitorChatTableModel.h"
#include "UIWSMonitorVisitorCardDataModel.h"
#include "UIWSMonitorVisitorTableModel.h"

#include "DbUiConversationService.h"
#include "DbUiPersonalConfigService.h"
#include "DbUiVisitorService.h"
#include "UIVisitorInfo.h"
#include "TvTestTime.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QRandomGenerator>
#include <QSet>

using namespace ChatModels;
using namespace Cards;

namespace {

constexpr int kSteps = 240;
constexpr int kVisitors = 6;

QString StaticIdOf(const QString& vid)
{
    return QStringLiteral("s-") + vid;
}

// The service's side: a card it sends is stored by the data library and
// then told on the bus, as its answers are.
class CardService
{
public:
    void Send(const QString& staticId)
    {
        const QString name = QStringLiteral("名片%1-%2").arg(staticId).arg(++m_sent);
        UICardInfo card;
        card.Id(QStringLiteral("card-") + staticId);
        card.VisitorStaticId(staticId);
        card.Name(name);
        DbUiVisitorService* visitors = DbUiService::GetInstance()->VisitorService();
        UICardInfo stored(card);
        visitors->UpdateVisitorCard(visitors->CreateCardInfo(&stored));
        m_last.insert(staticId, name);
        emit CommonSignalController::GetInstance()->S_GetVisitorInfoResult(staticId, &card);
    }
    // Empty when the service never sent the visitor's card.
    QString LastName(const QString& staticId) const { return m_last.value(staticId); }

private:
    int m_sent = 0;
    QMap<QString, QString> m_last;
};

// The card a model shows for a visitor: what the service last sent, or the
// row's own name when it sent none.
void ExpectShownCard(const MUICardInfoData* card, const CardService& service, const QString& staticId,
                     const QString& rowName, const std::string& where)
{
    ASSERT_TRUE(card) << where;
    EXPECT_EQ(card->GetStaticId(), staticId) << where;
    const QString sent = service.LastName(staticId);
    EXPECT_EQ(card->GetInfoByKey(QStringLiteral("name")), sent.isEmpty() ? rowName : sent) << where;
}

// Every card in gone leaves the model's cache (the sweep comes by itself);
// the cards in kept are still there after it.
void ExpectSwept(const UIBaseCardDataModel& model, const QSet<QString>& gone, const QSet<QString>& kept,
                 const std::string& where)
{
    for (const QString& staticId : gone) {
        ASSERT_TRUE(TvTestTime::WaitFor([&] { return model.GetCachedCard(staticId) == nullptr; },
                                        TvTestTime::Scaled(2000)))
            << where << ": the card of " << staticId.toStdString() << " stayed";
    }
    for (const QString& staticId : kept)
        EXPECT_TRUE(model.GetCachedCard(staticId)) << where << ": the card of " << staticId.toStdString() << " went";
}

// The service's whole list of the chats still going, which is how the store
// learns that a chat, a colleague's too, is over.
void ListRunningChats(const QList<ChatSeed>& running)
{
    QList<UIChatInfo*> chats;
    for (const ChatSeed& seed : running)
        chats.append(MakeChat(seed));
    DbUiService::GetInstance()->ConversationService()->UpdateChatList(chats);
    qDeleteAll(chats);
}

ChatSeed ChatOf(const QString& vid, const QString& chatId, const QString& holder)
{
    ChatSeed seed;
    seed.chatId = chatId;
    seed.vid = vid;
    seed.customerId = holder;
    seed.visitorMsgCount = QStringLiteral("2"); // has spoken: never held back
    return seed;
}

std::string Where(unsigned seed, int step, const QString& what)
{
    return "seed " + std::to_string(seed) + ", step " + std::to_string(step) + " (" + what.toStdString() + ")";
}

// Chats the service opens and ends, each told as the bus tells it.
class CardsSweepFixture : public AgentFixture
{
protected:
    void TearDown() override { ForgetChats(m_chatIds); }

    void OpenChat(const ChatSeed& seed)
    {
        StoreChat(seed);
        m_chatIds.append(seed.chatId);
        QScopedPointer<UIChatInfo> chat(MakeChat(seed));
        CommonSignalController::GetInstance()->S_AddChat(*chat);
    }
    // The service ends the chat: the store drops it and the models hear it.
    void EndChat(const ChatSeed& ended, const QList<ChatSeed>& running)
    {
        ListRunningChats(running);
        CommonSignalController::GetInstance()->S_DelChat(ended.chatId, ended.vid);
    }

    QStringList m_chatIds;
};

// --- the chats' own card model ---------------------------------------------

class CardsSweepChatListTest : public CardsSweepFixture
{
protected:
    void SetUp() override
    {
        CardsSweepFixture::SetUp();
        if (HasFatalFailure())
            return;
        SetOtherSettings({});
        DbUiService::GetInstance()->PersonalConfigService()->SummarizeStatus(ESUMMARIZEONCLOSE(0));
        m_list->Init();
        m_list->SetUserId(kAgent);
        m_model.Init();
    }
    void TearDown() override
    {
        ChatCloseWatch::GetInstance()->Reset();
        CardsSweepFixture::TearDown();
    }

    // An ended chat's close is no longer awaited.
    void End(const ChatSeed& ended, const QList<ChatSeed>& running)
    {
        ChatCloseWatch::GetInstance()->Forget(ended.chatId);
        EndChat(ended, running);
    }
    // The agent's ✕ on the row; a running chat's close goes to the service.
    void Close(const QString& vid, const QString& chatId, bool running)
    {
        CommonSignalController::GetInstance()->S_OnChatItemCloseClicked(vid, chatId);
        if (running)
            ChatCloseWatch::GetInstance()->CloseSent(chatId);
    }
    MUICardInfoData* ShownOnSelect(MChatItemData* item)
    {
        CommonSignalController::GetInstance()->S_OnChatItemSelectChanged(nullptr, item);
        return m_model.GetCachedCard(m_model.GetCurrentStaticId());
    }

    UIChatTreeModel* m_list = UIChatTreeModel::GetInstance();
    // The sweep follows a row's leaving on the next turn.
    UICardDataModel m_model{0};
};

TEST_F(CardsSweepChatListTest, AClosedChatsCardGoesAndAListedChatShowsTheServicesLastCard)
{
    const unsigned seed = TestSupport::RandomSeed();
    QRandomGenerator random(seed);
    CardService service;
    QMap<QString, ChatSeed> running; // by vid, own or a colleague's
    int chats = 0;
    for (int step = 0; step < kSteps; ++step) {
        const QString vid = QStringLiteral("lv%1").arg(random.bounded(kVisitors));
        const QString staticId = StaticIdOf(vid);
        MChatItemData* item = m_list->GetChatItemByUserId(vid);
        QString what;
        switch (random.bounded(5)) {
        case 0: // a chat opens, the agent's own or a colleague's; the service sends the card
            if (running.contains(vid))
                continue;
            running.insert(vid, ChatOf(vid, QStringLiteral("c%1-%2").arg(vid).arg(chats++),
                                       random.bounded(3) == 0 ? QStringLiteral("agent2") : kAgent));
            OpenChat(running.value(vid));
            service.Send(staticId);
            what = QStringLiteral("open ") + running.value(vid).chatId;
            break;
        case 1: { // the service ends it
            if (!running.contains(vid))
                continue;
            const ChatSeed ended = running.take(vid);
            what = QStringLiteral("end ") + ended.chatId;
            End(ended, running.values());
            break;
        }
        case 2: // the agent closes the row, ended or still running
            if (!item)
                continue;
            what = QStringLiteral("close ") + item->GetChatId();
            Close(vid, item->GetChatId(), running.value(vid).chatId == item->GetChatId());
            break;
        case 3: // the service sends the card again
            if (!running.contains(vid))
                continue;
            service.Send(staticId);
            what = QStringLiteral("card again ") + vid;
            break;
        default: // the agent picks the row and leaves it
            if (!item)
                continue;
            what = QStringLiteral("pick ") + vid;
            ExpectShownCard(ShownOnSelect(item), service, staticId, item->GetName(), Where(seed, step, what));
            CommonSignalController::GetInstance()->S_OnChatItemSelectChanged(item, nullptr);
            break;
        }
        QSet<QString> listed;
        QSet<QString> gone;
        for (int n = 0; n < kVisitors; ++n) {
            const QString v = QStringLiteral("lv%1").arg(n);
            if (m_list->GetChatItemByUserId(v))
                listed.insert(StaticIdOf(v));
            else if (!running.contains(v))
                gone.insert(StaticIdOf(v));
        }
        ExpectSwept(m_model, gone, listed, Where(seed, step, what));
        if (HasFailure())
            return;
        for (const QString& kept : listed) {
            MChatItemData* row = m_list->GetChatItemByUserId(kept.mid(2));
            ExpectShownCard(ShownOnSelect(row), service, kept, row->GetName(), Where(seed, step, what));
            CommonSignalController::GetInstance()->S_OnChatItemSelectChanged(row, nullptr);
        }
        if (HasFailure())
            return;
    }
}

// --- the monitor's card models ----------------------------------------------

class CardsSweepMonitorTest : public CardsSweepFixture
{
protected:
    void SetUp() override
    {
        CardsSweepFixture::SetUp();
        if (HasFatalFailure())
            return;
        m_chats->SetUserId(kAgent);
        m_chats->Init();
        m_visitors->Init();
        m_chatCards.Init();
        m_visitorCards.Init();
    }
    void Arrive(const QString& vid)
    {
        UIVisitorInfo visitor;
        visitor.Vid(vid);
        visitor.StaticId(StaticIdOf(vid));
        CommonSignalController::GetInstance()->S_AddVisitor(visitor);
    }
    template <class Row>
    static Row* RowOf(const QList<Row*>& rows, const QString& vid)
    {
        for (Row* row : rows) {
            if (row->GetStaticId() == StaticIdOf(vid))
                return row;
        }
        return nullptr;
    }
    // A click on the row; the card comes deferred.
    template <class Row, class Click>
    const MUICardInfoData* ShownOnClick(const UIBaseCardDataModel& model, Row* row, Click click)
    {
        const QString staticId = row->GetStaticId();
        emit (CommonSignalController::GetInstance()->*click)(row);
        EXPECT_EQ(model.GetCurrentStaticId(), staticId);
        return model.GetCachedCard(staticId);
    }

    UIWSMonitorChatTableModel* m_chats = UIWSMonitorChatTableModel::GetInstance();
    UIWSMonitorVisitorTableModel* m_visitors = UIWSMonitorVisitorTableModel::GetInstance();
    // The sweep follows a row's leaving on the next turn.
    UIWSMonitorChatCardDataModel m_chatCards{0};
    UIWSMonitorVisitorCardDataModel m_visitorCards{0};
};

TEST_F(CardsSweepMonitorTest, ACardGoesWithItsLastRowAndAListedRowShowsTheServicesLastCard)
{
    const unsigned seed = TestSupport::RandomSeed();
    QRandomGenerator random(seed);
    CardService service;
    QSet<QString> present;          // visitors on the site
    QMap<QString, ChatSeed> running; // by vid
    // Cards each model got while the visitor's row was listed there.
    QSet<QString> chatCardsHeld;
    QSet<QString> visitorCardsHeld;
    int chats = 0;
    for (int step = 0; step < kSteps; ++step) {
        const QString vid = QStringLiteral("mv%1").arg(random.bounded(kVisitors));
        const QString staticId = StaticIdOf(vid);
        QString what;
        switch (random.bounded(6)) {
        case 0: // he comes (again)
            if (present.contains(vid))
                continue;
            present.insert(vid);
            Arrive(vid);
            what = QStringLiteral("arrive ") + vid;
            break;
        case 1: // he opens a chat with a colleague or the agent; the service sends the card
            if (!present.contains(vid) || running.contains(vid))
                continue;
            running.insert(vid, ChatOf(vid, QStringLiteral("c%1-%2").arg(vid).arg(chats++),
                                       random.bounded(3) == 0 ? kAgent : QStringLiteral("agent2")));
            OpenChat(running.value(vid));
            service.Send(staticId);
            if (RowOf(m_chats->GetRows(), vid))
                chatCardsHeld.insert(staticId);
            if (RowOf(m_visitors->GetRows(), vid))
                visitorCardsHeld.insert(staticId);
            what = QStringLiteral("open ") + running.value(vid).chatId;
            break;
        case 2: { // the chat ends
            if (!running.contains(vid))
                continue;
            const ChatSeed ended = running.take(vid);
            what = QStringLiteral("end ") + ended.chatId;
            EndChat(ended, running.values());
            break;
        }
        case 3: // he leaves (his chat ends first)
            if (!present.contains(vid))
                continue;
            if (running.contains(vid)) {
                const ChatSeed ended = running.take(vid);
                EndChat(ended, running.values());
            }
            present.remove(vid);
            CommonSignalController::GetInstance()->S_DelVisitor(vid);
            what = QStringLiteral("leave ") + vid;
            break;
        case 4: // the supervisor clicks the visitor's row
            if (MMonitorVisitorData* row = RowOf(m_visitors->GetRows(), vid)) {
                what = QStringLiteral("click visitor ") + vid;
                ExpectShownCard(ShownOnClick(m_visitorCards, row, &CommonSignalController::S_OnClickMonitorVisitorItem),
                                service, staticId, row->GetName(), Where(seed, step, what));
                emit CommonSignalController::GetInstance()->S_OnClickMonitorVisitorItem(nullptr);
                visitorCardsHeld.insert(staticId);
                break;
            }
            continue;
        default: // the supervisor clicks the chat's row
            if (MMonitorChatData* row = RowOf(m_chats->GetRows(), vid)) {
                what = QStringLiteral("click chat ") + vid;
                ExpectShownCard(ShownOnClick(m_chatCards, row, &CommonSignalController::S_OnClickMonitorChatItem),
                                service, staticId, row->GetName(), Where(seed, step, what));
                emit CommonSignalController::GetInstance()->S_OnClickMonitorChatItem(nullptr);
                chatCardsHeld.insert(staticId);
                break;
            }
            continue;
        }
        QSet<QString> chatListed, chatGone, visitorListed, visitorGone;
        for (int n = 0; n < kVisitors; ++n) {
            const QString v = QStringLiteral("mv%1").arg(n);
            (RowOf(m_chats->GetRows(), v) ? chatListed : chatGone).insert(StaticIdOf(v));
            (RowOf(m_visitors->GetRows(), v) ? visitorListed : visitorGone).insert(StaticIdOf(v));
        }
        chatCardsHeld &= chatListed;
        visitorCardsHeld &= visitorListed;
        ExpectSwept(m_chatCards, chatGone, chatCardsHeld, Where(seed, step, what) + ", chat monitor");
        ExpectSwept(m_visitorCards, visitorGone, visitorCardsHeld, Where(seed, step, what) + ", visitor monitor");
        if (HasFailure())
            return;
    }
}

} // namespace
