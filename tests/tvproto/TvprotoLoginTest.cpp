/*
 * Drives a login through SessionService against the scenario's account and follows it through the
 * state signal of LoginService. StartLogin sets the server address and the credentials and then
 * calls Login; the test runs the event loop until the expected number of state changes has come.
 * Each change is an old and a new state, and States turns the recorded signals into pairs that can
 * be compared as one list. The last test looks at the address register by itself.
 */
#include "TvprotoFixture.h"

#include "IProtocolAgent.h"
#include "LoginService.h"
#include "ServiceAddressManager.h"
#include "SessionService.h"

#include "UILoginData.h"
#include "UIUserInfo.h"
#include "TvTestTime.h"

#include <QSignalSpy>
#include <QTest>

#include <algorithm>

namespace {

using LoginTest = TvprotoTest;

// Turns each recorded emission into a pair of old and new state. As plain integers the pairs
// compare directly and print readably when a test fails.
QList<QPair<int, int>> States(const QSignalSpy& spy)
{
    QList<QPair<int, int>> states;
    for (const QList<QVariant>& args : spy)
        states.append({ args.at(0).value<ELOGINSTATUS>(), args.at(1).value<ELOGINSTATUS>() });
    return states;
}

// The order matters: Login takes no arguments and works with what the two calls before it have
// stored.
void StartLogin(const QString& user, const QString& password)
{
    IProtocolAgent::GetInstance()->InitTcpAgent(QStringLiteral("login.example"), QStringLiteral("1890"));
    SessionService::GetInstance()->SetUserPass(user, password);
    SessionService::GetInstance()->Login();
}

TEST_F(LoginTest, RightPasswordGivesRunningThenLoggedIn)
{
    SessionService* session = SessionService::GetInstance();
    QSignalSpy states(session->LoginSignal(), &LoginService::S_LoginStateChanged);
    StartLogin(QStringLiteral("8001"), QStringLiteral("right"));
    // The state itself changes at once, inside Login, while the signal that tells of it comes only
    // through the event loop.
    EXPECT_EQ(session->Status(), E_LOGIN_LOGGING_IN);
    EXPECT_TRUE(states.isEmpty()) << "progress is reported later, never inside Login";

    ASSERT_TRUE(TvTestTime::WaitFor([&] { return states.count() == 2; }, 5000));
    const QList<QPair<int, int>> expected = { { E_LOGIN_NONE, E_LOGIN_LOGGING_IN },
                                              { E_LOGIN_LOGGING_IN, E_LOGIN_ONLINE } };
    EXPECT_EQ(States(states), expected);
    EXPECT_EQ(session->Status(), E_LOGIN_ONLINE);
    ASSERT_NE(session->UserInfo(), nullptr);
    EXPECT_EQ(session->UserInfo()->UserId(), QStringLiteral("8001"));
    EXPECT_EQ(session->UserInfo()->RealName(), QStringLiteral("林晓"));
    EXPECT_EQ(session->UserInfo()->CompanyId(), QStringLiteral("1001"));
    EXPECT_EQ(session->Token(), QStringLiteral("tok-1"));
    ASSERT_NE(session->LoginData(), nullptr);
    // The login data keeps the name that was typed, while the values checked above come from the
    // scenario's account.
    EXPECT_EQ(session->LoginData()->UserName(), QStringLiteral("8001"));
    EXPECT_TRUE(session->GetErrorMsg().isEmpty());
}

TEST_F(LoginTest, EndSignalsFollowTheLogin)
{
    IProtocolAgent* agent = IProtocolAgent::GetInstance();
    QSignalSpy chats(agent, &IProtocolAgent::S_GetCurrentChatEnd);
    QSignalSpy queue(agent, &IProtocolAgent::S_GetWaitQueueEnd);
    QSignalSpy company(agent, &IProtocolAgent::S_GetCompanyInfoEnd);
    StartLogin(QStringLiteral("8001"), QStringLiteral("right"));
    // Only this signal is waited for. The other two are checked right after it without a wait, so
    // they must have arrived by the time it is seen.
    ASSERT_TRUE(TvTestTime::WaitFor([&] { return chats.count() == 1; }, 5000));
    EXPECT_EQ(queue.count(), 1);
    EXPECT_EQ(company.count(), 1);
}

// One pair of credentials that must be refused; the label becomes the test's name, so it may hold
// only letters, digits and underscores.
struct FailedLogin
{
    const char* label;
    const char* user;
    const char* password;
};

void PrintTo(const FailedLogin& login, std::ostream* out)
{
    *out << login.label;
}

class FailedLoginTest : public TvprotoTest, public ::testing::WithParamInterface<FailedLogin>
{
};

TEST_P(FailedLoginTest, GivesStateFourWithTheScenarioText)
{
    SessionService* session = SessionService::GetInstance();
    QSignalSpy states(session->LoginSignal(), &LoginService::S_LoginStateChanged);
    StartLogin(QString::fromUtf8(GetParam().user), QString::fromUtf8(GetParam().password));
    ASSERT_TRUE(TvTestTime::WaitFor([&] { return states.count() == 2; }, 5000));
    const QList<QPair<int, int>> expected = { { E_LOGIN_NONE, E_LOGIN_LOGGING_IN },
                                              { E_LOGIN_LOGGING_IN, E_LOGIN_OFFLINE } };
    EXPECT_EQ(States(states), expected);
    EXPECT_EQ(session->GetErrorMsg(), QStringLiteral("账号或密码错误"));
    // The user information must still be null, so callers have to check it after a login that
    // failed.
    EXPECT_EQ(session->UserInfo(), nullptr);
}

// A wrong password and an unknown account get the same text, so the message does not tell which of
// the two was at fault. "Right" against "right" shows that case counts, and "9999" fails even with
// a password that fits another account.
INSTANTIATE_TEST_SUITE_P(Credentials, FailedLoginTest,
                         ::testing::Values(FailedLogin { "WrongPassword", "8001", "wrong" },
                                           FailedLogin { "UnknownAccount", "9999", "right" },
                                           FailedLogin { "EmptyPassword", "8001", "" },
                                           FailedLogin { "PasswordCaseDiffers", "8001", "Right" }),
                         [](const ::testing::TestParamInfo<FailedLogin>& info) { return info.param.label; });

TEST_F(LoginTest, SecondLoginWhileRunningIsIgnored)
{
    SessionService* session = SessionService::GetInstance();
    QSignalSpy states(session->LoginSignal(), &LoginService::S_LoginStateChanged);
    StartLogin(QStringLiteral("8001"), QStringLiteral("right"));
    // The first login has only begun, since the event loop has not run yet, so this call meets it
    // halfway.
    session->Login();
    ASSERT_TRUE(TvTestTime::WaitFor([&] { return states.count() == 2; }, 5000));
    EXPECT_FALSE(states.wait(50));
    const QList<TvprotoTesting::Command> commands = TvprotoTesting::Commands();
    const auto logins = std::count_if(commands.cbegin(), commands.cend(),
                                      [](const TvprotoTesting::Command& c) { return c.name == "Login"; });
    // The ignored call must leave no trace in the command record either, not merely cause no state
    // change.
    EXPECT_EQ(logins, 1);
}

TEST_F(LoginTest, LoginAgainAfterAFailure)
{
    SessionService* session = SessionService::GetInstance();
    QSignalSpy states(session->LoginSignal(), &LoginService::S_LoginStateChanged);
    StartLogin(QStringLiteral("8001"), QStringLiteral("wrong"));
    ASSERT_TRUE(TvTestTime::WaitFor([&] { return states.count() == 2; }, 5000));
    // The same spy goes on recording, so the second attempt adds changes 3 and 4, found at indexes
    // 2 and 3.
    StartLogin(QStringLiteral("8001"), QStringLiteral("right"));
    ASSERT_TRUE(TvTestTime::WaitFor([&] { return states.count() == 4; }, 5000));
    // The retry starts from E_LOGIN_OFFLINE, where the failure left the session, and not from
    // E_LOGIN_NONE.
    EXPECT_EQ(States(states).at(2), qMakePair(int(E_LOGIN_OFFLINE), int(E_LOGIN_LOGGING_IN)));
    EXPECT_EQ(States(states).at(3), qMakePair(int(E_LOGIN_LOGGING_IN), int(E_LOGIN_ONLINE)));
}

TEST(AddressManagerTest, GivesBackTheFirstRegisteredAddress)
{
    // This test uses no fixture, so it empties the shared register itself, here and again at the
    // end. The null check below holds only after this reset.
    TvprotoTesting::Reset();
    ServiceAddressManager* manager = ServiceAddressManager::GetInstance();
    EXPECT_EQ(manager->GetAddressInfo(), nullptr);
    manager->AddAddressInfo(QStringLiteral("im.example"), QStringLiteral("1890"), false);
    ASSERT_NE(manager->GetAddressInfo(), nullptr);
    EXPECT_EQ(manager->GetAddressInfo()->host, QStringLiteral("im.example"));
    EXPECT_EQ(manager->GetAddressInfo()->port, QStringLiteral("1890"));
    TvprotoTesting::Reset();
}

} // namespace
