// The agent's close of a running chat against what the service does with it:
// the lists it wrote before it dealt with the close are passed over, the list
// asked for after the close judges it, a close it did not take brings the
// chat back whole with one tip, and a chat cleared after its end opens again
// at once. The timings are a property: the close's answer (up to 10 s late),
// the lists and the visitor's lines come in seeded random orders.
#include "ChatControlTestSupport.h"
#include "TvTestClock.h"
#include "ViewModelsTestSupport.h"

#include "ChatCloseWatch.h"
#include "ChatListRefresh.h"
#include "CommonSignalController.h"
#include "MChatItemData.h"
#include "UIBaseChatTreeModel.h"
#include "UICommonDataModel.h"
#include "UIWSChatTreeModel.h"

#include "DbUiConversationService.h"
#include "Im_Message.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSignalSpy>

#include <algorithm>
#include <memory>
#include <random>
#include <utility>

namespace {

using ChatControlTest::ControlFixture;

const QString kChat = QStringLiteral("c1");
const QString kVisitor = QStringLiteral("v1");
const QString kNotTakenTip = QStringLiteral("提示|对话关闭失败，该对话仍在进行中！");

class StandardClosingList : public UIBaseChatTreeModel
{
};

enum class ListKind
{
    Standard,
    Edition4,
};

void PrintTo(ListKind kind, std::ostream* os)
{
    *os << (kind == ListKind::Standard ? "standard" : "edition4");
}

// One thing that reaches the client at a time after the agent's close.
struct Happening
{
    enum Kind
    {
        StaleList,     // a list the service wrote before it dealt with the close
        RefreshAnswer, // the answer to the agent's refresh asked before the close
        Line,          // the visitor writes
        Answer,        // the service takes the close (or refuses it, silently)
        LaterList,     // a list written after a refusal
        ListAnswer,    // the answer to the list asked for after the close
    };
    qint64 at = 0;
    Kind kind = Line;
};

struct Story
{
    bool taken = false;
    bool refreshing = false; // the agent's refresh was still unanswered at the close
    qint64 answerAt = 0;
    qint64 end = 0;
    std::vector<Happening> happenings;
};

const qint64 kLatestAnswerMs = 10000;

Story MakeStory(std::mt19937& random)
{
    const auto uniform = [&random](qint64 from, qint64 to) {
        return std::uniform_int_distribution<qint64>(from, to)(random);
    };
    Story story;
    story.taken = uniform(0, 1) == 1;
    story.refreshing = uniform(0, 1) == 1;
    story.answerAt = uniform(0, 1) == 1 ? uniform(0, kLatestAnswerMs) : uniform(0, 10);
    // The service answers in the order asked: the list after the close.
    const qint64 listAt = story.answerAt + uniform(0, 1) * uniform(0, 500);
    story.end = kLatestAnswerMs + 2000;
    story.happenings.push_back({story.answerAt, Happening::Answer});
    story.happenings.push_back({listAt, Happening::ListAnswer});
    if (story.refreshing)
        story.happenings.push_back({uniform(0, story.answerAt), Happening::RefreshAnswer});
    for (qint64 n = uniform(0, 3); n > 0; --n)
        story.happenings.push_back({uniform(0, story.answerAt), Happening::StaleList});
    // A visitor whose chat the service ended writes no more into it.
    const qint64 lastLine = story.taken ? story.answerAt : story.end;
    for (qint64 n = uniform(0, 3); n > 0; --n)
        story.happenings.push_back({uniform(0, lastLine), Happening::Line});
    if (!story.taken) {
        for (qint64 n = uniform(0, 2); n > 0; --n)
            story.happenings.push_back({uniform(story.answerAt, story.end), Happening::LaterList});
    }
    // At one time the service's order holds: what it wrote before it dealt
    // with the close comes first, its list asked after the close last.
    std::stable_sort(story.happenings.begin(), story.happenings.end(), [](const Happening& a, const Happening& b) {
        return std::make_pair(a.at, int(a.kind)) < std::make_pair(b.at, int(b.kind));
    });
    return story;
}

class ChatControlClose : public ControlFixture, public ::testing::WithParamInterface<ListKind>
{
protected:
    void SetUp() override
    {
        ControlFixture::SetUp();
        // What the stand-in does after the login (its first, empty lists)
        // comes before its answer to a later command: the lists here are the
        // test's own from then on.
        QSignalSpy answered(IProtocolAgent::GetInstance(), &IProtocolAgent::S_GetAIChatSizeFinished);
        IProtocolAgent::GetInstance()->GetAIChatSize();
        ASSERT_TRUE(answered.wait(TvTestTime::Scaled(5000)));
    }

    void TearDown() override
    {
        ChatCloseWatch::GetInstance()->Reset();
        if (m_list)
            InProcessWiring::Unplug(m_list.get());
        m_list.reset();
        ControlFixture::TearDown();
    }

