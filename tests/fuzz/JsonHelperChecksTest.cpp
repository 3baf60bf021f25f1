// The JSON helper's checks refuse what a broken writer gives a page.
#include "BrokenReadersTest.h"
#include "JsonHelperChecks.h"

namespace {


// Makes a case that runs the same input with the real writer or, when broken is set, with write in
// its place. Only scriptText is replaced, so the real strict reader judges the bad text.
BrokenReader JsonCase(const char* name, const char* refusal, std::function<QString(const Json::Value&)> write)
{
    return {name, refusal, [=](bool broken) {
                JsonHelperChecks::Readers readers = JsonHelperChecks::Real();
                if (broken)
                    readers.scriptText = write;
                // The é makes the writer escape something to stay within ASCII, and the member b
                // is there for MemberLeftOut to take away.
                JsonHelperChecks::Check("{\"a\": \"é\", \"b\": [1, 2.5]}", readers);
            }};
}

TV_BROKEN_READERS_SUITE(JsonHelperChecksRefuse)

INSTANTIATE_TEST_SUITE_P(, JsonHelperChecksRefuse,
    ::testing::Values(
        JsonCase("NotAscii", "text for a page holds a character beyond ASCII",
                 [](const Json::Value&) { return QStringLiteral("{\"a\": \"é\"}"); }),
        JsonCase("Unreadable", "text for a page does not read back as the same value",
                 [](const Json::Value&) { return QStringLiteral("{\"a\": "); }),
        // It reads back, but not as the same value.
        JsonCase("MemberLeftOut", "text for a page does not read back as the same value",
                 [](const Json::Value& value) {
                     // A copy, since the value is const. What is left is still written by the real
                     // writer, so it passes the ASCII check and the strict parse, and only the
                     // comparison with the original value can refuse it.
                     Json::Value less = value;
                     less.removeMember("b");
                     return JsonHelperChecks::Real().scriptText(less);
                 })),
    BrokenReaderName);

} // namespace
