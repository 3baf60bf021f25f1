/*
 * Checks the visitor monitor service: current visitors with their visits and pages, a status for
 * each id, the leave list, the history backup, the search and the visitor cards. A visitor who is
 * already current is treated differently by each route: an update replaces the record but keeps
 * its old pages, a single merge leaves it alone, and a list merge compares the whole server list
 * with the current visitors. Statuses are stored apart from the records, so an id can have one
 * without being current. The signal counts show whether a step was taken as a change.
 */
#include "ImServicesSupport.h"
#include "ImVisitormonitorService.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using ImServicesSupport::FreshService;
using ImServicesSupport::Map;

namespace {

// Pages are numbered from 0 and the user id is derived from the view id: MonitorVisitor("v1", "1",
// 2) has the urls v1-page0 and v1-page1 and the userId "user-v1". In the tests below status "1" is
// read as browsing and "2" as chatting.
VisitorMonitorData MonitorVisitor(const QString& viewId, const QString& status, int pages = 1,
                           const QMap<QString, QString>& more = {})
{
    QMap<QString, QString> attributes{{"visitorId", viewId}, {"userId", "user-" + viewId}, {"status", status}};
    // Goes in after the defaults, so an entry in more wins over a default with the same key.
    for (auto it = more.constBegin(); it != more.constEnd(); ++it)
        attributes.insert(it.key(), it.value());
    VisitorMonitorData data;
    data.SetAttrInfo(Map(attributes));
    for (int i = 0; i < pages; ++i)
        data.AddPage(Map({{"url", QString("%1-page%2").arg(viewId).arg(i)}}));
    return data;
}

// The pages of every visit, in order.
QStringList Urls(const VisitorMonitorData* data)
{
    // The result no longer shows where one visit ends and the next begins; it serves to check
    // which pages are kept and in what order.
    QStringList urls;
    for (const TrackPage* visit : data->GetPagesList()) {
        for (const CommInfo* page : visit->PageList)
            urls << page->GetValueByKey("url");
    }
    return urls;
}

// Looks at the latest visit only. A visitor without visits counts as not ended, and the isEmpty
// check keeps last() from being called on an empty list.
bool VisitEnded(const VisitorMonitorData* data)
{
    return !data->GetPagesList().isEmpty() && data->GetPagesList().last()->IsEnd;
}

// A server list; the records stay the test's.
class ServerList
{
public:
    void Add(const VisitorMonitorData& data) { m_records.push_back(std::make_unique<VisitorMonitorData>(data)); }
    // The pointers are only lent: they stay owned by m_records, so this object has to live at
    // least as long as the merge call that reads them.
    QList<VisitorMonitorData*> List() const
    {
        QList<VisitorMonitorData*> list;
        for (const auto& record : m_records)
            list << record.get();
        list << nullptr; // null entries are skipped
        return list;
    }

private:
    // Holding each record through a unique_ptr keeps its address fixed when the vector grows, so
    // pointers already handed out by List survive a later Add.
    std::vector<std::unique_ptr<VisitorMonitorData>> m_records;
};

using Monitor = FreshService<ImVisitormonitorService>;

} // namespace

TEST(ImServicesMonitorStatus, EmptyIdIsIgnoredAndCountsCoverBrowseChatInvite)
{
    Monitor service(&DbImService::VisitormonitorService);
    QSignalSpy changed(service.get(), &ImVisitormonitorService::S_CurrentVisitorStateChanged);

    service->SetVMStatus(QString(), E_VISITOR_STATUS_BROWSE);
    EXPECT_EQ(changed.count(), 0);
    // The call with an empty id stored nothing, so reading it back gives the same answer as any id
    // without a status.
    EXPECT_EQ(service->GetVMStatus(QString()), E_VISITOR_STATUS_NONE);

    service->SetVMStatus("a", E_VISITOR_STATUS_BROWSE);
    service->SetVMStatus("b", E_VISITOR_STATUS_CHAT);
    service->SetVMStatus("c", E_VISITOR_STATUS_INVITE);
    // This status and the next are stored and signalled like the others but stand outside the
    // count: five signals, yet three visitors.
    service->SetVMStatus("d", E_VISITOR_STATUS_OTHER4);
    service->SetVMStatus("e", E_VISITOR_STATUS_OTHER5);
    EXPECT_EQ(changed.count(), 5);
    // Ids need not be current to count.
    EXPECT_EQ(service->GetCurrentVisitorCount(), 3);
    EXPECT_EQ(service->GetVMStatus("unknown"), E_VISITOR_STATUS_NONE);
}