    void MakeList(ListKind kind)
    {
        if (m_list)
            InProcessWiring::Unplug(m_list.get());
        if (kind == ListKind::Standard)
            m_list = std::make_unique<StandardClosingList>();
        else
            m_list = std::make_unique<UIWSChatTreeModel>();
        m_list->Init();
        m_list->SetUserId(QStringLiteral("8001"));
    }

    // The service lists the chat, or (false) no longer does.
    void ServiceLists(bool listed)
    {
        QList<UIChatInfo*> list;
        if (listed)
            list.append(ViewModelsTest::MakeChat(kChat, QStringLiteral("8001"), kVisitor));
        Data()->ConversationService()->TempCacheChatList(list);
        qDeleteAll(list);
        UICommonDataModel::GetInstance()->RemoveChatCache(kChat);
    }

    void Announce(bool added)
    {
        std::unique_ptr<UIChatInfo> chat(ViewModelsTest::MakeChat(kChat, QStringLiteral("8001"), kVisitor));
        if (added)
            emit Bus()->S_AddChat(*chat);
        else
            emit Bus()->S_UpdateChat(*chat);
    }

    void Line(int number)
    {
        Im_Message line;
        line.SetValueByKey(QStringLiteral("type"), QStringLiteral("message"));
        line.SetValueByKey(QStringLiteral("colleagueMessage"), QStringLiteral("0"));
        line.SetValueByKey(QStringLiteral("chatId"), kChat);
        line.SetValueByKey(QStringLiteral("fromUserId"), kVisitor);
        line.SetValueByKey(QStringLiteral("msg"), QStringLiteral("第%1句").arg(number));
        emit Bus()->S_ReceiveMessage(line);
    }

    // The agent's running chat, on show in the list.
    void OpenChat()
    {
        ChatCloseWatch::GetInstance()->Reset();
        ChatListRefresh::ForgetAsked();
        Tips().clear();
        Data()->ConversationService()->ClearChatList();
        AddChat(kChat, kVisitor);
        ServiceLists(true);
        Announce(true);
    }

    void Settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    MChatItemData* Row() const { return m_list->GetChatItemByUserId(kVisitor); }

    static CommonSignalController* Bus() { return CommonSignalController::GetInstance(); }

    // The service's answer to a request for its list (the test plays the
    // service: the stand-in answers none of them).
    static void ListAnswered() { emit Bus()->S_GetCurrentChatEnd(); }

    QByteArray ScenarioText() const override
    {
        QJsonObject scenario = QJsonDocument::fromJson(ChatControlTest::Scenario()).object();
        QJsonObject answers = scenario.value(QStringLiteral("answers")).toObject();
        answers.insert(QStringLiteral("GetCurrentChat"), QJsonObject{{"code", "500"}});
        scenario.insert(QStringLiteral("answers"), answers);
        return QJsonDocument(scenario).toJson();
    }

    // The program's clock moved on to that time.
    void At(qint64 at) { m_clock.Advance(at - Now()); }
    static qint64 Now() { return TvTestClock::NowMs(); }

