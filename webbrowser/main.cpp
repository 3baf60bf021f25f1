#include "GFramework.h"
#include "UIPageFonts.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <csignal>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // A supervisor that went away only loses the keep-alive lines; the page
    // the agent is reading stays open.
    std::signal(SIGPIPE, SIG_IGN);

    // Qt's own texts (dialog buttons) in Chinese.
    auto* translator = new QTranslator(&app);
    if (translator->load(QStringLiteral(":/Resources/Image/qt_zh_CN.qm"))
        || translator->load(QStringLiteral("qt_zh_CN"), QLibraryInfo::location(QLibraryInfo::TranslationsPath)))
        app.installTranslator(translator);

    UIPageFonts::UseSans();
    GFramework::GetInstance()->Start();
    return app.exec();
}
