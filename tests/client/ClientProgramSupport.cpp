/*
 * Prepares what whole-program tests feed to a client and reads back what it shows or prints.
 * Scenario builders produce JSON, the environment functions choose between the test X display and
 * offscreen, and SaveAutoLogin writes the account the client logs in with. AutoLoginOnDisplay
 * joins the last two into variables that RunningClient lays over the system environment. The
 * error-output helpers search text already collected, while the X11 part opens connections of its
 * own to park the pointer, find windows and copy their pixels.
 */
#include "ClientProgramSupport.h"

#include "ScreenshotSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace ClientProgram {

// The port is replaced in the raw text, before parsing, so it changes wherever that address stands
// in the file. Port 0 lets the system pick a free one.
QByteArray DemoScenario()
{
    QByteArray text = TestSupport::ReadAll(TestSupport::BinDir() + QStringLiteral("/scenario/demo.json"));
    text.replace("127.0.0.1:8080", "127.0.0.1:0");
    QJsonObject scenario = QJsonDocument::fromJson(text).object();
    QJsonArray events;
    for (const QJsonValue& value : scenario.value(QStringLiteral("events")).toArray()) {
        QJsonObject event = value.toObject();
        // An event without "at" reads as -1 and passes through unchanged. Otherwise 10000 becomes
        // 2000 and 30000 becomes 6000, while 30001 loses its time and no longer fires by the
        // clock.
        const int at = event.value(QStringLiteral("at")).toInt(-1);
        if (at > 30000)
            event.remove(QStringLiteral("at"));
        else if (at >= 0)
            event.insert(QStringLiteral("at"), at / 5);
        events.append(event);
    }
    scenario.insert(QStringLiteral("events"), events);
    return QJsonDocument(scenario).toJson();
}

// times must not be 0. The division drops the remainder: 2000 at three times the speed gives 666.
QByteArray SpedUp(QJsonObject scenario, int times)
{
    QJsonArray events = scenario.value(QStringLiteral("events")).toArray();
    for (int i = 0; i < events.size(); ++i) {
        QJsonObject event = events.at(i).toObject();
        if (event.contains(QStringLiteral("at"))) // the others follow another event
            event[QStringLiteral("at")] = event.value(QStringLiteral("at")).toInt() / times;
        // event is a copy, so it has to be stored back into the array, and the array back into the
        // scenario below.
        events[i] = event;
    }
    scenario[QStringLiteral("events")] = events;
    scenario[QStringLiteral("loginDelayMs")] = 20;
    scenario[QStringLiteral("answerDelayMs")] = 20;
    return QJsonDocument(scenario).toJson();
}

QProcessEnvironment DisplayEnvironment(const QByteArray& display)
{
    QProcessEnvironment env;
    if (display.isEmpty()) {
        // Off the display nothing touches an X server: such suites run
        // beside those of the test display, whose hands aim with its pointer.
        env.insert("QT_QPA_PLATFORM", "offscreen");
        // Set to empty rather than left out: RunningClient starts from the system environment, and
        // a missing key would let the inherited display through.
        env.insert("DISPLAY", QString());
        env.insert("ASAN_OPTIONS", qEnvironmentVariable("ASAN_OPTIONS"));
        return env;
    }
    // The tests click with QTest, which leaves the real pointer where an
    // earlier test put it; resting over a list it would hold the list's rows.
    ParkPointer(display);
    TestSupport::UseX11Display(&env, QString::fromLatin1(display));
    // The client checks its leaks on the display as it does offscreen: it is
    // ended the agent's way, and what X's libraries keep is suppressed.
    env.insert("ASAN_OPTIONS", qEnvironmentVariable("ASAN_OPTIONS"));
    return env;
}

// The password is stored in base64. The result of mkpath is not checked here; a folder that cannot
// be made shows up as a failed write.
bool SaveAutoLogin(const QString& appData)
{
    QDir().mkpath(appData + "/TOVIRAIM");
    return TestSupport::WriteAll(appData + "/TOVIRAIM/locSetting.conf",
        "{\"currentaccount\": {\"username\": \"8001\", \"password\": \"" + QByteArray("demo8001").toBase64()
            + "\", \"autologin\": \"1\", \"rememberpassword\": \"1\", \"state\": \"0\"}, \"accountlist\": []}");
}

