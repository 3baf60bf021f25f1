// The contact tree model: its fixed groups, departments with their counts,
// the queue, monitored chats and website visitors, and the deferred road on
// which additions travel while removals go at once.

#include "ClientSingletons.h"
#include "ChatListsFixture.h"

#include "CommonSignalController.h"
#include "MContactItemData.h"
#include "UIContactTreeModel.h"
#include "UIContactTreePanel.h"

#include "DbUiColleagueService.h"
#include "DbUiVisitorService.h"
#include "DbUiWaitVisitorService.h"
#include "UICardInfo.h"
#include "UIContactGroupInfo.h"
#include "UIContactInfo.h"
#include "UIVisitorInfo.h"
#include "UIWaitVisitorInfo.h"

#include <QMap>
#include <QPointer>

#include <gtest/gtest.h>

#include <random>
#include <string>

using namespace ChatLists;

namespace {

// Shared set-up for the contact tree tests. Each test gets its own model with an observer
// attached, feeds it through bus signals or the stores behind DbUiService, and then compares what
// the observer heard with what the model has filed. Additions and updates have to be settled
// before they are read; removals can be read straight after the signal.
class ChatListsContactTree : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here ends SetUp at once, and GoogleTest then skips the test body, so no
        // test runs without a valid home.
        ASSERT_TRUE(m_home.IsValid());
        ResetData();
        m_model.Init();
        m_model.SetUserId(ChatModels::kAgent);
        // Attached last, so anything Init or SetUserId announces directly is not among what the
        // tests count.
        m_model.Attach(&m_observer);
    }
    // Members are destroyed in reverse order of declaration, so m_observer goes before m_model.
    // Detaching here keeps the model from holding a pointer to an observer that is already gone.
    void TearDown() override { m_model.Detach(&m_observer); }

    // Call this between a signal and any check on additions or updates. A check that something was
    // not announced needs it too, since the news could still be waiting on the deferred road.
    void Settle() { SettleDeferred(m_model, m_observer); }

    // Writes only to the colleague store and sends no signal, so the tests emit
    // S_ShowColleagueList afterwards to bring the colleagues into the tree. The struct is a local,
    // so its address is good only during the call.
    static void AddColleague(const QString& id, const QString& dept, EPRESENCESTATUS status)
    {
        UIContactInfo colleague;
        colleague.UserId(id);
        colleague.DepartmentId(dept);
        colleague.Status(status);
        DbUiService::GetInstance()->ColleagueService()->AddColleagueMember(&colleague);
    }
    static void AddDepartment(const QString& id)
    {
        UIContactGroupInfo group;
        group.DepartmentId(id);
        group.DepartmentName(QStringLiteral("部门") + id);
        DbUiService::GetInstance()->ColleagueService()->AddColleagueGroup(&group);
    }
    // The user id and the view vid are the same text, so a test can remove an entry by vid and
    // look its node up under the same key.
    static UIWaitVisitorInfo Waiting(const QString& id)
    {
        UIWaitVisitorInfo entry;
        entry.UserId(id);
        entry.ViewVid(id);
        return entry;
    }
    // The static id differs from the vid on purpose: "v1" gets "s-v1". Tests look nodes up by vid,
    // so a node filed under the static id would not be found.
    static UIVisitorInfo Visitor(const QString& vid)
    {
        UIVisitorInfo visitor;
        visitor.Vid(vid);
        visitor.StaticId(QStringLiteral("s-") + vid);
        return visitor;
    }

    TestSupport::ScopedHome m_home;
    UIContactTreeModel m_model;
    NodeObserver m_observer;
};

