// The bodies of the service's answers that the client reads itself: the
// robot's replies, a work order's and a card order's answers, the Baidu BCP
// visitor information and a chat's handed-over history.
#include "AnswerBodies.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QStringList kinds{QStringLiteral("robot"), QStringLiteral("order"), QStringLiteral("card"),
                                   QStringLiteral("baidu"), QStringLiteral("history")};
    const FuzzSupport::NamedInput input = FuzzSupport::Split(FuzzSupport::Bytes(data, size), kinds);
    const QString body = QString::fromUtf8(input.content);
    AnswerBodies::Fields values;
    switch (input.index) {
    case 0: {
        const AnswerBodies::RobotReply reply = AnswerBodies::ReadRobotReply(body);
        AnswerBodies::RobotServer(body);
        const bool accepted = reply.answerCode == QLatin1String("0") || reply.answerCode == QLatin1String("200");
        if ((reply.kind == AnswerBodies::RobotReply::Actions) != (accepted && reply.kind != AnswerBodies::RobotReply::NoActions))
            FuzzSupport::Fail("a refused robot reply gave actions");
        break;
    }
    case 1:
        if (AnswerBodies::OrderAnswerText(QStringLiteral("500"), body).isEmpty())
            FuzzSupport::Fail("a failed order has no text");
        break;
    case 2:
        if (AnswerBodies::ReadCardOrder(QStringLiteral("500"), body, &values))
            FuzzSupport::Fail("a failed card order gave values");
        AnswerBodies::ReadCardOrder(QStringLiteral("200"), body, &values);
        break;
    case 3:
        AnswerBodies::ReadBaiduBcp(QStringLiteral("200"), body, &values);
        break;
    default: {
        QList<AnswerBodies::Fields> records;
        // Sent as hex; the fuzzed text stands for what the hex carries.
        if (AnswerBodies::ReadHandedOverHistory(QString::fromLatin1(input.content.toHex()), &records)
            && records.size() > input.content.size())
            FuzzSupport::Fail("more records than the text could hold");
        break;
    }
    }
    return 0;
}
