#include "ClientStartup.h"
#include "GToviraFramework.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTime>

#include <cstdlib>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    ClientStartup::SetupCodecs();
    QCoreApplication::setApplicationName(QStringLiteral("ToviraIM_EP"));
    std::srand(ClientStartup::RandomSeed(QTime::currentTime()));
    ClientStartup::InstallTranslator(&app);
    ClientStartup::SetupToolTipPalette();
    if (QScreen* screen = QGuiApplication::primaryScreen())
        ClientStartup::ApplyScreenFont(screen->geometry().width());

    UISingleton<GToviraFramework>::GetInstance()->Init();
    return app.exec();
}
