/*
 * Splits a fuzzed input into a kind and a body, hands the body to the reader for that kind, and
 * fails the run when the result breaks that reader's rule. The readers come in as a struct, so a
 * caller can replace the client's own. RobotServer and ReadBaiduBcp are called directly and their
 * results are not judged.
 */
#include "AnswerBodiesChecks.h"

#include "FuzzSupport.h"

namespace AnswerBodiesChecks {

Readers Real()
{
    return {&AnswerBodies::ReadRobotReply, &AnswerBodies::OrderAnswerText, &AnswerBodies::ReadCardOrder,
            &AnswerBodies::ReadHandedOverHistory};
}

void Check(const QByteArray& input, const Readers& readers)
{
    static const QStringList kinds{QStringLiteral("robot"), QStringLiteral("order"), QStringLiteral("card"),
                                   QStringLiteral("baidu"), QStringLiteral("history")};
    const FuzzSupport::NamedInput named = FuzzSupport::Split(input, kinds);
    const QString body = QString::fromUtf8(named.content);
    AnswerBodies::Fields values;
    switch (named.index) {
    case 0: {
        const AnswerBodies::RobotReply reply = readers.robotReply(body);
        AnswerBodies::RobotServer(body);
        // A refused code makes the right side below false, so 500 with Actions compares true with
        // false and fails. With 0 or 200 the kind has to be Actions or NoActions; another kind
        // fails too.
        const bool accepted = reply.answerCode == QLatin1String("0") || reply.answerCode == QLatin1String("200");
        if ((reply.kind == AnswerBodies::RobotReply::Actions) != (accepted && reply.kind != AnswerBodies::RobotReply::NoActions))
            FuzzSupport::Fail("a refused robot reply gave actions");
        break;
    }
    case 1:
        if (readers.orderText(QStringLiteral("500"), body).isEmpty())
            FuzzSupport::Fail("a failed order has no text");
        break;
    case 2:
        if (readers.cardOrder(QStringLiteral("500"), body, &values))
            FuzzSupport::Fail("a failed card order gave values");
        readers.cardOrder(QStringLiteral("200"), body, &values);
        break;
    case 3:
        AnswerBodies::ReadBaiduBcp(QStringLiteral("200"), body, &values);
        break;
    default: {
        // The limit counts fuzzed bytes, not hex digits: the 4 bytes of [{}] allow 4 records,
        // though 8 digits are passed.
        QList<AnswerBodies::Fields> records;
        // Sent as hex; the fuzzed text stands for what the hex carries.
        if (readers.history(QString::fromLatin1(named.content.toHex()), &records)
            && records.size() > named.content.size())
            FuzzSupport::Fail("more records than the text could hold");
        break;
    }
    }
}

} // namespace AnswerBodiesChecks
