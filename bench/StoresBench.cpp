// The chat store receives every agent's chats in batches of about a thousand
// and compares each with the previous one by fingerprints. This measures a
// batch that changes nothing and one that changes every chat, each with the
// per-chat copy the protocol library hands the store, against the cost of the
// fingerprints alone, and an unchanged batch of 1,000 to 100,000 chats per chat
// (the goal's figure: 100,000 against 1,000, timed in turn).

#include "DbUiChatService.h"
#include "DbUiChatServiceImpl.h"
#include "UIChatInfo.h"
#include "UIChatUserInfo.h"

#include "BenchRatios.h"

#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kChats = 1000;
const std::vector<int> kScales = { 1000, 10000, 100000 };

// Chats as the server sends them; the variant changes the visitor's city
// and message count of every chat.
std::vector<std::unique_ptr<UIChatInfo>> MakeBatch(int variant, int count = kChats)
{
    std::vector<std::unique_ptr<UIChatInfo>> chats;
    chats.reserve(count);
    for (int i = 0; i < count; ++i) {
        auto chat = std::make_unique<UIChatInfo>();
        chat->ChatId(QStringLiteral("chat-%1").arg(i));
        chat->CustomerID(QStringLiteral("agent-%1").arg(i % 40));
        chat->ChatUrl(QStringLiteral("https://www.example.com/products/%1.html").arg(i));
        chat->CreateTime(QString::number(1700000000000LL + i));
        chat->Visitor_ip(QStringLiteral("10.0.%1.%2").arg(i / 256).arg(i % 256));
        chat->Visitor_location_country(QStringLiteral("中国"));
        chat->Visitor_location_province(QStringLiteral("广东"));
        chat->Visitor_location_city(variant ? QStringLiteral("深圳") : QStringLiteral("广州"));
        chat->Chat_type(QStringLiteral("1"));
        chat->UserMsgCount(QString::number(3 + variant));
        chat->VisitorMsgCount(QString::number(5 + variant));
        auto* visitor = new UIChatUserInfo;
        visitor->UserType(E_USER_VISITOR);
        visitor->UserId(QStringLiteral("view-%1").arg(i));
        visitor->StaticId(QStringLiteral("static-%1").arg(i));
        chat->AddChatUser(visitor);
        chats.push_back(std::move(chat));
    }
    return chats;
}

const std::vector<std::unique_ptr<UIChatInfo>>& Batch(int variant)
{
    static const auto first = MakeBatch(0);
    static const auto second = MakeBatch(1);
    return variant ? second : first;
}

// The store's work and the copy per chat it takes over (CreateInfo) are
// timed, handed over chat by chat as the protocol library does; the
// library's own chats are built beforehand.
void SendBatch(DbUiChatService& facade, const std::vector<std::unique_ptr<UIChatInfo>>& source)
{
    facade.ClearNewInfo();
    for (const auto& chat : source)
        facade.AddNewInfo(facade.CreateInfo(chat.get()));
    facade.AddNewInfoEnd();
}

void BM_Fingerprints(benchmark::State& state)
{
    const auto& chats = Batch(0);
    for (auto _ : state) {
        for (const auto& chat : chats) {
            benchmark::DoNotOptimize(DbUiChatServiceImpl::Md5(chat.get()));
            benchmark::DoNotOptimize(DbUiChatServiceImpl::Md5Count(chat.get()));
        }
    }
    state.SetItemsProcessed(state.iterations() * kChats);
}
BENCHMARK(BM_Fingerprints);

void BM_BatchUnchanged(benchmark::State& state)
{
    DbUiChatService facade(nullptr);
    SendBatch(facade, Batch(0));
    for (auto _ : state)
        SendBatch(facade, Batch(0));
    state.SetItemsProcessed(state.iterations() * kChats);
}
BENCHMARK(BM_BatchUnchanged);

void BM_BatchAllChanged(benchmark::State& state)
{
    DbUiChatService facade(nullptr);
    int updates = 0;
    QObject receiver;
    QObject::connect(facade.Signal(), &DbUiChatSignal::S_UpdateChat, &receiver, [&](UIChatInfo) { ++updates; },
                     Qt::DirectConnection);
    int variant = 0;
    SendBatch(facade, Batch(variant));
    for (auto _ : state) {
        variant = 1 - variant;
        SendBatch(facade, Batch(variant));
    }
    state.SetItemsProcessed(state.iterations() * kChats);
    state.counters["updates_per_batch"] = BenchRatios::PerIteration(state, updates);
}
BENCHMARK(BM_BatchAllChanged);

