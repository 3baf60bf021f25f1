// The answer bodies' checks refuse what a broken reader makes of a body.
#include "AnswerBodiesChecks.h"
#include "BrokenReadersTest.h"

namespace {


// Each call of BodyCase builds one case: it takes the real readers, lets the lambda replace one
// member when the broken run is asked for, and checks the given input.
const BrokenReaderCases<AnswerBodiesChecks::Readers> BodyCase{&AnswerBodiesChecks::Real, &AnswerBodiesChecks::Check};

// Has to come before the instantiation, which needs the suite class and its TEST_P.
TV_BROKEN_READERS_SUITE(AnswerBodiesChecksRefuse)

INSTANTIATE_TEST_SUITE_P(, AnswerBodiesChecksRefuse,
    ::testing::Values(
        BodyCase("RobotActionsOfARefusal", "a refused robot reply gave actions", "robot\n{\"code\": \"500\"}",
             [](AnswerBodiesChecks::Readers& r) {
                 r.robotReply = [](const QString&) {
                     AnswerBodies::RobotReply reply;
                     // Actions is refused only together with a code other than 0 and 200, hence
                     // the 500 below.
                     reply.kind = AnswerBodies::RobotReply::Actions;
                     reply.answerCode = QStringLiteral("500");
                     return reply;
                 };
             }),
        BodyCase("OrderWithoutText", "a failed order has no text", "order\n{\"msg\": \"x\"}",
             [](AnswerBodiesChecks::Readers& r) { r.orderText = [](const QString&, const QString&) { return QString(); }; }),
        BodyCase("CardOrderValuesOfAFailure", "a failed card order gave values", "card\n{\"a\": \"1\"}",
             [](AnswerBodiesChecks::Readers& r) {
                 // Ignores the code, so the check's first call, made with 500, already gets true.
                 r.cardOrder = [](const QString&, const QString&, AnswerBodies::Fields* values) {
                     values->insert(QStringLiteral("a"), QStringLiteral("1"));
                     return true;
                 };
             }),
        BodyCase("HistoryOfMoreRecordsThanText", "more records than the text could hold", "history\n[{}]",
             [](AnswerBodiesChecks::Readers& r) {
                 r.history = [](const QString& hex, QList<AnswerBodies::Fields>* records) {
                     // The body [{}] is 4 bytes and arrives as 8 digits; counting 0 through 8
                     // appends 9 records, above the 4 allowed.
                     for (int i = 0; i <= hex.size(); ++i)
                         records->append(AnswerBodies::Fields());
                     // The check counts the records only after a read that reports success.
                     return true;
                 };
             })),
    BrokenReaderName);

} // namespace