TEST_F(ChatListsContactTree, InitTreeSendsTheSixGroupsInOrderThenExpandAll)
{
    m_model.InitTree();
    Settle();
    const QList<HeardNode> heard = m_observer.Objects();
    // Six groups and the closing EXPANDALL. This must be fatal, because the checks below index up
    // to heard[6] without testing the size again.
    ASSERT_EQ(heard.size(), 7);
    const QList<QStringList> expected = {
        {"ADD_E_UI_MODEL_QUEUE", "1", "排队访客"},
        {"ADD_E_UI_MODEL_MONITOR_CHAT", "3", "监控对话"},
        {"ADD_E_UI_MODEL_COLLEAGUE", "6", "我的同事"},
        {"ADD_E_UI_MODEL_MONITOR_VISITOR", "9", "网站访客"},
        {"ADD_E_UI_MODEL_MONITOR_VISITOR_ONLINE", "10", "访问中"},
        {"ADD_E_UI_MODEL_MONITOR_VISITOR_OFFLINE", "11", "已离开"},
    };
    for (int i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(heard[i].type, expected[i][0]);
        EXPECT_EQ(heard[i].key, expected[i][1]);
        // A fixed group's key is its node type written as a number, so one column of the table
        // serves both checks: "10" is the key and 10 the type.
        EXPECT_EQ(heard[i].nodeType, expected[i][1].toInt());
        EXPECT_EQ(heard[i].name, expected[i][2]);
    }
    EXPECT_EQ(heard[6].type, QStringLiteral("EXPANDALL"));
    EXPECT_FALSE(heard[6].hadObject);
}

TEST_F(ChatListsContactTree, DepartmentCountsFollowLoadingAndPresenceAndNeverFallBelowZero)
{
    AddDepartment(QStringLiteral("d1"));
    AddColleague(QStringLiteral("c1"), QStringLiteral("d1"), E_PRESENCE_ONLINE);
    AddColleague(QStringLiteral("c2"), QStringLiteral("d1"), E_PRESENCE_OFFLINE);
    AddColleague(QStringLiteral("c3"), QStringLiteral("d1"), E_PRESENCE_BUSY);
    emit Bus()->S_ShowColleagueList();
    Settle();
    EXPECT_EQ(m_observer.OfType("ADD_E_UI_MODEL_COLLEAGUE_GROUP").size(), 1);
    EXPECT_EQ(m_observer.OfType("ADD_E_UI_MODEL_COLLEAGUE_GROUP_CUSTOMER").size(), 3);
    // Three colleagues are loaded but one count update is expected, sent for the whole department.
    // Online and busy count as online and offline does not, so c1 and c3 give 2 of 3. The check is
    // fatal because first() needs a non-empty list.
    ASSERT_EQ(m_observer.OfType("UPDATE_E_UI_MODEL_COLLEAGUE_GROUP").size(), 1);
    HeardNode group = m_observer.OfType("UPDATE_E_UI_MODEL_COLLEAGUE_GROUP").first();
    EXPECT_EQ(group.Val("allcount"), QStringLiteral("3"));
    EXPECT_EQ(group.Val("online"), QStringLiteral("2"));
    EXPECT_EQ(group.Val("UICONTACTTREEMODEL_CMD"), QStringLiteral("onlinecount"));

    struct Change
    {
        const char* who;
        EPRESENCESTATUS from;
        EPRESENCESTATUS to;
        const char* online; // the department's count afterwards; null: not updated
    };
    // The rows build on each other, starting from 2 online (c1 and c3). c2 coming online gives 3;
    // c3 going from busy to leave still counts, so no update; then c1, c2 and c3 going offline
    // give 2, 1 and 0. Inserting or reordering a row shifts the counts expected after it.
    const Change changes[] = {
        {"c2", E_PRESENCE_OFFLINE, E_PRESENCE_ONLINE, "3"},
        {"c3", E_PRESENCE_BUSY, E_PRESENCE_LEAVE, nullptr},
        {"c1", E_PRESENCE_ONLINE, E_PRESENCE_OFFLINE, "2"},
        {"c2", E_PRESENCE_ONLINE, E_PRESENCE_OFFLINE, "1"},
        {"c3", E_PRESENCE_LEAVE, E_PRESENCE_OFFLINE, "0"},
        {"c3", E_PRESENCE_BUSY, E_PRESENCE_OFFLINE, nullptr}, // repeated news: held at 0
        // Old states that are not what the department counted: the count
        // follows the colleagues as they are, and ends where they stand.
        {"c1", E_PRESENCE_NONE, E_PRESENCE_ONLINE, "1"},
        {"c1", E_PRESENCE_OFFLINE, E_PRESENCE_BUSY, nullptr},
        {"c2", E_PRESENCE_BUSY, E_PRESENCE_LEAVE, "2"},
        {"c2", E_PRESENCE_OFFLINE, E_PRESENCE_ONLINE, nullptr},
        {"c3", E_PRESENCE_OFFLINE, E_PRESENCE_OFFLINE, nullptr},
        {"c1", E_PRESENCE_LEAVE, E_PRESENCE_OFFLINE, "1"},
        {"c1", E_PRESENCE_ONLINE, E_PRESENCE_OFFLINE, nullptr},
    };
    for (const Change& change : changes) {
        m_observer.Clear();
        // The signal takes the new state before the old one, the reverse of the order in the
        // table.
        emit Bus()->S_CustomerPresenceChanged(QLatin1String(change.who), change.to, change.from);
        Settle();
        const QList<HeardNode> colleague = m_observer.OfType("UPDATE_E_UI_MODEL_COLLEAGUE_GROUP_CUSTOMER");
        // The colleague's own node is updated for every piece of news, even when the department's
        // count stays put or the two states are equal. Only the department update depends on a
        // change of the count.
        ASSERT_EQ(colleague.size(), 1) << change.who;
        EXPECT_EQ(colleague[0].Val("oldState"), QString::number(change.from));
        EXPECT_EQ(colleague[0].Val("newState"), QString::number(change.to));
        EXPECT_EQ(colleague[0].Val("UICONTACTTREEMODEL_CMD"), QStringLiteral("ColleagueStateChange"));
        const QList<HeardNode> dept = m_observer.OfType("UPDATE_E_UI_MODEL_COLLEAGUE_GROUP");
        if (!change.online) {
            EXPECT_TRUE(dept.isEmpty()) << change.who;
            continue;
        }
        ASSERT_EQ(dept.size(), 1) << change.who;
        EXPECT_EQ(dept[0].Val("online"), QLatin1String(change.online));
    }
}

