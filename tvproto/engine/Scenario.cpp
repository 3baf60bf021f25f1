/*
 * Reads a scenario from JSON into plain structures and answers lookups by account id, event name
 * and command. Parse gathers everything in a local Scenario and hands it over at the end, so a
 * failed parse leaves the caller's object as it was. Broken JSON, an account without an id or an
 * event without a name or type fail the whole parse; lesser faults fall back to a default, and
 * some of them are named in the scenario's problems list. Text brings scalar and nested values
 * alike to strings, which is the form the attribute maps hold.
 */
#include "Scenario.h"
#include "StoryClock.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <limits>

namespace {

// Converting a double that does not fit the integer type is undefined: check first.
bool WholeNumber(double number, qint64* whole)
{
    // [-2^63, 2^63): every whole double in it fits a qint64; NaN fails both.
    if (!(number >= -9223372036854775808.0 && number < 9223372036854775808.0))
        return false;
    *whole = static_cast<qint64>(number);
    // The cast drops the fraction, so 1.5 becomes 1 and differs when compared. The output has been
    // written by then, so callers must go by the result and not by the number.
    return static_cast<double>(*whole) == number;
}

// Gives one text form for whatever the scenario's writer chose: 5 and "5" are the same, true is
// "1", a nested list or object becomes compact JSON, and null or a missing value is empty.
QString Text(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Double: {
        const double number = value.toDouble();
        qint64 whole = 0;
        // Whole numbers go through the integer form because QString::number on a double keeps six
        // significant digits: 1700000000000 would come out as "1.7e+12" and be useless as a time
        // or an id.
        return WholeNumber(number, &whole) ? QString::number(whole) : QString::number(number);
    }
    case QJsonValue::Bool:
        // Booleans take the form "1" and "0" that switches are compared with, in Switch below and
        // in the record builder.
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QJsonValue::Array:
    case QJsonValue::Object:
        return QString::fromUtf8(value.isArray() ? QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact)
                                                 : QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    default:
        return QString();
    }
}

// Flattens one level: a nested object stays under its key as JSON text, and null is passed on as
// empty text.
CommInfo Attributes(const QJsonObject& object)
{
    CommInfo info;
    for (auto it = object.begin(); it != object.end(); ++it)
        info.SetValueByKey(it.key(), Text(it.value()));
    return info;
}

// The lenient reading: a value that is no list gives an empty one, and an entry that is no object
// still takes its place as an empty map. ObjectList is the form that reports such things.
QList<CommInfo> AttributeList(const QJsonValue& value)
{
    QList<CommInfo> list;
    for (const QJsonValue& entry : value.toArray())
        list.append(Attributes(entry.toObject()));
    return list;
}

// A number in range, or the default: a bad value never becomes a zero delay.
int Delay(const QJsonValue& value, int fallback)
{
    // A number in quotes is not accepted: "500" gives the fallback.
    if (!value.isDouble())
        return fallback;
    const double number = value.toDouble();
    // The range is checked on the double, before the fraction is cut: 1.9 gives 1, but 0.5 gives
    // the fallback and not 0. The upper end is ten minutes.
    return number >= 1 && number <= 600000 ? static_cast<int>(number) : fallback;
}

// Milliseconds from the start, or -1 for no time (not a number, negative or beyond an int).
int EventTime(const QJsonValue& value)
{
    if (!value.isDouble())
        return -1;
    const double number = value.toDouble();
    // Zero is a proper time, the very start, which is why "no time" needs a negative mark. The
    // range is checked before the cast, and 1500.7 becomes 1500.
    return number >= 0 && number <= std::numeric_limits<int>::max() ? static_cast<int>(number) : -1;
}

// Code and reason are replaced only when their keys are there, so otherwise the defaults of
// ScenarioAnswer stand. A key with null counts as there and gives empty text.
ScenarioAnswer ParseAnswer(const QJsonObject& object)
{
    ScenarioAnswer answer;
    if (object.contains(QStringLiteral("code")))
        answer.code = Text(object.value(QStringLiteral("code")));
    if (object.contains(QStringLiteral("reason")))
        answer.reason = Text(object.value(QStringLiteral("reason")));
    // A body may be written as an object instead of a quoted string; Text turns it into compact
    // JSON.
    answer.body = Text(object.value(QStringLiteral("body")));
    for (const QJsonValue& name : object.value(QStringLiteral("fire")).toArray())
        answer.fire << name.toString();
    return answer;
}

