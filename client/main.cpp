/*
 * Creates the Qt application and returns the startup code's result as exit code.
 */
#include "ClientStartup.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    return ClientStartup::Run(&app);
}