// Presence news with old states drawn at random, true or not: after each the
// department shows as many online as its colleagues' latest states say.
TEST_F(ChatListsContactTree, ADepartmentsCountStaysWithItsColleaguesWhateverOldStatesTheNewsGives)
{
    // The seed is printed with each failure, so a failing sequence can be run again.
    const unsigned seed = TestSupport::RandomSeed();
    std::mt19937 random(seed);
    const EPRESENCESTATUS states[] = {E_PRESENCE_NONE, E_PRESENCE_ONLINE, E_PRESENCE_BUSY, E_PRESENCE_LEAVE,
                                      E_PRESENCE_OFFLINE};
    const auto draw = [&] { return states[random() % 5]; };
    AddDepartment(QStringLiteral("d1"));
    QMap<QString, EPRESENCESTATUS> now;
    for (int i = 0; i < 5; ++i) {
        const QString id = QStringLiteral("c%1").arg(i);
        now[id] = random() % 2 ? E_PRESENCE_ONLINE : E_PRESENCE_OFFLINE;
        AddColleague(id, QStringLiteral("d1"), now[id]);
    }
    emit Bus()->S_ShowColleagueList();
    Settle();
    // Mirrors the counting rule independently of the model: online, busy and leave count, none and
    // offline do not. qAsConst keeps the range loop from detaching the shared map.
    const auto expected = [&] {
        int online = 0;
        for (EPRESENCESTATUS state : qAsConst(now))
            online += state == E_PRESENCE_ONLINE || state == E_PRESENCE_BUSY || state == E_PRESENCE_LEAVE;
        return QString::number(online);
    };
    // last() needs at least one update, so loading must announce a count even when the draw left
    // all five colleagues offline.
    QString shown = m_observer.OfType("UPDATE_E_UI_MODEL_COLLEAGUE_GROUP").last().Val("online");
    ASSERT_EQ(shown, expected()) << "seed " << seed;
    for (int step = 0; step < 200; ++step) {
        const QString who = QStringLiteral("c%1").arg(random() % 5);
        const EPRESENCESTATUS to = draw();
        // About half of the news carries the true old state; the rest draws one that may be wrong.
        // A model that adds and subtracts by the old state alone would drift away from the
        // expected count.
        const EPRESENCESTATUS from = random() % 2 ? now[who] : draw();
        // Skipped before the map is changed. Recording a state that is never sent would make the
        // expected count differ from what the model was told.
        if (from == to)
            continue;
        now[who] = to;
        m_observer.Clear();
        emit Bus()->S_CustomerPresenceChanged(who, to, from);
        Settle();
        const QList<HeardNode> dept = m_observer.OfType("UPDATE_E_UI_MODEL_COLLEAGUE_GROUP");
        // No department update means the count did not change, so the last announced number is
        // carried on and still has to match.
        if (!dept.isEmpty())
            shown = dept.last().Val("online");
        ASSERT_EQ(shown, expected()) << "seed " << seed << " step " << step << " " << who.toStdString() << " "
                                     << from << " -> " << to;
    }
}