// A list of objects under key; a value of another shape, or an entry that is
// no object, is left out and named in problems.
QList<CommInfo> ObjectList(const QJsonObject& parent, const QString& key, const QString& where,
                           QStringList* problems)
{
    QList<CommInfo> list;
    const QJsonValue value = parent.value(key);
    // Leaving the key out, or giving null, is a normal way to say "none" and is not reported.
    if (value.isUndefined() || value.isNull())
        return list;
    if (!value.isArray()) {
        problems->append(QStringLiteral("%1 is not a list").arg(where));
        return list;
    }
    // One bad entry does not cost the others: of two objects with a 5 between them, both objects
    // are kept and one problem is noted.
    for (const QJsonValue& entry : value.toArray()) {
        if (entry.isObject())
            list.append(Attributes(entry.toObject()));
        else
            problems->append(QStringLiteral("an entry of %1 is not an object").arg(where));
    }
    return list;
}

// An object under key, or nothing (and a problem) for any other shape.
bool ObjectValue(const QJsonObject& parent, const QString& key, const QString& where, QStringList* problems,
                 CommInfo* out)
{
    // The result tells an object that was given, even an empty one, from none at all. On false the
    // output is not touched.
    const QJsonValue value = parent.value(key);
    if (value.isUndefined() || value.isNull())
        return false;
    if (!value.isObject()) {
        problems->append(QStringLiteral("%1 is not an object").arg(where));
        return false;
    }
    *out = Attributes(value.toObject());
    return true;
}

// A switch "0" or "1" (a boolean or the numbers 0 and 1 too), else "0".
QString Switch(const QJsonObject& parent, const QString& key, const QString& where, QStringList* problems)
{
    const QJsonValue value = parent.value(key);
    if (value.isUndefined() || value.isNull())
        return QStringLiteral("0");
    // Text has already made "1" of true and "0" of the number 0, so one comparison covers all the
    // accepted forms. A 2 or a "yes" is reported and counts as off.
    const QString text = Text(value);
    if (text == QLatin1String("0") || text == QLatin1String("1"))
        return text;
    problems->append(QStringLiteral("%1 is neither \"0\" nor \"1\"").arg(where));
    return QStringLiteral("0");
}

ScenarioServerSettings ParseServerSettings(const QJsonObject& account, QStringList* problems)
{
    // Read here just to name the account in problems. Parse checks for an empty id after this
    // call, so it may still be empty.
    const QString id = Text(account.value(QStringLiteral("id")));
    // Holds the id by reference, so it must not outlive this function.
    auto where = [&id](const char* key) { return QStringLiteral("%1 of account %2").arg(QLatin1String(key), id); };
    ScenarioServerSettings server;
    // The flag keeps an empty autoReply object apart from a missing one; the map alone would look
    // the same for both.
    server.hasAutoReply =
        ObjectValue(account, QStringLiteral("autoReply"), where("autoReply"), problems, &server.autoReply);
    server.mobileHidden = Switch(account, QStringLiteral("mobileHidden"), where("mobileHidden"), problems);
    server.mobileHiddenTime = Switch(account, QStringLiteral("mobileHiddenTime"), where("mobileHiddenTime"), problems);
    server.tabs = ObjectList(account, QStringLiteral("tabs"), where("tabs"), problems);
    // The result is not needed: a missing extendInitData and an empty one both leave an empty map.
    ObjectValue(account, QStringLiteral("extendInitData"), where("extendInitData"), problems, &server.extendInitData);
    return server;
}

// Seconds in [0, 600], or the fallback.
int Seconds(const QJsonValue& value, int fallback)
{
    // Unlike Delay this admits 0, for at once. The fraction is cut, so 2.9 gives 2.
    return value.isDouble() && value.toDouble() >= 0 && value.toDouble() <= 600 ? static_cast<int>(value.toDouble())
                                                                               : fallback;
}

