// The scenario's checks refuse what a broken reader makes of a scenario file.
#include "BrokenReadersTest.h"
#include "ScenarioChecks.h"

namespace {

// Both delays are whole and in range, so CheckLimits compares them with what was parsed; raising
// either by one is enough to be caught.
const char kScenario[] = R"({"loginDelayMs": 60, "answerDelayMs": 50,
  "accounts": [{"id": "8001", "password": "p"}],
  "events": [{"name": "e1", "type": "chatOpen", "atMs": 100}]})";

// The real reader with what it read changed by change.
BrokenReader ParsedCase(const char* name, const char* refusal, std::function<void(Scenario&)> change,
                        const char* input = kScenario)
{
    // The closure holds its own copy of change. input is held as a pointer, so it must outlive the
    // case, as the literals and kScenario do.
    return {name, refusal, [=](bool broken) {
                ScenarioChecks::Readers readers = ScenarioChecks::Real();
                if (broken) {
                    readers.parse = [change, real = readers.parse](const QByteArray& json, Scenario* out, QString* error) {
                        const bool parsed = real(json, out, error);
                        // Runs even when parsing failed, which the case with the cut-off JSON
                        // relies on: it turns the 7 that Check put in into 8.
                        change(*out);
                        return parsed;
                    };
                }
                ScenarioChecks::Check(input, readers);
            }};
}

// The id is judged before the switches, so an account with an empty id is refused for that,
// whatever the switches hold.
ScenarioAccount Account(const char* id, const char* mobileHidden)
{
    ScenarioAccount account;
    account.id = QString::fromLatin1(id);
    account.server.mobileHidden = QString::fromLatin1(mobileHidden);
    return account;
}

// The type is filled in so that the name or the time passed is the event's only flaw.
ScenarioEvent Event(const char* name, int atMs)
{
    ScenarioEvent event;
    event.name = QString::fromLatin1(name);
    event.type = QStringLiteral("chatOpen");
    event.atMs = atMs;
    return event;
}

// Check reports the rules in a fixed order, so each change must pass those tested before its own.
// Raising loginDelayMs from 60 to 61 stays within the bounds and is caught only by the last
// comparison, while 600001 is one past the limit and is caught by the first.
TV_BROKEN_READERS_SUITE(ScenarioChecksRefuse)

INSTANTIATE_TEST_SUITE_P(, ScenarioChecksRefuse,
    ::testing::Values(
        ParsedCase("ZeroDelay", "a delay of the service is zero, negative or beyond its bound",
                   [](Scenario& s) { s.loginDelayMs = 0; }),
        ParsedCase("DelayBeyondTenMinutes", "a delay of the service is zero, negative or beyond its bound",
                   [](Scenario& s) { s.answerDelayMs = 600001; }),
        ParsedCase("NegativeRobotDelay", "the robot's delay is negative or beyond its bound",
                   [](Scenario& s) { s.robot.delaySeconds = -1; }),
        ParsedCase("NegativeEventTime", "an event's time is negative", [](Scenario& s) { s.events.append(Event("e2", -5)); }),
        ParsedCase("EventWithoutName", "an event without a name or a type was taken",
                   [](Scenario& s) { s.events.append(Event("", 5)); }),
        ParsedCase("AccountWithoutId", "an account without an id was taken",
                   [](Scenario& s) { s.accounts.append(Account("", "0")); }),
        ParsedCase("SwitchNeitherOffNorOn", "a company switch is neither \"0\" nor \"1\"",
                   [](Scenario& s) { s.accounts.append(Account("8002", "2")); }),
        ParsedCase("AnswerDelayNotTaken", "an answer delay within its range was not taken",
                   [](Scenario& s) { ++s.answerDelayMs; }),
        ParsedCase("LoginDelayNotTaken", "a login delay within its range was not taken",
                   [](Scenario& s) { ++s.loginDelayMs; }),
        ParsedCase("UnparsedChangesWhatWasThere", "a scenario that does not parse changed what was there",
                   [](Scenario& s) { s.answerDelayMs = 8; }, "{\"accounts\": "),
        BrokenReader{"UnparsedWithoutReason", "a scenario that does not parse gives no reason",
                     [](bool broken) {
                         // Built by hand because ParsedCase's change is given the scenario and not
                         // the error text.
                         ScenarioChecks::Readers readers = ScenarioChecks::Real();
                         if (broken) {
                             readers.parse = [real = readers.parse](const QByteArray& json, Scenario* out, QString* error) {
                                 const bool parsed = real(json, out, error);
                                 // Only the reason is taken away; the scenario is left as the real
                                 // reader left it, so the test for changed values passes first.
                                 error->clear();
                                 return parsed;
                             };
                         }
                         ScenarioChecks::Check("{\"accounts\": ", readers);
                     }}),
    BrokenReaderName);

} // namespace