TEST_F(ChatListsContactTree, QueueEntriesAreShownOnce)
{
    UIWaitVisitorInfo q1 = Waiting(QStringLiteral("q1"));
    emit Bus()->S_AddWaitQueueInfo(&q1);
    emit Bus()->S_AddWaitQueueInfo(&q1);
    Settle();
    EXPECT_EQ(m_observer.OfType("ADD_E_UI_MODEL_QUEUE_VISITOR").size(), 1);

    // Left the queue and came back: shown again.
    emit Bus()->S_RemoveWaitQueueInfoByVid(QStringLiteral("q1"));
    // Read without settling, because a removal reaches the observer during the emit.
    EXPECT_EQ(m_observer.ValuesOf("REMOVE_E_UI_MODEL_QUEUE_VISITOR"), QStringList{"q1"});
    emit Bus()->S_AddWaitQueueInfo(&q1);
    Settle();
    // The observer has not been cleared since the start, so 2 is the first addition plus the one
    // after the return.
    EXPECT_EQ(m_observer.OfType("ADD_E_UI_MODEL_QUEUE_VISITOR").size(), 2);

    // The whole queue arrives: only those not yet shown are added.
    DbUiWaitVisitorService* queue = DbUiService::GetInstance()->WaitVisitorInfoService();
    for (const char* id : {"q1", "q2", "q3"})
        queue->AddQueueVisitor(new UIWaitVisitorInfo(Waiting(QLatin1String(id)))); // the store keeps it
    // Drops the two earlier additions of q1. What is heard from here on comes from the whole-queue
    // signal alone, which must leave out q1 because its node is still filed.
    m_observer.Clear();
    emit Bus()->S_GetWaitQueueEnd();
    Settle();
    EXPECT_EQ(m_observer.KeysOf("ADD_E_UI_MODEL_QUEUE_VISITOR"), (QStringList{"q2", "q3"}));
    EXPECT_TRUE(m_model.HasContactItem(QStringLiteral("q3"), E_UI_MODEL_QUEUE_VISITOR));
}

