// The visitor store receives the full list of visitors on the company's sites
// in batches and compares each visitor with the previous batch by its change
// key. This measures a batch of ten thousand visitors that changes nothing and
// one in which a tenth of them changed, against the cost of the change keys
// alone, and prints the two ratios at the end; an unchanged batch of
// 1,000 to 100,000 visitors per visitor; and a visitor card saved and its
// visitors looked up by user among 1,000 to 100,000 visitors, whose cost per
// card must not grow with the visitors.

#include "ConstructionData.h"
#include "DbUiVisitorService.h"
#include "DbUiVisitorServiceImpl.h"
#include "UICardInfo.h"
#include "UIVisitorInfo.h"

#include "BenchRatios.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QStringList>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kVisitors = 10000;
constexpr int kChangedEvery = 10; // a thousand changed visitors per batch
const std::vector<int> kScales = { 1000, 10000, 100000 };

// Visitors as the server sends them; in the variant every tenth visitor has
// given a name.
std::vector<std::unique_ptr<UIVisitorInfo>> MakeBatch(int variant, int count = kVisitors)
{
    std::vector<std::unique_ptr<UIVisitorInfo>> visitors;
    visitors.reserve(count);
    for (int i = 0; i < count; ++i) {
        auto visitor = std::make_unique<UIVisitorInfo>();
        visitor->Vid(QStringLiteral("view-%1").arg(i));
        visitor->StaticId(QStringLiteral("static-%1").arg(i));
        visitor->ChatUrl(QStringLiteral("https://www.example.com/products/%1.html").arg(i % 500));
        visitor->UrlRefer(QStringLiteral("https://search.example.com/?q=%1").arg(i % 50));
        visitor->KeyWord(QStringLiteral("关键词%1").arg(i % 50));
        visitor->CustomerName(QStringLiteral("客服%1").arg(i % 40));
        visitor->Ip(QStringLiteral("10.%1.%2.%3").arg(i / 65536).arg((i / 256) % 256).arg(i % 256));
        visitor->HasCard(i % 3 ? QStringLiteral("0") : QStringLiteral("1"));
        visitor->Visitor_location_country(QStringLiteral("中国"));
        visitor->Visitor_location_province(QStringLiteral("广东"));
        visitor->Visitor_location_city(QStringLiteral("深圳"));
        visitor->VisitorStatus(E_VISITOR_STATUS_BROWSE);
        if (variant && i % kChangedEvery == 0)
            visitor->VisitorName(QStringLiteral("访客%1").arg(i));
        visitors.push_back(std::move(visitor));
    }
    return visitors;
}

const std::vector<std::unique_ptr<UIVisitorInfo>>& Batch(int variant)
{
    static const auto first = MakeBatch(0);
    static const auto second = MakeBatch(1);
    return variant ? second : first;
}

void Send(DbUiVisitorService& facade, const std::vector<std::unique_ptr<UIVisitorInfo>>& visitors)
{
    facade.ClearNew();
    for (const auto& visitor : visitors)
        facade.AddVisitorInfo(*visitor);
    facade.AddVisitorInfoEnd();
}

void BM_ChangeKeys(benchmark::State& state)
{
    const auto& visitors = Batch(0);
    for (auto _ : state) {
        for (const auto& visitor : visitors)
            benchmark::DoNotOptimize(DbUiVisitorServiceImpl::Md5(visitor.get()));
    }
    state.SetItemsProcessed(state.iterations() * kVisitors);
}
BENCHMARK(BM_ChangeKeys)->Unit(benchmark::kMillisecond);

void BM_BatchUnchanged(benchmark::State& state)
{
    DbUiVisitorService facade(nullptr);
    int announced = 0;
    QObject receiver;
    QObject::connect(facade.Signal(), &DbUiVisitorSignal::S_UpdateVisitor, &receiver,
                     [&](UIVisitorInfo) { ++announced; }, Qt::DirectConnection);
    Send(facade, Batch(0));
    for (auto _ : state)
        Send(facade, Batch(0));
    state.SetItemsProcessed(state.iterations() * kVisitors);
    state.counters["updates_per_batch"] = BenchRatios::PerIteration(state, announced);
}
BENCHMARK(BM_BatchUnchanged)->Unit(benchmark::kMillisecond);

void BM_BatchTenthChanged(benchmark::State& state)
{
    DbUiVisitorService facade(nullptr);
    int announced = 0;
    QObject receiver;
    QObject::connect(facade.Signal(), &DbUiVisitorSignal::S_UpdateVisitor, &receiver,
                     [&](UIVisitorInfo) { ++announced; }, Qt::DirectConnection);
    int variant = 0;
    Send(facade, Batch(variant));
    for (auto _ : state) {
        variant = 1 - variant;
        Send(facade, Batch(variant));
    }
    state.SetItemsProcessed(state.iterations() * kVisitors);
    state.counters["updates_per_batch"] = BenchRatios::PerIteration(state, announced);
}
BENCHMARK(BM_BatchTenthChanged)->Unit(benchmark::kMillisecond);