ScenarioRobot ParseRobot(const QJsonValue& value)
{
    ScenarioRobot robot;
    // Without a robot object the default is returned, and callers tell it by the present flag.
    if (!value.isObject())
        return robot;
    const QJsonObject object = value.toObject();
    robot.present = true;
    robot.greeting = Text(object.value(QStringLiteral("greeting")));
    robot.fallback = Text(object.value(QStringLiteral("fallback")));
    // The struct's own default is passed in as the fallback, so it is written in one place.
    robot.delaySeconds = Seconds(object.value(QStringLiteral("delaySeconds")), robot.delaySeconds);
    for (const QJsonValue& entry : object.value(QStringLiteral("replies")).toArray()) {
        const QJsonObject fields = entry.toObject();
        ScenarioRobotReply reply;
        reply.keyword = Text(fields.value(QStringLiteral("keyword")));
        reply.reply = Text(fields.value(QStringLiteral("reply")));
        // -1 means that no time was given, or none in range; 0 is a valid number of seconds and
        // could not say that.
        reply.pushSeconds = Seconds(fields.value(QStringLiteral("pushSeconds")), -1);
        // An entry without a keyword has nothing to be found by. This also drops entries that are
        // no objects, since their fields read as empty.
        if (!reply.keyword.isEmpty())
            robot.replies.append(reply);
    }
    return robot;
}

} // namespace

// Returns false with a message when the scenario cannot be used; error may be null for a caller
// that does not want the text. Success does not mean faultless: look at the problems list too.
bool Scenario::Parse(const QByteArray& json, Scenario* out, QString* error)
{
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isObject()) {
        if (error) {
            if (parseError.error == QJsonParseError::NoError) {
                *error = QStringLiteral("the scenario is not a JSON object");
            } else {
                // An editor shows lines and columns, not byte offsets. The
                // parser's offset is mostly just past the character it stopped at.
                const QByteArray before = json.left(parseError.offset);
                const int line = before.count('\n') + 1;
                // Counted on decoded text, so a Chinese character is one column and not three
                // bytes. On the first line lastIndexOf gives -1 and mid(0) takes it from its
                // start. A stop right after a line break would give 0, hence the minimum of 1.
                const int column = qMax(1, QString::fromUtf8(before.mid(before.lastIndexOf('\n') + 1)).size());
                *error = QStringLiteral("line %1, column %2: %3")
                             .arg(line)
                             .arg(column)
                             .arg(parseError.errorString());
            }
        }
        return false;
    }
    const QJsonObject root = doc.object();
    Scenario scenario;
    if (root.value(QStringLiteral("loginError")).isString())
        scenario.loginError = root.value(QStringLiteral("loginError")).toString();
    const QJsonValue loginTime = root.value(QStringLiteral("loginTime"));
    if (!loginTime.isUndefined() && !loginTime.isNull()) {
        // Tried against the story clock's own format and then kept as text. A time that does not
        // fit is noted and left out, so the scenario still loads.
        if (QDateTime::fromString(Text(loginTime), StoryClock::TimeFormat()).isValid())
            scenario.loginTime = Text(loginTime);
        else
            scenario.problems.append(QStringLiteral("loginTime is no time \"yyyy-MM-dd hh:mm:ss\""));
    }
    // The fresh scenario's own values serve as fallbacks here, so the defaults live in its
    // declaration.
    scenario.answerDelayMs = Delay(root.value(QStringLiteral("answerDelayMs")), scenario.answerDelayMs);
    scenario.loginDelayMs = Delay(root.value(QStringLiteral("loginDelayMs")), scenario.loginDelayMs);

    for (const QJsonValue& entry : root.value(QStringLiteral("accounts")).toArray()) {
        const QJsonObject object = entry.toObject();
        ScenarioAccount account;
        // Through Text, so an id written as the number 1001 matches a login as "1001".
        account.id = Text(object.value(QStringLiteral("id")));
        account.password = Text(object.value(QStringLiteral("password")));
        account.token = Text(object.value(QStringLiteral("token")));
        account.agent = Attributes(object.value(QStringLiteral("agent")).toObject());
        for (const QJsonValue& key : object.value(QStringLiteral("permissions")).toArray())
            account.permissions << key.toString();
        account.companyConfig = Attributes(object.value(QStringLiteral("companyConfig")).toObject());
        account.companyInfo = Attributes(object.value(QStringLiteral("companyInfo")).toObject());
        account.extString = Text(object.value(QStringLiteral("extString")));
        account.summarizeOnClose = Text(object.value(QStringLiteral("summarizeOnClose")));
        account.server = ParseServerSettings(object, &scenario.problems);
        // Accounts are found by id alone, so one without could never be reached. It fails the
        // parse, which also catches an entry that is no object.
        if (account.id.isEmpty()) {
            if (error)
                *error = QStringLiteral("an account without an id");
            return false;
        }
        scenario.accounts.append(account);
    }
    // These lists are read leniently and without a report; pastChats and notices below are the
    // ones whose wrong shapes are noted.
    scenario.departments = AttributeList(root.value(QStringLiteral("departments")));
    scenario.colleagues = AttributeList(root.value(QStringLiteral("colleagues")));
    scenario.sites = AttributeList(root.value(QStringLiteral("sites")));
    scenario.summaryTags = AttributeList(root.value(QStringLiteral("summaryTags")));
    scenario.visitorColumns = AttributeList(root.value(QStringLiteral("visitorColumns")));
    scenario.visitors = AttributeList(root.value(QStringLiteral("visitors")));
    scenario.queue = AttributeList(root.value(QStringLiteral("queue")));
    scenario.chats = AttributeList(root.value(QStringLiteral("chats")));
    scenario.pastChats = ObjectList(root, QStringLiteral("pastChats"), QStringLiteral("pastChats"), &scenario.problems);
    scenario.notices = ObjectList(root, QStringLiteral("notices"), QStringLiteral("notices"), &scenario.problems);
    // Kept as JSON because these nest: Attributes would turn their children into text, and
    // RecordBuilder walks phrases and summary categories as trees.
    scenario.companyPhrases = root.value(QStringLiteral("companyPhrases")).toArray();
    scenario.summaryCategories = root.value(QStringLiteral("summaryCategories")).toArray();
    scenario.menuIcons = root.value(QStringLiteral("menuIcons")).toArray();
    scenario.robot = ParseRobot(root.value(QStringLiteral("robot")));

    // Events stay in the order of the file and are not sorted by time.
    for (const QJsonValue& entry : root.value(QStringLiteral("events")).toArray()) {
        const QJsonObject object = entry.toObject();
        ScenarioEvent event;
        event.name = Text(object.value(QStringLiteral("name")));
        event.type = Text(object.value(QStringLiteral("type")));
        // A missing or bad time is no failure; the event is kept with -1. Name and type are what
        // it cannot do without.
        event.atMs = EventTime(object.value(QStringLiteral("at")));
        event.data = Attributes(object.value(QStringLiteral("data")).toObject());
        if (event.name.isEmpty() || event.type.isEmpty()) {
            if (error)
                *error = QStringLiteral("an event without a name or a type");
            return false;
        }
        scenario.events.append(event);
    }

    const QJsonObject answers = root.value(QStringLiteral("answers")).toObject();
    // A command's answer is stored under the command's name; the key "default" is stored like the
    // others and gets its meaning in AnswerFor.
    for (auto it = answers.begin(); it != answers.end(); ++it)
        scenario.answers.insert(it.key(), ParseAnswer(it.value().toObject()));
    scenario.service = ServiceData::Parse(root);

    *out = scenario;
    return true;
}