TEST_F(ChatListsContactTree, WebsiteVisitorsMoveBetweenTheGroupsOnStatusChanges)
{
    DbUiService::GetInstance()->VisitorService()->AddVisitorInfo(Visitor(QStringLiteral("v1")));
    emit Bus()->S_AddVisitor(Visitor(QStringLiteral("v1")));
    Settle();
    ASSERT_TRUE(m_model.HasContactItem(QStringLiteral("v1"), E_UI_MODEL_MONITOR_VISITOR_ONLINE_VISITOR));

    struct Step
    {
        EVISITORSTATUS from;
        EVISITORSTATUS to;
        QStringList heard; // in the order the panel hears them
        bool online;
        bool left;
    };
    // Each step starts from where the one before left v1. The first two move it out and back. The
    // third names the same status twice and the fourth goes to OTHER5; neither moves the row, so
    // v1 stays online with nothing heard.
    const QList<Step> steps = {
        {E_VISITOR_STATUS_CHAT, E_VISITOR_STATUS_OTHER4,
         {"REMOVE_E_UI_MODEL_MONITOR_VISITOR_ONLINE_VISITOR", "ADD_E_UI_MODEL_MONITOR_VISITOR_OFFLINE_VISITOR"},
         false, true},
        {E_VISITOR_STATUS_OTHER4, E_VISITOR_STATUS_BROWSE,
         {"REMOVE_E_UI_MODEL_MONITOR_VISITOR_OFFLINE_VISITOR", "ADD_E_UI_MODEL_MONITOR_VISITOR_ONLINE_VISITOR"},
         true, false},
        {E_VISITOR_STATUS_OTHER4, E_VISITOR_STATUS_OTHER4, {}, true, false},
        {E_VISITOR_STATUS_CHAT, E_VISITOR_STATUS_OTHER5, {}, true, false},
    };
    for (const Step& step : steps) {
        m_observer.Clear();
        emit Bus()->S_SetVisitorStatus(QStringLiteral("v1"), step.to, step.from);
        Settle();
        // Compares the order as well as the content: the removal goes out at once and the addition
        // follows on the deferred road, so the old row is gone before the new one appears.
        EXPECT_EQ(m_observer.Types(), step.heard) << step.from << "->" << step.to;
        EXPECT_EQ(m_model.HasContactItem(QStringLiteral("v1"), E_UI_MODEL_MONITOR_VISITOR_ONLINE_VISITOR), step.online);
        EXPECT_EQ(m_model.HasContactItem(QStringLiteral("v1"), E_UI_MODEL_MONITOR_VISITOR_OFFLINE_VISITOR), step.left);
    }

    // On site, a status within the site updates the row.
    m_observer.Clear();
    emit Bus()->S_SetVisitorStatus(QStringLiteral("v1"), E_VISITOR_STATUS_CHAT, E_VISITOR_STATUS_BROWSE);
    Settle();
    ASSERT_EQ(m_observer.OfType("UPDATE_E_UI_MODEL_MONITOR_VISITOR_ONLINE_VISITOR").size(), 1);
    EXPECT_EQ(m_observer.OfType("UPDATE_E_UI_MODEL_MONITOR_VISITOR_ONLINE_VISITOR")[0].Val("NEWEVISITORSTATUS"),
              QStringLiteral("2"));
}

// An addition still on its deferred way when the removal goes out at once
// must not leave a row behind.
TEST_F(ChatListsContactTree, ARemovalThatOvertakesItsAdditionLeavesNoRow)
{
    UIContactTreePanel panel;
    // Attached before InitTree so that the panel receives the fixed groups, under which the later
    // rows are placed.
    m_model.Attach(&panel);
    m_model.InitTree();
    Settle();
    // Shows that the panel really builds rows. Without it, the null results below could also come
    // from a panel that received nothing.
    ASSERT_NE(panel.FindContactTreeItem(QStringLiteral("1"), E_UI_MODEL_QUEUE), nullptr);

    UIWaitVisitorInfo gone = Waiting(QStringLiteral("q-gone"));
    UIWaitVisitorInfo stays = Waiting(QStringLiteral("q-stays"));
    emit Bus()->S_AddWaitQueueInfo(&gone);
    emit Bus()->S_AddWaitQueueInfo(&stays);
    // No Settle comes between the additions and this removal, so the addition of q-gone is still
    // under way when the removal reaches the panel. The website visitor below takes the same
    // course.
    emit Bus()->S_RemoveWaitQueueInfoByVid(QStringLiteral("q-gone"));
    emit Bus()->S_AddVisitor(Visitor(QStringLiteral("w-gone")));
    emit Bus()->S_DelVisitor(QStringLiteral("w-gone"));
    Settle();
    m_model.Detach(&panel);

    EXPECT_EQ(panel.FindContactTreeItem(QStringLiteral("q-gone"), E_UI_MODEL_QUEUE_VISITOR), nullptr);
    EXPECT_EQ(panel.FindContactTreeItem(QStringLiteral("w-gone"), E_UI_MODEL_MONITOR_VISITOR_ONLINE_VISITOR),
              nullptr);
    EXPECT_NE(panel.FindContactTreeItem(QStringLiteral("q-stays"), E_UI_MODEL_QUEUE_VISITOR), nullptr);
    // The overtaken addition is never announced, rather than being announced and then taken back.
    // q-stays, sent in the same batch, shows that the deferred road still delivers the rest.
    EXPECT_TRUE(m_observer.KeysOf("ADD_E_UI_MODEL_QUEUE_VISITOR") == QStringList{"q-stays"});
}

