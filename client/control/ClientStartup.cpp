#include "ClientStartup.h"

#include "ClientExit.h"
#include "GToviraFramework.h"
#include "LoginHandover.h"
#include "TerminationSignals.h"
#include "UIChineseFamilies.h"
#include "UIMainController.h"

#include <QAccessible>
#include <QApplication>
#include <QFont>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QTextCodec>
#include <QToolTip>
#include <QTranslator>

#include <cstdlib>
#include <ctime>

#include <malloc.h>

namespace ClientStartup {

void FreeSmallBlocksAtOnce()
{
    // Tens of thousands of rows and phrases are freed a few at a time over
    // later turns; the allocator's small-block cache would hold every one of
    // them and merge them all in whichever later free or allocation on the
    // window's thread happens to pass its threshold, a stall of tens of
    // milliseconds. Merged as they are freed, the cost stays with each slice.
    ::mallopt(M_MXFAST, 0);
}

void SetupCodecs()
{
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
}

unsigned int RandomSeed(const QTime& now)
{
    return unsigned(now.msec() + 1000 * now.second());
}

void InstallTranslator(QApplication* app)
{
    auto* translator = new QTranslator(app);
    translator->load(QStringLiteral(":/Resources/Image/qt_zh_CN.qm"));
    app->installTranslator(translator);
}

void SetupToolTipPalette()
{
    QPalette palette = QToolTip::palette();
    palette.setColor(QPalette::Inactive, QPalette::ToolTipBase, Qt::gray);
    palette.setColor(QPalette::Inactive, QPalette::ToolTipText, QColor(0, 0, 0, 255));
    QToolTip::setPalette(palette);
}

bool NeedsSmallFont(int screenWidth)
{
    return screenWidth < 2000;
}

void ApplyScreenFont(int screenWidth)
{
    if (!NeedsSmallFont(screenWidth))
        return;
    QFont font(QStringLiteral("微软雅黑"));
    font.setHintingPreference(QApplication::font().hintingPreference());
    // Where that family is missing, a sans one stands in, not a serif.
    font.setStyleHint(QFont::SansSerif);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    font.setPixelSize(12);
    QToolTip::setFont(font);
    QApplication::setFont(font);
}

void SetupFonts(int screenWidth)
{
    QFont::HintingPreference hinting = QFont::PreferDefaultHinting;
    if (UIChineseFamilies::StandInWhereMissing())
        hinting = UIChineseFamilies::StandInHinting();
    if (hinting != QFont::PreferDefaultHinting) {
        // Every font resolves against this one, style sheets' too.
        QFont font = QApplication::font();
        font.setHintingPreference(hinting);
        QApplication::setFont(font);
    }
    if (screenWidth > 0)
        ApplyScreenFont(screenWidth);
}

void UseRasterWindows()
{
    // No window draws through OpenGL; without this, the first window loads
    // the display's GL driver before it can be shown.
    QCoreApplication::setAttribute(Qt::AA_ForceRasterWidgets);
}

void PinTimeZone()
{
    // Without TZ, the C library looks at /etc/localtime again for every
    // conversion of a local time (a file system call each, thousands in a
    // crowd's chat list). Named, it is read once. A TZ already set, even
    // empty (UTC), is left as it is.
    if (!qEnvironmentVariableIsSet("TZ")) {
        qputenv("TZ", QByteArrayLiteral(":/etc/localtime"));
        tzset();
    }
}

void StartAccessibility()
{
    // The accessibility bridge joins the session bus with the first text a
    // window sets. Where no bus runs, the bus library forks the client to
    // start one: done now, while the client is small, that fork has less to
    // copy than in the middle of the login window's building.
    QAccessible::isActive();
}

void EndWithTheClientsCode(QApplication* app)
{
    // main returns what the event loop returns, so Corvane sees the code.
    QObject::connect(ClientExit::GetInstance(), &ClientExit::S_Exit, app, &QCoreApplication::exit);
}

void EndOnTerminationSignals()
{
    QObject::connect(TerminationSignals::Install(), &TerminationSignals::S_Terminate,
                     [](int) { UIMainController::GetInstance()->R_DoMainWndQuit(); });
}

int Run(QApplication* app)
{
    // The login values Corvane handed over are read and their pipe closed
    // before anything this program starts could inherit it.
    LoginHandover::Received();
    FreeSmallBlocksAtOnce();
    PinTimeZone();
    StartAccessibility();
    SetupCodecs();
    UseRasterWindows();
    QCoreApplication::setApplicationName(QStringLiteral("ToviraIM_EP"));
    std::srand(RandomSeed(QTime::currentTime()));
    InstallTranslator(app);
    SetupToolTipPalette();
    QScreen* screen = QGuiApplication::primaryScreen();
    SetupFonts(screen ? screen->geometry().width() : 0);
    EndWithTheClientsCode(app);
    EndOnTerminationSignals();

    UISingleton<GToviraFramework>::GetInstance()->Init();
    return app->exec();
}

} // namespace ClientStartup