double g_tenthChangedRatio = 0;

// The goal's figure: a batch with a tenth changed against the change keys,
// timed in turn.
void BM_BatchTenthChangedAgainstChangeKeys(benchmark::State& state)
{
    DbUiVisitorService facade(nullptr);
    int variant = 0;
    Send(facade, Batch(variant));
    BenchRatios::AlternatingRatio ratio;
    for (auto _ : state) {
        variant = 1 - variant;
        ratio.TimePair(
            [&] {
                for (const auto& visitor : Batch(variant))
                    benchmark::DoNotOptimize(DbUiVisitorServiceImpl::Md5(visitor.get()));
            },
            [&] { Send(facade, Batch(variant)); });
    }
    g_tenthChangedRatio = ratio.Ratio();
    state.counters["ratio"] = g_tenthChangedRatio;
}
BENCHMARK(BM_BatchTenthChangedAgainstChangeKeys)->Unit(benchmark::kMillisecond);

void BM_BatchUnchangedScaled(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const auto visitors = MakeBatch(0, count);
    DbUiVisitorService facade(nullptr);
    Send(facade, visitors);
    for (auto _ : state)
        Send(facade, visitors);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_BatchUnchangedScaled)->Arg(kScales[0])->Arg(kScales[1])->Arg(kScales[2])->Unit(benchmark::kNanosecond);

// What the client does for one card: the agent saves a visitor's card (the
// store replaces the user's card and takes it off the visitors showing the
// old one), then the chat page asks for the user's visitors with the card.
// Freed records go as the event loop would free them.
void BM_CardAmongVisitors(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    DbUiVisitorService facade(nullptr);
    Send(facade, MakeBatch(0, count));
    // The announcements of the arrivals are delivered before the cards come.
    QCoreApplication::sendPostedEvents();
    ConstructionData factory;
    // The same users at every scale, spread over the visitors; each card
    // replaces the user's card before.
    constexpr int kUsersWithCards = 64;
    QStringList users;
    for (int i = 0; i < kUsersWithCards; ++i)
        users.append(QStringLiteral("static-%1").arg(i * (count / kUsersWithCards)));
    int next = 0;
    int found = 0;
    for (auto _ : state) {
        const QString& staticId = users.at(next);
        next = (next + 1) % kUsersWithCards;
        UICardInfo card;
        card.VisitorStaticId(staticId);
        card.Name(QStringLiteral("名片"));
        facade.UpdateVisitorCard(facade.CreateCardInfo(&card));
        QList<UIVisitorInfo*> visitors;
        facade.GetVisitorInfoByUserId(staticId, QStringLiteral("UIVISITORINFO-LIST"), &factory, &visitors);
        found += visitors.size();
        factory.Destroy(QStringLiteral("UIVISITORINFO-LIST"), &visitors);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    state.counters["visitors_per_card"] = BenchRatios::PerIteration(state, found);
}
BENCHMARK(BM_CardAmongVisitors)->Arg(kScales[0])->Arg(kScales[1])->Arg(kScales[2])->Unit(benchmark::kMicrosecond);

// The machine's load beside the figures: they are only comparable at a like load.
void PrintLoad()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (file.open(QIODevice::ReadOnly))
        std::printf("load average: %s", file.readLine().constData());
}

} // namespace

int main(int argc, char** argv)
{
    return BenchRatios::RunAndPrintRatios(argc, argv, [](const BenchRatios::TimeKeepingReporter& times) {
        const double base = times.Time("BM_ChangeKeys");
        if (base > 0) {
            std::printf("batch of %d visitors / change keys alone: unchanged %.2f, %d changed %.2f\n", kVisitors,
                        times.Time("BM_BatchUnchanged") / base, kVisitors / kChangedEvery,
                        times.Time("BM_BatchTenthChanged") / base);
        }
        if (g_tenthChangedRatio > 0) {
            std::printf("batch of %d visitors with %d changed / change keys alone, timed in turn: %.2f (goal <= 1.5)\n",
                        kVisitors, kVisitors / kChangedEvery, g_tenthChangedRatio);
        }
        BenchRatios::PrintPerRecord(times, "BM_BatchUnchangedScaled", kScales);
        const double fewest = times.Time("BM_CardAmongVisitors/" + std::to_string(kScales.front()));
        const double most = times.Time("BM_CardAmongVisitors/" + std::to_string(kScales.back()));
        if (fewest > 0) {
            std::printf("one card among %d / among %d visitors: %.2f (goal <= 1.5: flat); %.2f us per card among %d\n",
                        kScales.back(), kScales.front(), most / fewest, most, kScales.back());
        }
        PrintLoad();
    });
}