    std::unique_ptr<UIBaseChatTreeModel> m_list;
    TvTestClock m_clock;
};

// Whatever the order and the delays of the close's answer, the lists and the
// visitor's lines: a close the service took keeps the chat closed without a
// word, however late it took it; a close it did not take shows the chat again
// once the list asked for after the close says so, with the record it keeps
// asked for, and tells the agent once.
TEST_P(ChatControlClose, AChatComesBackOnlyWhenTheServiceDidNotTakeTheClose)
{
    MakeList(GetParam());
    // TV_TEST_SEED replays one run.
    const QByteArray replay = qgetenv("TV_TEST_SEED");
    const unsigned firstSeed = replay.isEmpty() ? std::random_device{}() : replay.toUInt();
    const int kRuns = replay.isEmpty() ? 300 : 1;
    for (int run = 0; run < kRuns; ++run) {
        const unsigned seed = firstSeed + unsigned(run);
        SCOPED_TRACE(::testing::Message() << "seed " << seed);
        std::mt19937 random(seed);
        const Story story = MakeStory(random);
        OpenChat();
        ASSERT_NE(Row(), nullptr);
        QSignalSpy notTaken(ChatCloseWatch::GetInstance(), &ChatCloseWatch::S_CloseNotTaken);
        if (story.refreshing)
            ChatListRefresh::Ask();

        const qint64 closedAt = Now();
        emit Bus()->S_OnChatItemCloseClicked(kVisitor, kChat);
        ASSERT_EQ(Row(), nullptr);
        ASSERT_TRUE(ChatCloseWatch::GetInstance()->IsWatching(kChat));

        int lines = 0;
        bool listAnswered = false;
        bool backAtListAnswer = false;
        for (const Happening& happening : story.happenings) {
            At(closedAt + happening.at);
            switch (happening.kind) {
            case Happening::StaleList:
            case Happening::LaterList:
                Announce(std::uniform_int_distribution<int>(0, 1)(random) == 1);
                break;
            case Happening::Line:
                Line(++lines);
                break;
            case Happening::RefreshAnswer:
                Announce(false);
                ListAnswered();
                break;
            case Happening::Answer:
                if (story.taken) {
                    ServiceLists(false);
                    emit Bus()->S_DelChat(kChat, kVisitor);
                }
                break;
            case Happening::ListAnswer:
                if (!story.taken)
                    Announce(false);
                ListAnswered();
                listAnswered = true;
                break;
            }
            Settle();
            if (story.taken || !listAnswered) {
                ASSERT_EQ(Row(), nullptr) << "at " << happening.at << " ms, kind " << happening.kind;
            }
            if (happening.kind == Happening::ListAnswer)
                backAtListAnswer = Row() != nullptr;
        }
        At(closedAt + story.end);
        Settle();

        if (story.taken) {
            EXPECT_EQ(Row(), nullptr);
            EXPECT_TRUE(notTaken.isEmpty());
            EXPECT_TRUE(Tips().isEmpty()) << Tips().join(QLatin1Char('\n')).toStdString();
            continue;
        }
        EXPECT_TRUE(backAtListAnswer);
        ASSERT_NE(Row(), nullptr);
        EXPECT_EQ(Row()->GetChatState(), E_CHATITEM_CHAT);
        // It began before it shows again: its page asks for the whole record.
        EXPECT_TRUE(Row()->AsksForEarlierRecord());
        EXPECT_TRUE(Data()->ConversationService()->CheckChat(kChat));
        EXPECT_EQ(notTaken.size(), 1);
        EXPECT_EQ(Tips(), QStringList{kNotTakenTip});
    }
}

// The chat comes back as the agent's running chat everywhere: in the
// conversation store (sending, counts), on the bus as a chat open again, with
// its record asked for.
TEST_P(ChatControlClose, AChatBroughtBackIsTheAgentsRunningChatAgain)
{
    MakeList(GetParam());
    OpenChat();
    emit Bus()->S_OnChatItemCloseClicked(kVisitor, kChat);
    EXPECT_TRUE(Commands().contains(QStringLiteral("DoExecCommChatMessageCmd(chatId=c1, action=1, text=)")))
        << Commands().join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(Data()->ConversationService()->CheckChat(kChat));
    QSignalSpy added(Bus(), &CommonSignalController::S_AddChat);

    // The list is asked for after the close, and its answer still names the chat.
    const QStringList sent = Commands();
    const int close = sent.indexOf(QStringLiteral("DoExecCommChatMessageCmd(chatId=c1, action=1, text=)"));
    EXPECT_GT(sent.indexOf(QRegularExpression(QStringLiteral("GetCurrentChat\\(.*\\)")), close), close)
        << sent.join(QLatin1Char('\n')).toStdString();
    m_clock.Advance(kLatestAnswerMs);
    Settle();
    EXPECT_TRUE(added.isEmpty());
    ListAnswered();
    ASSERT_EQ(added.size(), 1);
    const UIChatInfo announced = added.first().first().value<UIChatInfo>();
    EXPECT_EQ(announced.ChatId(), kChat);
    EXPECT_FALSE(announced.NewChat());
    EXPECT_TRUE(Data()->ConversationService()->CheckChat(kChat));
    ASSERT_NE(Row(), nullptr);
    // The page the row brings back asks the service for the chat's record.
    emit Bus()->S_OnAddChatItemData(Row());
    EXPECT_TRUE(Commands().contains(QStringLiteral("GetCurrentChatRecord(chatId=c1)")))
        << Commands().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Tips(), QStringList{kNotTakenTip});
}

// A chat the service ended and the agent cleared, with the right to end chats
// or without: the same chat opening again under its id shows at once.
TEST_P(ChatControlClose, AClearedEndedChatOpensAgainAtOnce)
{
    MakeList(GetParam());
    for (const bool mayEnd : {true, false}) {
        SCOPED_TRACE(mayEnd ? "with KillChat" : "without KillChat");
        Grant(mayEnd ? ChatControlTest::AllPermissions() : QStringList{QStringLiteral("AcceptChat")});
        OpenChat();
        emit Bus()->S_ReceiveChatCloseMsg(kChat, kVisitor, QStringLiteral("1"));
        ASSERT_NE(Row(), nullptr);
        // The row's ✕ asks the gate, which learns the row shows its chat ended.
        ASSERT_TRUE(Conversion()->MayCloseChatRow(kVisitor, kChat, true));
        emit Bus()->S_OnChatItemCloseClicked(kVisitor, kChat);
        ASSERT_EQ(Row(), nullptr);
        EXPECT_FALSE(ChatCloseWatch::GetInstance()->IsWatching(kChat));

        Announce(true);
        ASSERT_NE(Row(), nullptr);
        EXPECT_EQ(Row()->GetChatState(), E_CHATITEM_CHAT);
        EXPECT_TRUE(Tips().isEmpty()) << Tips().join(QLatin1Char('\n')).toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Lists, ChatControlClose, ::testing::Values(ListKind::Standard, ListKind::Edition4),
                         [](const ::testing::TestParamInfo<ListKind>& info) {
                             return std::string(info.param == ListKind::Standard ? "standard" : "edition4");
                         });

} // namespace
