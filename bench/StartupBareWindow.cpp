// The base of the start-up benchmark: a bare Qt widgets program that shows
// one window titled "bare" with a line of text and a button, the least a
// widgets program shows (its text is what sets up the fonts and the
// accessibility bridge, as any such program's first label does).
// "--empty" leaves the window without any widget; "--raster" paints it by
// the raster engine only, as the client does, so its first window loads no
// GL driver.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include <cstring>

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--raster") == 0)
            QCoreApplication::setAttribute(Qt::AA_ForceRasterWidgets);
    }
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare"));
    if (!QCoreApplication::arguments().contains(QStringLiteral("--empty"))) {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(new QLabel(QStringLiteral("Hello")));
        layout->addWidget(new QPushButton(QStringLiteral("OK")));
    }
    window.resize(400, 300);
    window.show();
    return app.exec();
}
