/*
 * Parses one input as a scenario and judges the result by whether the parse succeeded. On success
 * CheckLimits tests the ranges and then reads the JSON a second time on its own, to compare the
 * delays the file names with those taken. On failure the values put in beforehand must still be
 * there, with a reason given.
 */
#include "ScenarioChecks.h"

#include "FuzzSupport.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Both limits are ten minutes, one in milliseconds and one in seconds.
constexpr int kLongestDelayMs = 600000;
constexpr int kLongestRobotDelaySeconds = 600;

bool IsSwitch(const QString& value)
{
    return value == QLatin1String("0") || value == QLatin1String("1");
}

// A delay the file names as a whole number of milliseconds in range.
bool NamesDelay(const QJsonObject& root, const char* key, int* ms)
{
    const QJsonValue value = root.value(QLatin1String(key));
    if (!value.isDouble())
        return false;
    const double number = value.toDouble();
    // The range is tested first, so the cast to int only sees values that fit. 50.5 casts to 50
    // and is turned down as not whole.
    if (!(number >= 1 && number <= kLongestDelayMs) || number != static_cast<double>(static_cast<int>(number)))
        return false;
    *ms = static_cast<int>(number);
    return true;
}

void CheckLimits(const QByteArray& text, const Scenario& scenario)
{
    for (const int delay : {scenario.answerDelayMs, scenario.loginDelayMs}) {
        if (delay < 1 || delay > kLongestDelayMs)
            FuzzSupport::Fail("a delay of the service is zero, negative or beyond its bound");
    }
    if (scenario.robot.delaySeconds < 0 || scenario.robot.delaySeconds > kLongestRobotDelaySeconds)
        FuzzSupport::Fail("the robot's delay is negative or beyond its bound");
    for (const ScenarioEvent& event : scenario.events) {
        // -1 is let through as the mark of an event without a time; -2 and below are refused.
        if (event.atMs < -1)
            FuzzSupport::Fail("an event's time is negative");
        if (event.name.isEmpty() || event.type.isEmpty())
            FuzzSupport::Fail("an event without a name or a type was taken");
    }
    for (const ScenarioAccount& account : scenario.accounts) {
        if (account.id.isEmpty())
            FuzzSupport::Fail("an account without an id was taken");
        if (!IsSwitch(account.server.mobileHidden) || !IsSwitch(account.server.mobileHiddenTime))
            FuzzSupport::Fail("a company switch is neither \"0\" nor \"1\"");
    }
    // A delay that is missing, fractional or out of range is not compared here; the limits above
    // are all that binds the value used instead.
    const QJsonObject root = QJsonDocument::fromJson(text).object();
    int named = 0;
    if (NamesDelay(root, "answerDelayMs", &named) && scenario.answerDelayMs != named)
        FuzzSupport::Fail("an answer delay within its range was not taken");
    if (NamesDelay(root, "loginDelayMs", &named) && scenario.loginDelayMs != named)
        FuzzSupport::Fail("a login delay within its range was not taken");
}

} // namespace

namespace ScenarioChecks {

Readers Real()
{
    return {&Scenario::Parse};
}

void Check(const QByteArray& input, const Readers& readers)
{
    Scenario scenario;
    // Marks that a failed parse must leave alone; a reader that resets or half fills the scenario
    // would lose them.
    scenario.loginError = QStringLiteral("before");
    scenario.answerDelayMs = 7;
    QString error;
    if (readers.parse(input, &scenario, &error)) {
        CheckLimits(input, scenario);
        return;
    }
    if (scenario.loginError != QLatin1String("before") || scenario.answerDelayMs != 7 || !scenario.accounts.isEmpty()
        || !scenario.events.isEmpty())
        FuzzSupport::Fail("a scenario that does not parse changed what was there");
    if (error.isEmpty())
        FuzzSupport::Fail("a scenario that does not parse gives no reason");
}

} // namespace ScenarioChecks