// Visitors and queue entries come and go in a random order, with and
// without the deferred road settling between: every node the tree lets go is
// freed once the event loop comes by, and the panel shows exactly the nodes
// still filed.
TEST_F(ChatListsContactTree, NodesThatLeaveTheTreeAreFreed)
{
    UIContactTreePanel panel;
    m_model.Attach(&panel);
    m_model.InitTree();
    Settle();
    const unsigned seed = TestSupport::RandomSeed();
    std::mt19937 random(seed);
    // A node observed while it was filed. The QPointer turns null when the object is destroyed, so
    // the test can tell that a node was freed without touching its memory.
    struct Seen
    {
        QString key;
        int type;
        QPointer<MContactItemData> node;
    };
    QList<Seen> seen;
    // Looks the node up right after the signal, before any settling, because the model files a
    // node at once and defers only its announcement. The same node may be noted several times, and
    // an id that leaves and returns may be noted with different nodes.
    auto note = [&](const QString& key, int type) {
        if (MContactItemData* node = m_model.FindContactItem(key, type))
            seen.append({key, type, node});
    };
    DbUiVisitorService* visitors = DbUiService::GetInstance()->VisitorService();
    // The entries stay alive until the last Settle has run and the panel is detached, so no
    // deferred step meets a pointer that has been deleted.
    QList<UIWaitVisitorInfo*> entries; // the bus hands pointers on
    for (int step = 0; step < 400; ++step) {
        // 400 steps over 40 ids touch each id about ten times on average, so ids are often added
        // twice, removed while absent, or brought back.
        const QString id = QStringLiteral("x%1").arg(random() % 40);
        switch (random() % 5) {
        case 0:
            visitors->AddVisitorInfo(Visitor(id));
            emit Bus()->S_AddVisitor(Visitor(id));
            note(id, E_UI_MODEL_MONITOR_VISITOR_ONLINE_VISITOR);
            break;
        case 1:
            emit Bus()->S_DelVisitor(id);
            break;
        case 2:
            emit Bus()->S_SetVisitorStatus(id, E_VISITOR_STATUS_OTHER4, E_VISITOR_STATUS_BROWSE);
            note(id, E_UI_MODEL_MONITOR_VISITOR_OFFLINE_VISITOR);
            break;
        case 3:
            entries.append(new UIWaitVisitorInfo(Waiting(id)));
            emit Bus()->S_AddWaitQueueInfo(entries.last());
            note(id, E_UI_MODEL_QUEUE_VISITOR);
            break;
        default:
            emit Bus()->S_RemoveWaitQueueInfoByVid(id);
            break;
        }
        // Settling on about one step in ten leaves additions pending across several steps, which
        // gives removals the chance to overtake them.
        if (random() % 10 == 0)
            Settle();
    }
    Settle();
    // Runs after Settle so that nodes released by the last deliveries are deleted too. Checking
    // before this would find nodes that are let go but not yet destroyed.
    TestSupport::RunDeferredDeletes();
    m_model.Detach(&panel);
    qDeleteAll(entries);

    ASSERT_FALSE(seen.isEmpty());
    int freed = 0;
    for (const Seen& s : seen) {
        // The null test is needed: for a freed node whose key is no longer filed both pointers are
        // null and compare equal, which would wrongly count as filed. If the id came back with a
        // new node, the pointers differ and the old one must be gone.
        const bool filed = m_model.FindContactItem(s.key, s.type) == s.node.data() && !s.node.isNull();
        const std::string what = s.key.toStdString() + " type " + std::to_string(s.type) + " seed " + std::to_string(seed);
        EXPECT_EQ(s.node.isNull(), !filed) << what;
        EXPECT_EQ(panel.FindContactTreeItem(s.key, s.type) != nullptr, m_model.HasContactItem(s.key, s.type)) << what;
        freed += s.node.isNull() ? 1 : 0;
    }
    // Guards against an empty proof, since a run in which no node left the tree would pass the
    // loop without testing any release.
    EXPECT_GT(freed, 0) << "seed " << seed;
}