double g_unchangedRatio = 0;

// The goal's figure: an unchanged batch with its copies against the
// fingerprints, timed in turn.
void BM_BatchUnchangedAgainstFingerprints(benchmark::State& state)
{
    DbUiChatService facade(nullptr);
    SendBatch(facade, Batch(0));
    BenchRatios::AlternatingRatio ratio;
    for (auto _ : state) {
        ratio.TimePair(
            [] {
                for (const auto& chat : Batch(0)) {
                    benchmark::DoNotOptimize(DbUiChatServiceImpl::Md5(chat.get()));
                    benchmark::DoNotOptimize(DbUiChatServiceImpl::Md5Count(chat.get()));
                }
            },
            [&] { SendBatch(facade, Batch(0)); });
    }
    g_unchangedRatio = ratio.Ratio();
    state.counters["ratio"] = g_unchangedRatio;
}
BENCHMARK(BM_BatchUnchangedAgainstFingerprints);

void BM_BatchUnchangedScaled(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const auto chats = MakeBatch(0, count);
    DbUiChatService facade(nullptr);
    SendBatch(facade, chats);
    for (auto _ : state)
        SendBatch(facade, chats);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_BatchUnchangedScaled)->Arg(kScales[0])->Arg(kScales[1])->Arg(kScales[2])->Unit(benchmark::kNanosecond);

void BM_FingerprintsScaled(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const auto chats = MakeBatch(0, count);
    for (auto _ : state) {
        for (const auto& chat : chats) {
            benchmark::DoNotOptimize(DbUiChatServiceImpl::Md5(chat.get()));
            benchmark::DoNotOptimize(DbUiChatServiceImpl::Md5Count(chat.get()));
        }
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FingerprintsScaled)->Arg(kScales[0])->Arg(kScales[1])->Arg(kScales[2])->Unit(benchmark::kNanosecond);

double g_scaledRatio = 0;
int g_scaledPairs = 0;

// The goal's figure: the time per chat of an unchanged batch of 100,000
// chats against a hundred batches of 1,000, the two timed in turn so a
// change in the machine's load falls on both alike.
void BM_LargestAgainstSmallestInTurn(benchmark::State& state)
{
    const int small = kScales.front();
    const int large = kScales.back();
    const auto smallChats = MakeBatch(0, small);
    const auto largeChats = MakeBatch(0, large);
    DbUiChatService smallFacade(nullptr);
    DbUiChatService largeFacade(nullptr);
    SendBatch(smallFacade, smallChats);
    SendBatch(largeFacade, largeChats);
    BenchRatios::AlternatingRatio ratio;
    for (auto _ : state) {
        ratio.TimePair(
            [&] {
                for (int i = 0; i < large / small; ++i)
                    SendBatch(smallFacade, smallChats);
            },
            [&] { SendBatch(largeFacade, largeChats); });
    }
    g_scaledRatio = ratio.Ratio();
    g_scaledPairs = ratio.Pairs();
    state.counters["ratio"] = g_scaledRatio;
}
BENCHMARK(BM_LargestAgainstSmallestInTurn)->Iterations(15)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return BenchRatios::RunAndPrintRatios(argc, argv, [](const BenchRatios::TimeKeepingReporter& times) {
        const double base = times.Time("BM_Fingerprints");
        if (base > 0) {
            std::printf("batch of %d chats with their copies / fingerprints alone: unchanged %.2f, all changed %.2f\n",
                        kChats, times.Time("BM_BatchUnchanged") / base, times.Time("BM_BatchAllChanged") / base);
        }
        if (g_unchangedRatio > 0) {
            std::printf("batch of %d unchanged chats with their copies / fingerprints alone, timed in turn: %.2f "
                        "(goal <= 1.5)\n",
                        kChats, g_unchangedRatio);
        }
        BenchRatios::PrintPerRecord(times, "BM_BatchUnchangedScaled", kScales);
        if (g_scaledRatio > 0) {
            std::printf("time per chat of an unchanged batch of %d / of %d, timed in turn (median of %d pairs): "
                        "%.2f (goal <= 1.1)\n",
                        kScales.back(), kScales.front(), g_scaledPairs, g_scaledRatio);
        }
        BenchRatios::PrintPerRecord(times, "BM_FingerprintsScaled", kScales);
    });
}