TEST(ImServicesMonitorStatus, UpdateWritesTheRecordAndTheStatus)
{
    Monitor service(&DbImService::VisitormonitorService);
    service->AddVisitorData(MonitorVisitor("v1", "1"));
    // The map is used in two places: "status" also sets the status kept for the id, while
    // "inviteCustomerId" goes into the visitor's record.
    service->UpdateVMStatus("v1", Map({{"status", "2"}, {"inviteCustomerId", "agent"}}));
    EXPECT_EQ(service->GetVMStatus("v1"), E_VISITOR_STATUS_CHAT);
    EXPECT_EQ(service->GetVisitorDataById("v1")->GetInviteCustomerId(), "agent");
    // The argument is the record about to be replaced. That the customer id survives shows that
    // the data is not lost on the way.
    service->AddVisitorData(*service->GetVisitorDataById("v1")); // the stored record itself
    EXPECT_EQ(service->GetVisitorDataById("v1")->GetInviteCustomerId(), "agent");

    // Not current: only the status.
    service->UpdateVMStatus("v2", Map({{"status", "x"}}));
    EXPECT_EQ(service->GetVMStatus("v2"), E_VISITOR_STATUS_NONE);
    EXPECT_EQ(service->GetVisitorDataById("v2"), nullptr);
}

TEST(ImServicesMonitorVisitors, UpdateKeepsTheOldPagesInFront)
{
    Monitor service(&DbImService::VisitormonitorService);
    QSignalSpy changed(service.get(), &ImVisitormonitorService::S_CurrentVisitorStateChanged);
    service->AddVisitorData(MonitorVisitor("v1", "1", 2));
    // Puts v1 on the leave list, so that the update has something to undo. The flag true leaves
    // the visit open; false would end it.
    service->AddLeaveVisitorByIDList({"v1"}, true);
    // Drops the signals of the setup, so the count below belongs to the update alone.
    changed.clear();

    service->UpdateVisitorMonitorData(MonitorVisitor("v1", "2", 1, {{"visitorName", "new name"}}));
    const VisitorMonitorData* stored = service->GetVisitorDataById("v1");
    ASSERT_NE(stored, nullptr);
    // The two old pages come first, then the single page of the new record. Its numbering starts
    // at 0 again, which is why v1-page0 appears twice.
    EXPECT_EQ(Urls(stored), QStringList({"v1-page0", "v1-page1", "v1-page0"}));
    EXPECT_EQ(stored->GetDisplayName(), "new name");
    EXPECT_EQ(service->GetVMStatus("v1"), E_VISITOR_STATUS_CHAT);
    EXPECT_EQ(changed.count(), 2);

    // It came back: off the leave list, so leaving again counts.
    service->AddLeaveVisitorByIDList({"v1"}, true);
    // An id still on the leave list would have been skipped, and the status would have stayed at
    // chat.
    EXPECT_EQ(service->GetVMStatus("v1"), E_VISITOR_STATUS_OTHER4);
}

TEST(ImServicesMonitorVisitors, MergingACurrentVisitorChangesNothing)
{
    Monitor service(&DbImService::VisitormonitorService);
    service->AddVisitorData(MonitorVisitor("v1", "1", 2));
    QSignalSpy changed(service.get(), &ImVisitormonitorService::S_CurrentVisitorStateChanged);
    QSignalSpy added(service.get(), &ImVisitormonitorService::S_AddMonitorVisitorChanged);

    // The incoming record differs in status and page count, so taking over any part of it would
    // show: the visitor would be chatting or would no longer have two pages.
    service->MergerVisitorMonitorData(MonitorVisitor("v1", "2", 1));
    EXPECT_EQ(Urls(service->GetVisitorDataById("v1")).size(), 2);
    EXPECT_EQ(service->GetVMStatus("v1"), E_VISITOR_STATUS_BROWSE);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(added.count(), 0);

    service->MergerVisitorMonitorData(MonitorVisitor("v2", "3"));
    ASSERT_EQ(added.count(), 1);
    EXPECT_EQ(added.first().at(0).toString(), "v2");
    // The lookup by user id and the lookup by view id lead to the same stored record, not to two
    // copies.
    EXPECT_EQ(service->GetVisitorDataByUserId("user-v2"), service->GetVisitorDataById("v2"));
}

