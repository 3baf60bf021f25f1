#include "ClientStartup.h"
#include "GToviraFramework.h"
#include "UIChineseFamilies.h"
#include "UISslDefaults.h"
#include "UIWebEngineLoader.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QFontInfo>
#include <QToolTip>
#include <QWebSettings>

#include <gtest/gtest.h>

#include <ctime>
#include <vector>

#include <malloc.h>

namespace {

// Rows freed a slice at a time leave no small blocks waiting to be merged all
// at once by a later, unrelated free on the window's thread.
TEST(ClientStartup, SmallFreedBlocksAreNotHeldForLater)
{
    ClientStartup::FreeSmallBlocksAtOnce();
    std::vector<char*> blocks;
    for (int i = 0; i < 20000; ++i)
        blocks.push_back(new char[24 + i % 64]);
    // Every other one: a neighbour in use keeps a freed block from merging on the spot.
    for (size_t i = 0; i < blocks.size(); i += 2)
        delete[] blocks[i];
    EXPECT_EQ(mallinfo2().smblks, 0u);
    for (size_t i = 1; i < blocks.size(); i += 2)
        delete[] blocks[i];
}

TEST(ClientStartup, SmallFontOnlyBelowTwoThousandPixels)
{
    EXPECT_TRUE(ClientStartup::NeedsSmallFont(1999));
    EXPECT_FALSE(ClientStartup::NeedsSmallFont(2000));
    EXPECT_FALSE(ClientStartup::NeedsSmallFont(2560));
}

// The zone is named only where nothing names one; the local times the client
// reads stay what they were.
TEST(ClientStartup, PinTimeZoneNamesTheLocalZoneOnlyWhenNoneIsNamed)
{
    const bool wasSet = qEnvironmentVariableIsSet("TZ");
    const QByteArray was = qgetenv("TZ");
    const QDateTime moment = QDateTime::fromSecsSinceEpoch(1765699544);
    struct Case
    {
        const char* given;  // nullptr: TZ not set
        const char* after;
    };
    const Case cases[] = {{nullptr, ":/etc/localtime"}, {"", ""}, {"Asia/Shanghai", "Asia/Shanghai"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given ? c.given : "(unset)");
        if (c.given)
            qputenv("TZ", c.given);
        else
            qunsetenv("TZ");
        tzset();
        const QString before = moment.toLocalTime().toString(Qt::ISODate);
        ClientStartup::PinTimeZone();
        EXPECT_TRUE(qEnvironmentVariableIsSet("TZ"));
        EXPECT_EQ(qgetenv("TZ"), QByteArray(c.after));
        EXPECT_EQ(moment.toLocalTime().toString(Qt::ISODate), before);
    }
    if (wasSet)
        qputenv("TZ", was);
    else
        qunsetenv("TZ");
    tzset();
}

TEST(ClientStartup, WideScreenKeepsQtFonts)
{
    const QFont before = QApplication::font();
    ClientStartup::ApplyScreenFont(2000);
    EXPECT_EQ(QApplication::font(), before);
}

TEST(ClientStartup, NarrowScreenGetsTwelvePixelFontForAppAndTooltips)
{
    ClientStartup::ApplyScreenFont(1999);
    EXPECT_EQ(QApplication::font().family(), QStringLiteral("微软雅黑"));
    EXPECT_EQ(QApplication::font().pixelSize(), 12);
    EXPECT_EQ(QApplication::font().weight(), QFont::Normal);
    EXPECT_EQ(QToolTip::font().pixelSize(), 12);
}

// Latin letters and digits of the windows and the pages are set in a sans
// family, also where the chosen family is missing or a page names none.
TEST(ClientStartup, WindowsAndPagesFallBackToASans)
{
    ClientStartup::SetupFonts(1999);
    // The pages' fonts come with their engine.
    ASSERT_NE(UIWebEngineLoader::GetInstance()->Engine(), nullptr);
    QWebSettings* pages = QWebSettings::globalSettings();
    EXPECT_EQ(pages->fontFamily(QWebSettings::StandardFont), pages->fontFamily(QWebSettings::SansSerifFont));
    EXPECT_EQ(QApplication::font().styleHint(), QFont::SansSerif);
    for (const QString& family : {QFontInfo(QApplication::font()).family(), pages->fontFamily(QWebSettings::StandardFont)})
        EXPECT_FALSE(family.contains(QLatin1String("Serif"))) << family.toStdString();
}

// The Chinese font that stands in for Windows' families is drawn as
// fontconfig says (its package turns hinting off), in every widget, styled
// ones and tool tips too.
TEST(ClientStartup, TextOfTheStandInIsHintedAsFontconfigSays)
{
    QProcess match;
    match.start(QStringLiteral("fc-match"), {QStringLiteral("-f"), QStringLiteral("%{family}|%{hinting}"),
                                             UIChineseFamilies::StandInFamily()});
    ASSERT_TRUE(match.waitForFinished(30000));
    const QStringList answer = QString::fromUtf8(match.readAllStandardOutput()).split(QLatin1Char('|'));
    ASSERT_EQ(answer.size(), 2);
    if (!answer[0].split(QLatin1Char(',')).contains(UIChineseFamilies::StandInFamily()))
        GTEST_SKIP() << "the Chinese font is not installed here";
    const QFont::HintingPreference expected =
        answer[1] == QLatin1String("False") ? QFont::PreferNoHinting : QFont::PreferDefaultHinting;
    EXPECT_EQ(UIChineseFamilies::StandInHinting(), expected);

    const QFont before = QApplication::font();
    ClientStartup::SetupFonts(1999);
    EXPECT_EQ(QApplication::font().hintingPreference(), expected);
    EXPECT_EQ(QToolTip::font().hintingPreference(), expected);
    QWidget window;
    window.setStyleSheet(QStringLiteral("QLabel { font-size: 15px; font-family: 微软雅黑; }"));
    auto* label = new QLabel(QStringLiteral("请输入账号"), &window);
    label->ensurePolished();
    EXPECT_EQ(label->font().pixelSize(), 15);
    EXPECT_EQ(label->font().hintingPreference(), expected);
    QApplication::setFont(before);
}

TEST(ClientStartup, ToolTipsAreGreyWithBlackText)
{
    ClientStartup::SetupToolTipPalette();
    const QPalette palette = QToolTip::palette();
    EXPECT_EQ(palette.color(QPalette::Inactive, QPalette::ToolTipBase), QColor(Qt::gray));
    EXPECT_EQ(palette.color(QPalette::Inactive, QPalette::ToolTipText), QColor(0, 0, 0, 255));
}

TEST(ClientStartup, SeedFromMillisecondsAndSeconds)
{
    EXPECT_EQ(ClientStartup::RandomSeed(QTime(10, 20, 30, 456)), 30456u);
    EXPECT_EQ(ClientStartup::RandomSeed(QTime(0, 0, 0, 0)), 0u);
}

TEST(ClientStartup, StyleSheetComesFromTheResources)
{
    ASSERT_TRUE(QFile::exists(":/Resources/Image/css.qss"));
    qApp->setStyleSheet(QString());
    UISingleton<GToviraFramework>::GetInstance()->LoadStyleSheet();
    EXPECT_FALSE(qApp->styleSheet().isEmpty());
    qApp->setStyleSheet(QString());
}

// Peers stay verified: the client never switches verification off.
TEST(ClientStartup, SslDefaultsKeepPeerVerification)
{
    if (!QSslSocket::supportsSsl())
        GTEST_SKIP() << "no SSL support in this Qt";
    UISslDefaults::GetInstance()->PrepareInBackground();
    UISslDefaults::GetInstance()->WaitReady();
    const QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    EXPECT_EQ(config.peerVerifyMode(), QSslSocket::VerifyPeer);
    EXPECT_EQ(config.protocol(), QSsl::SecureProtocols);
}

} // namespace
