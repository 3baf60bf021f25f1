#include "IProtocolAgent.h"
#include "TvprotoTesting.h"

#include <QCoreApplication>

#include <cstdio>

// Sends the service a few commands as the client does and prints how many
// the stand-in keeps in memory: the test runs it with and without the
// switch that keeps them.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int sent = QCoreApplication::arguments().value(1).toInt();
    for (int i = 0; i < sent; ++i)
        IProtocolAgent::GetInstance()->GetCurrentChatRecord(QStringLiteral("c%1").arg(i));
    std::printf("kept %d of %d\n", int(TvprotoTesting::Commands().size()), sent);
    return 0;
}