// Starts with three visitors and merges a list that names one of them and three new ones. The
// outcome depends on the status: a missing browser has left, a missing chatter stays, and of the
// new ones only the browser and the chatter are added.
TEST(ImServicesMonitorVisitors, FullListEndsMissingBrowsersAndAddsNewBrowsersAndChatters)
{
    Monitor service(&DbImService::VisitormonitorService);
    service->AddVisitorData(MonitorVisitor("browsing", "1"));
    service->AddVisitorData(MonitorVisitor("chatting", "2"));
    service->AddVisitorData(MonitorVisitor("stays", "1"));
    QSignalSpy added(service.get(), &ImVisitormonitorService::S_AddMonitorVisitorChanged);

    ServerList list;
    list.Add(MonitorVisitor("stays", "1"));
    list.Add(MonitorVisitor("new-browser", "1"));
    list.Add(MonitorVisitor("new-chatter", "2"));
    list.Add(MonitorVisitor("new-invited", "3"));
    service->MergerVisitorMonitorDataList(list.List());

    // The browsing visitor missing from the list has left and its visit ended.
    EXPECT_EQ(service->GetVMStatus("browsing"), E_VISITOR_STATUS_OTHER4);
    // A visitor who has left keeps the record among the current ones; only the status and the
    // visit change.
    ASSERT_NE(service->GetVisitorDataById("browsing"), nullptr);
    EXPECT_TRUE(VisitEnded(service->GetVisitorDataById("browsing")));
    // A chatting visitor missing from it is left alone.
    EXPECT_EQ(service->GetVMStatus("chatting"), E_VISITOR_STATUS_CHAT);
    EXPECT_FALSE(VisitEnded(service->GetVisitorDataById("chatting")));
    EXPECT_FALSE(VisitEnded(service->GetVisitorDataById("stays")));

    // Two signals for four listed visitors: "stays" was already current, and "new-invited" is not
    // added.
    EXPECT_EQ(added.count(), 2);
    EXPECT_NE(service->GetVisitorDataById("new-browser"), nullptr);
    EXPECT_NE(service->GetVisitorDataById("new-chatter"), nullptr);
    EXPECT_EQ(service->GetVisitorDataById("new-invited"), nullptr);
    // The three from the start, including the two missing from the list, plus the two added ones.
    // The merge removes no record.
    EXPECT_EQ(service->GetCurrentVisitorData().size(), 5);
}

TEST(ImServicesMonitorVisitors, FullListBringsBackALeftVisitorsIdOffTheLeaveList)
{
    Monitor service(&DbImService::VisitormonitorService);
    service->AddVisitorData(MonitorVisitor("v1", "1"));
    service->AddLeaveVisitorByIDList({"v1"}, false);

    ServerList list;
    list.Add(MonitorVisitor("v1", "1"));
    service->MergerVisitorMonitorDataList(list.List());
    // Created after the merge, so only the second leave is counted.
    QSignalSpy changed(service.get(), &ImVisitormonitorService::S_CurrentVisitorStateChanged);
    service->AddLeaveVisitorByIDList({"v1"}, true);
    // One signal proves that the merge took v1 off the leave list, since a leave for an id still
    // on that list is skipped without a signal.
    EXPECT_EQ(changed.count(), 1);
}

TEST(ImServicesMonitorLeave, LeavingTwiceSignalsOnce)
{
    Monitor service(&DbImService::VisitormonitorService);
    service->AddVisitorData(MonitorVisitor("v1", "1"));
    QSignalSpy changed(service.get(), &ImVisitormonitorService::S_CurrentVisitorStateChanged);

    // The id is given twice here and once more in the next call, but only the first counts. The
    // next call asks for the visit to be ended, so the check on VisitEnded would notice if it were
    // not skipped.
    service->AddLeaveVisitorByIDList({"v1", "v1"}, true);
    service->AddLeaveVisitorByIDList({"v1"}, false);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(service->GetVMStatus("v1"), E_VISITOR_STATUS_OTHER4);
    // Skipped entirely, so the visit was not ended the second time either.
    EXPECT_FALSE(VisitEnded(service->GetVisitorDataById("v1")));

    // Taking the id off the list is what lets the next leave count again.
    service->RemoveLeaveVisitorByID("v1");
    EXPECT_EQ(service->GetVMStatus("v1"), E_VISITOR_STATUS_OTHER4); // the status stays
    service->AddLeaveVisitorByIDList({"v1"}, false);
    // The spy was not cleared in between: one signal comes from the first leave and one from this
    // one, while RemoveLeaveVisitorByID added none.
    EXPECT_EQ(changed.count(), 2);
    EXPECT_TRUE(VisitEnded(service->GetVisitorDataById("v1")));
}

TEST(ImServicesMonitorHistory, BackupAndRestore)
{
    Monitor service(&DbImService::VisitormonitorService);
    service->AddVisitorData(MonitorVisitor("v1", "1", 2));
    service->BackUpCurrentListToHistory();
    service->BackUpCurrentListToHistory(); // replaces the backup
    // Empties the current visitors but leaves the backup, which the restore below depends on.
    service->ClearCurrentVisitorData();
    EXPECT_EQ(service->GetVisitorDataById("v1"), nullptr);

    QSignalSpy changed(service.get(), &ImVisitormonitorService::S_CurrentVisitorStateChanged);
    // An id that is not in the backup adds nothing, not even an empty record.
    service->AddUnChangedVisitorData("unknown");
    EXPECT_TRUE(service->GetCurrentVisitorData().isEmpty());

    service->AddUnChangedVisitorData("v1");
    service->AddUnChangedVisitorData("v1"); // replaces (and frees) the first restore
    ASSERT_NE(service->GetVisitorDataById("v1"), nullptr);
    // Restoring twice replaces the record instead of joining pages, so there are two and not four.
    // Neither restore sends a state signal.
    EXPECT_EQ(Urls(service->GetVisitorDataById("v1")).size(), 2);
    EXPECT_EQ(changed.count(), 0);
}