TEST_F(ChatListsContactTree, MonitoredChatsCountTheirVisitorsWithoutGoingBelowZero)
{
    ChatModels::SetOtherSettings({{QStringLiteral("noShowVisitor"), QStringLiteral("1")}});
    ChatModels::ChatSeed seed;
    seed.chatId = QStringLiteral("c1");
    seed.vid = QStringLiteral("v1");
    seed.customerId = QStringLiteral("colleague1");
    QScopedPointer<UIChatInfo> chat(ChatModels::MakeChat(seed));
    emit Bus()->S_AddChat(*chat);
    Settle();
    // The order matters: the colleague's node comes first, then the visitor below it, then the
    // colleague's new count of 1.
    EXPECT_EQ(m_observer.Types(), (QStringList{"ADD_E_UI_MODEL_MONITOR_CHAT_COLLEAGUE",
                                               "ADD_E_UI_MODEL_MONITOR_CHAT_COLLEAGUE_VISITOR",
                                               "UPDATE_E_UI_MODEL_MONITOR_CHAT_COLLEAGUE"}));
    EXPECT_EQ(m_observer.Objects()[0].name, QStringLiteral("colleague1 name"));
    EXPECT_EQ(m_observer.Objects()[2].Val("chatcount"), QStringLiteral("1"));
    EXPECT_EQ(m_model.GetChildItems(QStringLiteral("colleague1")).size(), 1);
    EXPECT_TRUE(m_model.GetChildItems(QStringLiteral("nobody")).isEmpty());

    // A deletion of another chat of that visitor leaves the node alone.
    m_observer.Clear();
    // Same visitor but another chat id, so the node must be matched by chat as well. The observer
    // is not cleared before the close below, so a late count update caused by this signal would
    // break the check there for exactly one.
    emit Bus()->S_DelChat(QStringLiteral("c-other"), QStringLiteral("v1"));
    EXPECT_TRUE(m_observer.heard.isEmpty());

    emit Bus()->S_ReceiveChatCloseMsg(QStringLiteral("c1"), QStringLiteral("v1"), QStringLiteral("1"));
    Settle();
    EXPECT_EQ(m_observer.ValuesOf("REMOVE_E_UI_MODEL_MONITOR_CHAT_COLLEAGUE_VISITOR"), QStringList{"v1"});
    ASSERT_EQ(m_observer.OfType("UPDATE_E_UI_MODEL_MONITOR_CHAT_COLLEAGUE").size(), 1);
    EXPECT_EQ(m_observer.OfType("UPDATE_E_UI_MODEL_MONITOR_CHAT_COLLEAGUE")[0].Val("chatcount"), QStringLiteral("0"));
    EXPECT_TRUE(m_model.GetChildItems(QStringLiteral("colleague1")).isEmpty());

    m_observer.Clear();
    // The chat is already gone, so closing it again must send no count update and leave the count
    // at 0 instead of taking it to -1.
    emit Bus()->S_ReceiveChatCloseMsg(QStringLiteral("c1"), QStringLiteral("v1"), QStringLiteral("1"));
    Settle();
    EXPECT_TRUE(m_observer.OfType("UPDATE_E_UI_MODEL_MONITOR_CHAT_COLLEAGUE").isEmpty());
    // The colleague's node stays filed after the last visitor has left; the lookup is dereferenced
    // and relies on that.
    EXPECT_EQ(m_model.FindContactItem(QStringLiteral("colleague1"), E_UI_MODEL_MONITOR_CHAT_COLLEAGUE)
                  ->GetValueByKey(QStringLiteral("chatcount")),
              QStringLiteral("0"));
}