// The first account with the id wins when it occurs twice; null when there is none. The pointer
// leads into the scenario's own list, so it holds only until the list changes or the scenario
// goes.
const ScenarioAccount* Scenario::FindAccount(const QString& id) const
{
    for (const ScenarioAccount& account : accounts) {
        if (account.id == id)
            return &account;
    }
    return nullptr;
}

// The form for changing an account in place. Looping over a non-const Qt list detaches it from its
// copies first, so a change made through the pointer does not reach another copy of the scenario.
ScenarioAccount* Scenario::FindAccount(const QString& id)
{
    for (ScenarioAccount& account : accounts) {
        if (account.id == id)
            return &account;
    }
    return nullptr;
}

// Names are compared exactly, and the first of two equal ones is found; null when there is none.
const ScenarioEvent* Scenario::FindEvent(const QString& name) const
{
    for (const ScenarioEvent& event : events) {
        if (event.name == name)
            return &event;
    }
    return nullptr;
}

// The command's own answer, else the one under "default", else a default-made ScenarioAnswer. The
// two are not merged: an answer that gives only a code takes no body from "default".
ScenarioAnswer Scenario::AnswerFor(const QString& command) const
{
    if (answers.contains(command))
        return answers.value(command);
    return answers.value(QStringLiteral("default"));
}
