// The visitors' tracks over a long day: the service keeps the pages of the
// visitors on the sites, of the latest departed visitors who were in a chat
// and of the latest departed others, so a shift's visitors do not pile up in
// the track store.

#include "TvprotoFixture.h"
#include "IProtocolAgent.h"
#include "SessionService.h"
#include "engine/ServiceTracks.h"

#include "ConstructionData.h"
#include "DbUiService.h"
#include "DbUiTrackInfoService.h"
#include "UITrackInfo.h"

#include "TvTestTime.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QHash>
#include <QSet>
#include <QSignalSpy>

#include <algorithm>
#include <memory>
#include <random>

namespace {

// More visitors than the service keeps gone ones, so that a random day
// drops some and keeps others.
const int kVisitors = ServiceTracks::kKeptDepartures + 1000;
// Few enough that their departures stay within what the service keeps of them.
const int kChattedVisitors = ServiceTracks::kKeptChatDepartures / 5;

QString Vid(int n)
{
    return QStringLiteral("t%1").arg(n);
}

QByteArray TracksScenario()
{
    QJsonArray events;
    for (int n = 0; n < kVisitors; ++n) {
        const QString vid = Vid(n);
        events.append(QJsonObject{{"name", "arrive-" + vid},
                                  {"type", "visitorArrive"},
                                  {"data", QJsonObject{{"vid", vid},
                                                       {"staticId", "s-" + vid},
                                                       {"chatUrl", QStringLiteral("http://shop.example/%1.html").arg(n)}}}});
        events.append(QJsonObject{{"name", "leave-" + vid}, {"type", "visitorLeave"}, {"data", QJsonObject{{"vid", vid}}}});
        events.append(QJsonObject{{"name", "chat-" + vid},
                                  {"type", "chatOpen"},
                                  {"data", QJsonObject{{"chatId", "c-" + vid},
                                                       {"vid", vid},
                                                       {"staticId", "s-" + vid},
                                                       {"customerId", "8001"}}}});
        events.append(QJsonObject{{"name", "end-" + vid},
                                  {"type", "chatClose"},
                                  {"data", QJsonObject{{"chatId", "c-" + vid}, {"vid", vid}}}});
    }
    const QJsonObject scenario{
        {"answerDelayMs", 1},
        {"loginDelayMs", 1},
        {"accounts", QJsonArray{QJsonObject{{"id", "8001"},
                                            {"password", "right"},
                                            {"token", "tok-1"},
                                            {"agent", QJsonObject{{"realName", "林晓"}, {"companyId", "1001"}}}}}},
        {"events", events},
        {"answers", QJsonObject{{"default", QJsonObject{{"code", "200"}, {"reason", "ok"}, {"body", ""}}}}}};
    return QJsonDocument(scenario).toJson(QJsonDocument::Compact);
}

std::unique_ptr<UITrackInfo> StoredCurrentTrack(const QString& vid)
{
    ConstructionData factory;
    return std::unique_ptr<UITrackInfo>(static_cast<UITrackInfo*>(
        DbUiService::GetInstance()->TrackInfoService()->GetCurrentTrackByVid(vid, QStringLiteral("UITRACKINFO"),
                                                                             &factory)));
}

class TracksTest : public StandInTest
{
protected:
    TracksTest()
        : StandInTest(TracksScenario())
    {
    }
    void LogIn()
    {
        QSignalSpy history(IProtocolAgent::GetInstance(), &IProtocolAgent::S_GetChatHistoryRecordFinished);
        SessionService::GetInstance()->SetUserPass(QStringLiteral("8001"), QStringLiteral("right"));
        SessionService::GetInstance()->Login();
        ASSERT_TRUE(TvTestTime::WaitFor([&] { return history.count() > 0; }, 5000));
    }
};

// A random day of arrivals, departures, returns and chats: every visitor on
// the sites keeps his pages, and so does one who was in a chat (fewer such
// visitors leave than the service keeps); of the others who are gone,
// the pages kept are those of the latest departures, no more of them than
// the service keeps, and a departure followed by fewer than that many others
// keeps its pages with the visit's end.
TEST_F(TracksTest, ADepartedVisitorsPagesGoOnceEnoughOthersLeftAfterHim)
{
    LogIn();
    const unsigned seed = TestSupport::RandomSeed();
    std::mt19937 random(seed);
    QSet<int> onSite, chatted, inChat;
    QList<int> departures; // of visitors never in a chat, in order
    QHash<int, int> lastDeparture; // of those gone now: its place in departures
    QList<int> chatDepartures; // of visitors who were in a chat, in order
    QHash<int, int> lastChatDeparture; // of those gone now: its place in chatDepartures
    const auto chatPagesKept = [&](int n) {
        return int(chatDepartures.size()) - 1 - lastChatDeparture.value(n) < ServiceTracks::kKeptChatDepartures;
    };
    auto fire = [&](const QString& name) {
        ASSERT_TRUE(TvprotoTesting::FireEvent(name)) << name.toStdString() << " seed " << seed;
    };
    for (int step = 0; step < 3 * kVisitors; ++step) {
        const int n = int(random() % kVisitors);
        const QString vid = Vid(n);
        if (!onSite.contains(n)) {
            if (random() % 3 != 0 && (chatted.contains(n) || lastDeparture.contains(n)))
                continue; // most who left stay away
            fire("arrive-" + vid);
            onSite.insert(n);
            lastDeparture.remove(n);
            lastChatDeparture.remove(n);
        } else if (inChat.contains(n)) {
            fire("end-" + vid);
            inChat.remove(n);
        } else if (random() % 40 == 0 && chatted.size() < kChattedVisitors) {
            fire("chat-" + vid);
            chatted.insert(n);
            inChat.insert(n);
        } else {
            fire("leave-" + vid);
            onSite.remove(n);
            if (!chatted.contains(n)) {
                lastDeparture.insert(n, departures.size());
                departures.append(n);
            } else {
                lastChatDeparture.insert(n, chatDepartures.size());
                chatDepartures.append(n);
            }
        }
        if (HasFatalFailure())
            return;
    }

    int goneWithPages = 0;
    int newestDropped = -1; // place of the latest departure whose pages went
    int oldestKept = departures.size();
    for (int n = 0; n < kVisitors; ++n) {
        const std::unique_ptr<UITrackInfo> current = StoredCurrentTrack(Vid(n));
        const std::string what = Vid(n).toStdString() + " seed " + std::to_string(seed);
        if (onSite.contains(n)) {
            EXPECT_NE(current, nullptr) << what;
            continue;
        }
        if (chatted.contains(n)) {
            if (chatPagesKept(n)) {
                EXPECT_NE(current, nullptr) << what;
            }
            continue;
        }
        if (!lastDeparture.contains(n))
            continue; // never came
        const int place = lastDeparture.value(n);
        const int later = int(departures.size()) - 1 - place;
        if (later < ServiceTracks::kKeptDepartures) {
            EXPECT_NE(current, nullptr) << what << " left " << later << " departures ago";
        }
        if (current) {
            EXPECT_TRUE(current->IsEndBrowser()) << what;
            ++goneWithPages;
            oldestKept = std::min(oldestKept, place);
        } else {
            newestDropped = std::max(newestDropped, place);
        }
    }
    EXPECT_LE(goneWithPages, ServiceTracks::kKeptDepartures) << "seed " << seed;
    EXPECT_LT(newestDropped, oldestKept) << "pages kept of an earlier departure than one dropped, seed " << seed;
    EXPECT_GE(newestDropped, 0) << "the day let too few go, seed " << seed;
    // The chatted visitors' pages all stayed: the day is about the others.
    EXPECT_LT(chatDepartures.size(), ServiceTracks::kKeptChatDepartures) << "seed " << seed;
}

// A visitor who comes back after his pages were dropped is seen afresh.
TEST_F(TracksTest, AVisitorBackAfterHisPagesWentIsTrackedAgain)
{
    LogIn();
    ASSERT_TRUE(TvprotoTesting::FireEvent("arrive-" + Vid(0)));
    ASSERT_TRUE(TvprotoTesting::FireEvent("leave-" + Vid(0)));
    for (int n = 1; n <= ServiceTracks::kKeptDepartures; ++n) {
        ASSERT_TRUE(TvprotoTesting::FireEvent("arrive-" + Vid(n)));
        ASSERT_TRUE(TvprotoTesting::FireEvent("leave-" + Vid(n)));
    }
    EXPECT_EQ(StoredCurrentTrack(Vid(0)), nullptr);
    ASSERT_NE(StoredCurrentTrack(Vid(1)), nullptr);

    ASSERT_TRUE(TvprotoTesting::FireEvent("arrive-" + Vid(0)));
    const std::unique_ptr<UITrackInfo> current = StoredCurrentTrack(Vid(0));
    ASSERT_NE(current, nullptr);
    EXPECT_FALSE(current->IsEndBrowser());
    EXPECT_EQ(current->Url(), QStringLiteral("http://shop.example/0.html"));
}

// A shift of chats: the pages of a visitor who was in a chat stay a while
// after he left, for his chat's row and track page, and go once enough other
// such visitors left after him.
TEST_F(TracksTest, AChattedVisitorsPagesGoOnceEnoughChattedOthersLeftAfterHim)
{
    LogIn();
    for (int n = 0; n <= ServiceTracks::kKeptChatDepartures; ++n) {
        for (const char* step : {"arrive-", "chat-", "end-", "leave-"})
            ASSERT_TRUE(TvprotoTesting::FireEvent(step + Vid(n)));
        if (n == 0) {
            const std::unique_ptr<UITrackInfo> ended = StoredCurrentTrack(Vid(0));
            ASSERT_NE(ended, nullptr);
            EXPECT_TRUE(ended->IsEndBrowser());
        }
    }
    EXPECT_EQ(StoredCurrentTrack(Vid(0)), nullptr);
    EXPECT_TRUE(ServiceTracks::GetInstance()->PagesOf(Vid(0)).isEmpty());
    for (int n = 1; n <= ServiceTracks::kKeptChatDepartures; ++n)
        ASSERT_NE(StoredCurrentTrack(Vid(n)), nullptr) << Vid(n).toStdString();
    EXPECT_FALSE(ServiceTracks::GetInstance()->PagesOf(Vid(1)).isEmpty());
}

} // namespace