// Menu actions and double clicks that stand for an action needing a right
// change nothing in the tree without it (the controller shows the tip).
TEST_F(ChatListsContactTree, InvitationsAndAcceptingNeedTheirRights)
{
    DbUiVisitorService* visitors = DbUiService::GetInstance()->VisitorService();
    visitors->AddVisitorInfo(Visitor(QStringLiteral("v1")));
    visitors->SetVMStatus(QStringLiteral("v1"), E_VISITOR_STATUS_BROWSE);
    emit Bus()->S_AddVisitor(Visitor(QStringLiteral("v1")));
    UIWaitVisitorInfo q1 = Waiting(QStringLiteral("q1"));
    emit Bus()->S_AddWaitQueueInfo(&q1);
    Settle();
    MContactItemData* online = m_model.FindContactItem(QStringLiteral("v1"), E_UI_MODEL_MONITOR_VISITOR_ONLINE_VISITOR);
    MContactItemData* queued = m_model.FindContactItem(QStringLiteral("q1"), E_UI_MODEL_QUEUE_VISITOR);
    // Both nodes are handed to the signals below as raw pointers, so the test stops here if either
    // is missing.
    ASSERT_TRUE(online && queued);

    // The round without rights has to come first. Accepting in the granted round takes q1 out of
    // the queue, after which the queued pointer must not be used again.
    for (bool granted : {false, true}) {
        Grant(granted ? QStringList{"InviteChat", "AcceptChat"} : QStringList{});
        m_observer.Clear();
        for (const char* word : {"InviteChat", "DirectChat"})
            emit Bus()->S_OnCommonTreeMenuClick(QLatin1String(word), online);
        emit Bus()->S_OnContactDoubleClick(online);
        emit Bus()->S_OnContactDoubleClick(queued);
        Settle();
        const QList<HeardNode> invited = m_observer.OfType("UPDATE_E_UI_MODEL_MONITOR_VISITOR_ONLINE_VISITOR");
        // Three updates when granted: one for each of the two menu words and one for the double
        // click on the visitor. Without the rights there are none.
        EXPECT_EQ(invited.size(), granted ? 3 : 0);
        if (granted) {
            EXPECT_EQ(invited[0].Val("NEWEVISITORSTATUS"), QStringLiteral("3"));
        }
        EXPECT_EQ(m_observer.ValuesOf("REMOVE_E_UI_MODEL_QUEUE_VISITOR").size(), granted ? 1 : 0);
    }
    Grant({});
}

TEST_F(ChatListsContactTree, VisitorNamesAreRenamedWithMobileNumbersMasked)
{
    HideMobileNumbers(true);
    UIWaitVisitorInfo q1 = Waiting(QStringLiteral("q1"));
    emit Bus()->S_AddWaitQueueInfo(&q1);
    Settle();
    m_observer.Clear();

    UICardInfo card;
    card.Name(QStringLiteral("王 13812345678 / 13987654321"));
    emit Bus()->S_GetVisitorInfoResult(QStringLiteral("q1"), &card);
    Settle();
    ASSERT_EQ(m_observer.OfType("UPDATE_E_UI_MODEL_QUEUE_VISITOR").size(), 1);
    // The first three and last four digits stay and the four between become stars, so 13812345678
    // turns into 138****5678. Both numbers in the name are masked and the text around them is
    // kept.
    EXPECT_EQ(m_observer.OfType("UPDATE_E_UI_MODEL_QUEUE_VISITOR")[0].name,
              QStringLiteral("王 138****5678 / 139****4321"));

    // The same name again, differing only in case or masking, renames nothing.
    m_observer.Clear();
    // The card still carries the full numbers while the node shows them masked. Comparing the two
    // texts as they stand would find a difference and rename the row on every such answer.
    emit Bus()->S_GetVisitorInfoResult(QStringLiteral("q1"), &card);
    Settle();
    EXPECT_TRUE(m_observer.OfType("UPDATE_E_UI_MODEL_QUEUE_VISITOR").isEmpty());
    HideMobileNumbers(false);
}

} // namespace