// The client on the test display and a scenario, with the demo account 8001
// saved for an automatic login in its application-data folder.
bool AutoLoginOnDisplay(const QString& appData, const QString& scenario, const QByteArray& display,
                        QProcessEnvironment* env)
{
    // Variables already in env stay unless the display's have the same name. The scenario and data
    // folder are set last, so they win over both.
    const QProcessEnvironment onDisplay = DisplayEnvironment(display);
    for (const QString& key : onDisplay.keys())
        env->insert(key, onDisplay.value(key));
    env->insert("TVPROTO_SCENARIO", scenario);
    env->insert("APPDATA", appData);
    return SaveAutoLogin(appData);
}

// Builds the JSON as text, each optional section bringing its own leading comma. Nothing is
// escaped, so permissions must be plain words, and events must be JSON objects separated by commas
// with none at the end.
QByteArray AgentScenario(const QStringList& permissions, const QByteArray& events, bool answered)
{
    QByteArray scenario = R"({"loginDelayMs": 20, "answerDelayMs": 20,
        "accounts": [{"id": "8001", "password": "demo8001", "token": "t-8001",
                      "agent": {"nickName": "小林", "realName": "林晓", "companyId": "1001"})";
    // Still inside the account object, which the "}]" below closes. The permissions a and b become
    // ["a", "b"].
    if (!permissions.isEmpty())
        scenario += ",\n                      \"permissions\": [\"" + permissions.join("\", \"").toUtf8() + "\"]";
    scenario += "}]";
    if (!events.isEmpty())
        scenario += ",\n        \"events\": [\n" + events + "]";
    if (answered)
        scenario += R"(,
        "answers": {"default": {"code": "200", "reason": "ok", "body": ""}})";
    return scenario + '}';
}

// Number 7 gives chat "c7" and visitor "v7". Both values go in with one arg() call, so a "%1"
// within the message is not replaced. The message must already be valid inside a JSON string, and
// the result has no outer commas.
QByteArray VisitorChatEvents(const QString& number, const QString& message)
{
    return QStringLiteral(R"(          {"name": "opens", "type": "chatOpen", "at": 1500,
           "data": {"chatId": "c%1", "vid": "v%1", "staticId": "st%1", "customerId": "8001",
                    "customerName": "林晓", "siteId": "s1", "chat_type": "1"}},
          {"name": "writes", "type": "message", "at": 2000,
           "data": {"type": "message", "chatId": "c%1", "fromUserId": "v%1", "toUserId": "8001",
                    "msg": "%2", "colleagueMessage": "0"}})")
        .arg(number, message)
        .toUtf8();
}

int SanitizerReportAt(const QByteArray& errors)
{
    // "==<pid>==ERROR: LeakSanitizer: ...", AddressSanitizer's likewise, the
    // leak checker's own failure, and undefined behaviour's "<file>:<line>:
    // <column>: runtime error: ..." from the start of its line.
    static const QRegularExpression report(
        QStringLiteral("==\\d+==ERROR: \\w*Sanitizer|\\w*Sanitizer has encountered a fatal error|^\\S+:\\d+:\\d+: runtime error: "),
        QRegularExpression::MultilineOption);
    // Latin-1 turns each byte into one character, so the position found is also a byte offset,
    // which RunningClient::End() uses to cut the report out of the raw output. UTF-8 decoding
    // would shift it after any non-ASCII text.
    const QRegularExpressionMatch found = report.match(QString::fromLatin1(errors));
    return found.hasMatch() ? found.capturedStart() : -1;
}

// Later lines overwrite earlier ones: with prefix "rows=", the lines "rows=3" and "rows=5" give
// "5". Within one line the last occurrence counts.
QString LastTold(const QByteArray& errors, const QString& prefix)
{
    QString told;
    for (const QString& line : QString::fromUtf8(errors).split(QLatin1Char('\n'))) {
        const int at = line.lastIndexOf(prefix);
        if (at >= 0)
            told = line.mid(at + prefix.size());
    }
    return told;
}

