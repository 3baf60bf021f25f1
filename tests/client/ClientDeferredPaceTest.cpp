#include "DeferredPace.h"
#include "MContactItemData.h"
#include "ProcessUiThread.h"
#include "TvClock.h"
#include "TvTestClock.h"
#include "UIContactTreePanel.h"
#include "UIModelBase.h"
#include "UIThreadLazyProcess.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr qint64 kMs = 1000000;

// The program's clock driven by the test: a rest moves it on by what was
// asked, plus what the next rest is set to overrun by.
struct FakeTime
{
    FakeTime()
    {
        clock.SetRest([this](qint64 ns) { clock.AdvanceNs(ns + std::exchange(overrunNs, 0)); });
    }
    static qint64 NowNs() { return TvClock::MonotonicNs(); }

    TvTestClock clock;
    qint64 overrunNs = 0;
};

// One worker of the deferred roads, its slot called on the test's thread:
// each request returns once the worker has re-emitted it.
class PacedWorker
{
public:
    virtual ~PacedWorker() = default;
    virtual DeferredPace& Pace() = 0;
    virtual void Request() = 0;
    std::function<void()> emitted;
};

class NotificationWorker : public PacedWorker
{
public:
    NotificationWorker()
    {
        QObject::connect(&m_worker, &UIThreadLazyProcess::S_Model_AsyncNotifyObjectChange_Lazy, &m_worker,
                         [this] { emitted(); }, Qt::DirectConnection);
    }
    DeferredPace& Pace() override { return m_worker.Pace(); }
    void Request() override { m_worker.R_Model_AsyncNotifyObjectChange(nullptr, "T", "k", nullptr); }

private:
    UIThreadLazyProcess m_worker;
};

class RowWorker : public PacedWorker
{
public:
    RowWorker()
    {
        QObject::connect(&m_worker, &ProcessUiThread::S_ContactTree_AppendSubNode_Lazy, &m_worker,
                         [this] { emitted(); }, Qt::DirectConnection);
    }
    DeferredPace& Pace() override { return m_worker.Pace(); }
    void Request() override { m_worker.R_ContactTree_AppendSubNode(nullptr, nullptr, nullptr); }

private:
    ProcessUiThread m_worker;
};

struct WorkerCase
{
    const char* name;
    std::function<std::unique_ptr<PacedWorker>()> make;
    qint64 leadNs;
    qint64 periodNs;
};

class ClientDeferredPace : public ::testing::TestWithParam<WorkerCase>
{
};

TEST_P(ClientDeferredPace, TurnsKeepTheirSpacing)
{
    const WorkerCase& c = GetParam();
    std::unique_ptr<PacedWorker> worker = c.make();
    ASSERT_EQ(worker->Pace().LeadNs(), c.leadNs);
    ASSERT_EQ(worker->Pace().PeriodNs(), c.periodNs);
    FakeTime time;
    std::vector<qint64> emittedAt;
    worker->emitted = [&] { emittedAt.push_back(FakeTime::NowNs()); };

    const qint64 start = FakeTime::NowNs();
    const qint64 lead = c.leadNs;
    const qint64 period = c.periodNs;
    std::vector<qint64> expected;
    // A queue of three: one a period, the first a lead after it was taken.
    for (int n = 0; n < 3; ++n) {
        worker->Request();
        expected.push_back(start + lead + n * period);
    }
    // A rest that overruns makes its turn late, not the next one.
    time.overrunNs = 2 * kMs;
    worker->Request();
    expected.push_back(start + lead + 3 * period + 2 * kMs);
    worker->Request();
    expected.push_back(start + lead + 4 * period);
    // Nor does a worker slowed after its emission.
    time.clock.AdvanceNs(3 * kMs);
    worker->Request();
    expected.push_back(start + lead + 5 * period);
    // After an idle spell a request starts a turn of its own: the queue that
    // builds up again is paced from there, not let through to catch up.
    time.clock.AdvanceNs(10 * period);
    const qint64 again = FakeTime::NowNs();
    for (int n = 0; n < 3; ++n) {
        worker->Request();
        expected.push_back(again + lead + n * period);
    }
    EXPECT_EQ(emittedAt, expected);
}

std::unique_ptr<PacedWorker> MakeNotificationWorker()
{
    return std::make_unique<NotificationWorker>();
}

std::unique_ptr<PacedWorker> MakeRowWorker()
{
    return std::make_unique<RowWorker>();
}

INSTANTIATE_TEST_SUITE_P(Workers, ClientDeferredPace,
                         ::testing::Values(WorkerCase{"Notifications", MakeNotificationWorker, 1 * kMs, 6 * kMs},
                                           WorkerCase{"ContactRows", MakeRowWorker, 0, 8 * kMs}),
                         [](const ::testing::TestParamInfo<WorkerCase>& info) { return std::string(info.param.name); });

} // namespace
