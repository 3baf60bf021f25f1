// The real client on the test X display in both window styles, on the demo
// scenario with every name, title and message of the service wrapped in
// "<b>" and "</b>" (every third one very long as well): a hand goes through the
// pages and tabs and looks at every label and tool tip. None may lay the
// markup out as rich text; the names must show as text, long ones cut short.
// The people's names carry a right-to-left override and a line separator as
// well: each label shows such a name on one line, isolated, so its direction
// cannot reverse the text beside it. People's and departments' names carry
// control characters, which a font draws as boxes: no label, contact tree
// row, chat row or table cell shows them.
#include "ClientProgramSupport.h"
#include "TestSupport.h"
#include "TvTestTime.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <gtest/gtest.h>

#ifdef TV_TEST_HAVE_X11

namespace {

using namespace ClientProgram;

const QString kPlainTextHands = QStringLiteral("tv_client_hands_probe");

// Names, titles and texts that the service or a visitor chooses.
const QStringList kOutsideTexts = {"realName",  "nickName", "departmentName", "siteName",
                                   "customerName", "companyName", "visitor_location_country",
                                   "visitor_location_province", "visitor_location_city", "keyword",
                                   "title", "colName", "msg", "userName", "name"};

const QStringList kPeoplesNames = {"realName", "nickName", "customerName", "userName"};

// Names that get control characters between two letters the hand looks for.
const QStringList kNamesWithControls = {"realName", "nickName", "customerName", "userName", "departmentName"};
const QString kControls = QStringLiteral("甲\u0001\u001b\u007f\u009f乙");

// Labels the hand must have seen showing the markup as text, and names with
// the override isolated on one line.
const int kWantPlain = 3;
const int kWantIsolated = 2;
// Places where the hand must have seen such a name drawn without them: the
// agent's own, colleagues', departments' and visitors' among them.
const int kWantCleaned = 3;

QJsonValue Hostile(const QJsonValue& value, const QString& key, int* count)
{
    if (value.isObject()) {
        QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            it.value() = Hostile(it.value(), it.key(), count);
        return object;
    }
    if (value.isArray()) {
        QJsonArray array = value.toArray();
        for (int i = 0; i < array.size(); ++i)
            array[i] = Hostile(array.at(i), key, count);
        return array;
    }
    // The events' own names are the scenario's, not the service's.
    if (!value.isString() || !kOutsideTexts.contains(key) || key == QLatin1String("name"))
        return value;
    // Every third one is long as well.
    const QString padding = ++*count % 3 == 0 ? QString(3000, QLatin1Char('x')) : QString();
    const QString turn = kPeoplesNames.contains(key) ? QStringLiteral("\u202e\u2028") : QString();
    const QString controls = kNamesWithControls.contains(key) ? kControls : QString();
    return QStringLiteral("<b>%1%2%3%4</b>").arg(controls, value.toString(), turn, padding);
}

QByteArray HostileScenario()
{
    QJsonObject scenario = QJsonDocument::fromJson(TestSupport::ReadAll(TestSupport::BinDir() + "/scenario/demo.json")).object();
    int count = 0;
    scenario = Hostile(scenario, QString(), &count).toObject();
    // A card's name is the service's too: the visitor goes by it in the lists.
    QJsonObject cards = scenario.value("cards").toObject();
    for (auto it = cards.begin(); it != cards.end(); ++it) {
        QJsonObject card = it.value().toObject();
        if (card.contains("name"))
            card["name"] = QStringLiteral("<b>%1</b>").arg(card.value("name").toString());
        it.value() = card;
    }
    scenario["cards"] = cards;
    // The demo's events, ten times as fast.
    return ClientProgram::SpedUp(scenario, 10);
}

// rowsOfNames: a view of the window style that lists colleagues or visitors by name.
void NoLabelLaysOutMarkup(const QString& program, const char* rowsOfNames)
{
    const QByteArray displayName = qgetenv("TV_XVFB_DISPLAY");
    if (displayName.isEmpty())
        GTEST_SKIP() << "needs the test X display (TV_XVFB_DISPLAY)";
    QProcessEnvironment hand;
    hand.insert("TV_PROBE_HAND", "plaintext");
    // The demo's first fifty seconds, played ten times as fast; the limit leaves
    // room for what they show to come on a loaded machine.
    hand.insert("TV_PROBE_SCAN_MS", QString::number(5000));
    hand.insert("TV_PROBE_SCAN_LIMIT_MS", QString::number(TvTestTime::Scaled(15000)));
    hand.insert("TV_PROBE_WANT_PLAIN", QString::number(kWantPlain));
    hand.insert("TV_PROBE_WANT_ISOLATED", QString::number(kWantIsolated));
    hand.insert("TV_PROBE_WANT_CLEANED", QString::number(kWantCleaned));
    ClientOnDisplay running;
    ASSERT_TRUE(running.Start(displayName, HostileScenario(), program, hand));
    RunningClient& client = running.Client();
    const bool done = TvTestTime::WaitFor([&] { return client.Errors().contains("hands probe: done"); }, 120000);
    const QString told = QString::fromUtf8(client.Errors());
    ASSERT_TRUE(done) << told.toStdString();
    QStringList rich;
    for (const QString& line : told.split(QLatin1Char('\n'))) {
        if (line.startsWith(QStringLiteral("hands probe: rich")) || line.startsWith(QStringLiteral("hands probe: control")))
            rich.append(line);
    }
    EXPECT_TRUE(rich.isEmpty()) << rich.join('\n').toStdString();
    const int cleanedAt = told.indexOf(QStringLiteral("hands probe: names without controls "));
    ASSERT_GE(cleanedAt, 0);
    EXPECT_GE(told.mid(cleanedAt + 36).section(QLatin1Char('\n'), 0, 0).toInt(), kWantCleaned) << told.toStdString();
    // The agent's own name where the window shows it, and the rows of names.
    EXPECT_TRUE(told.contains(QRegularExpression(QStringLiteral("hands probe: clean \\S*m_lUserName\\b"))))
        << told.toStdString();
    EXPECT_TRUE(told.contains(QRegularExpression(QStringLiteral("hands probe: clean \\S*%1\\b").arg(QLatin1String(rowsOfNames)))))
        << told.toStdString();
    // And saw names with the override, each isolated on one line.
    const int isolatedAt = told.indexOf(QStringLiteral("hands probe: isolated names "));
    ASSERT_GE(isolatedAt, 0);
    EXPECT_GE(told.mid(isolatedAt + 28).section(QLatin1Char('\n'), 0, 0).toInt(), kWantIsolated) << told.toStdString();
    // The hand did see the names, as text.
    const int plainAt = told.indexOf(QStringLiteral("hands probe: plain labels "));
    ASSERT_GE(plainAt, 0);
    EXPECT_GE(told.mid(plainAt + 26).section(QLatin1Char('\n'), 0, 0).toInt(), kWantPlain) << told.toStdString();
    EXPECT_EQ(client.Process().state(), QProcess::Running);
}

TEST(PlainTextProgram, TheStandardWindowShowsTheServicesNamesAsText)
{
    NoLabelLaysOutMarkup(TestSupport::BinDir() + "/" + kPlainTextHands, "m_contactTreeView");
}

TEST(PlainTextProgram, TheMerchantsWindowShowsTheServicesNamesAsText)
{
    Edition4ProgramDir program({QStringLiteral("ToviraClient_EP"), kPlainTextHands});
    ASSERT_TRUE(program.IsValid());
    NoLabelLaysOutMarkup(program.Program(kPlainTextHands), "m_monitorChatTableView");
}

} // namespace
#endif