PageWindowProgram::PageWindowProgram(const QString& name, const QByteArray& display)
{
    // Starts from the whole system environment, since nothing is merged in later as RunningClient
    // does.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    TestSupport::UseX11Display(&env, QString::fromLatin1(display));
    m_process.setProcessEnvironment(env);
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.start(TestSupport::BinDir() + QLatin1Char('/') + name, QStringList());
}

PageWindowProgram::~PageWindowProgram()
{
    // Waiting after the kill lets the process be reaped before its QProcess is destroyed.
    m_process.kill();
    m_process.waitForFinished(TvTestTime::Scaled(5000));
}

} // namespace ClientProgram

#ifdef TV_TEST_HAVE_X11
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "X11WindowSearch.h"

namespace ClientProgram {

// XOpenDisplay gives null when the display cannot be opened, so callers must check Get() before
// using it.
TestDisplay::TestDisplay(const QByteArray& name)
    : m_display(XOpenDisplay(name.constData()))
{
}

// Clearing the pointer makes a second call harmless, as when the destructor follows an explicit
// Close().
void TestDisplay::Close()
{
    if (m_display)
        XCloseDisplay(m_display);
    m_display = nullptr;
}

void ParkPointer(const QByteArray& name)
{
    TestDisplay display(name);
    if (!display.Get())
        return;
    const Window root = DefaultRootWindow(display.Get());
    XWindowAttributes screen = {};
    if (!XGetWindowAttributes(display.Get(), root, &screen))
        return;
    // With None as the source window the move is absolute within the root. Coordinates start at 0,
    // so a 1280 by 1024 screen gives (1279, 1023).
    XWarpPointer(display.Get(), None, root, 0, 0, 0, 0, screen.width - 1, screen.height - 1);
    // Waits until the server has handled the move, so the pointer is parked before the caller
    // starts a client.
    XSync(display.Get(), False);
}

unsigned long WaitForShownWindow(_XDisplay* display, const QByteArray& title, int timeoutMs)
{
    Window window = 0;
    const bool shown = TvTestTime::WaitFor(
        [&] {
            // Searched afresh on every try, as the window may not exist yet. Being found is not
            // enough: IsViewable also requires its ancestors to be mapped. On timeout the result
            // is 0 even if an unmapped window was found.
            window = TestSupport::FindWindowByTitle(display, DefaultRootWindow(display), title);
            XWindowAttributes attributes = {};
            return window && XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
        },
        timeoutMs);
    return shown ? window : 0;
}

QImage WindowPicture(_XDisplay* display, unsigned long window)
{
    XWindowAttributes attributes = {};
    if (!XGetWindowAttributes(display, window, &attributes))
        return QImage();
    // The window must be viewable for this call, and parts covered by other windows may show those
    // windows' pixels.
    XImage* image = XGetImage(display, window, 0, 0, unsigned(attributes.width), unsigned(attributes.height),
                              AllPlanes, ZPixmap);
    if (!image)
        return QImage();
    QImage picture(attributes.width, attributes.height, QImage::Format_RGB32);
    for (int y = 0; y < attributes.height; ++y) {
        for (int x = 0; x < attributes.width; ++x)
            picture.setPixel(x, y, QRgb(XGetPixel(image, x, y)) | 0xff000000u);
    }
    XDestroyImage(image);
    return picture;
}

QImage PaintedWindowPicture(_XDisplay* display, unsigned long window, int step, int colours, int timeoutMs)
{
    QImage picture;
    // The result of the wait is ignored on purpose: after a timeout the caller gets the last
    // picture, possibly a null one, and has to judge it.
    TvTestTime::WaitFor(
        [&] {
            picture = WindowPicture(display, window);
            return ScreenshotSupport::SampledColours(picture, step) > colours;
        },
        timeoutMs);
    return picture;
}

} // namespace ClientProgram
#else
namespace ClientProgram {

// DisplayEnvironment calls this in every build, so one without X11 still needs a definition.
void ParkPointer(const QByteArray&)
{
}

} // namespace ClientProgram
#endif