// The bits of the second argument choose which texts are searched. Here 0x01 reaches the visitor
// name, 0x02 the province and 0x04 the "refer" entry, and part of a text is enough: "dong" finds
// "Guangdong".
TEST(ImServicesMonitorSearch, FlagsChooseTheTextsAndTheExcludedVisitorIsSkipped)
{
    Monitor service(&DbImService::VisitormonitorService);
    service->AddVisitorData(MonitorVisitor("a", "1", 1, {{"province", "Guangdong"}, {"visitorName", "Wang"}}));
    service->AddVisitorData(MonitorVisitor("b", "1", 1, {{"province", "Guangdong"}, {"refer", "http://search/"}}));

    EXPECT_EQ(service->FindVisitor("dong", 0x02, QString()), service->GetVisitorDataById("a"));
    // Both visitors match the province. With a excluded, the search goes on to b instead of giving
    // up.
    EXPECT_EQ(service->FindVisitor("dong", 0x02, "a"), service->GetVisitorDataById("b"));
    // Four other bits are set but not the province's, so the text is not found although both
    // records contain it.
    EXPECT_EQ(service->FindVisitor("dong", 0x04 | 0x08 | 0x10 | 0x20, QString()), nullptr);
    EXPECT_EQ(service->FindVisitor("search", 0x04, QString()), service->GetVisitorDataById("b"));
    EXPECT_EQ(service->FindVisitor("Wang", 0x01, QString()), service->GetVisitorDataById("a"));
    EXPECT_EQ(service->FindVisitor("wang", 0x01, QString()), nullptr); // case-sensitive
    // An empty text is contained in every text, so it needs a case of its own; otherwise this
    // would return a visitor.
    EXPECT_EQ(service->FindVisitor(QString(), 0xff, QString()), nullptr);
}

TEST(ImServicesMonitorCards, PhoneSetsTelAndTypesFallBackToTheRecord)
{
    Monitor service(&DbImService::VisitormonitorService);
    service->AddVisitorCard("u1", Map({{"name", "Li"}}));
    // The type "phone" is stored under the key "tel". The "email" type in the next call leaves no
    // "email" entry on the card, and an update for a user without a card does not create one.
    service->UpdateVisitorCardInfoByType("u1", "13800000000", "phone");
    service->UpdateVisitorCardInfoByType("u1", "li@example.com", "email");
    service->UpdateVisitorCardInfoByType("nobody", "1", "phone");
    ASSERT_NE(service->GetVisitorCardByUserId("u1"), nullptr);
    EXPECT_EQ(service->GetVisitorCardByUserId("u1")->GetValueByKey("tel"), "13800000000");
    EXPECT_EQ(service->GetVisitorCardByUserId("u1")->GetValueByKey("email"), QString());
    EXPECT_EQ(service->GetVisitorCardByUserId("nobody"), nullptr);

    service->AddVisitorData(MonitorVisitor("v1", "1", 1, {{"type", "old"}}));
    // No type has been set for v1 yet, so the answer comes from the "type" attribute of its
    // record.
    EXPECT_EQ(service->GetVisitorType("v1"), "old");
    // Writes the type to the record and also keeps it outside, which is why it can still be read
    // after Clear has dropped the record.
    service->SetVisitorType("v1", "vip");
    EXPECT_EQ(service->GetVisitorDataById("v1")->GetAttrInfo()->GetValueByKey("type"), "vip");
    EXPECT_EQ(service->GetVisitorType("v1"), "vip");
    EXPECT_EQ(service->GetVisitorType("unknown"), QString());

    service->SetLastTime("1700000000000");
    // Drops the cards and the current visitors, so the values read afterwards cannot come from the
    // records.
    service->Clear();
    EXPECT_EQ(service->GetVisitorCardByUserId("u1"), nullptr);
    EXPECT_EQ(service->GetVisitorDataById("v1"), nullptr);
    // Types, statuses and the time stay.
    EXPECT_EQ(service->GetVisitorType("v1"), "vip");
    EXPECT_EQ(service->GetVMStatus("v1"), E_VISITOR_STATUS_BROWSE);
    EXPECT_EQ(service->GetLastTime(), "1700000000000");
}
