/*
 * Checks how a page name becomes an address, either a path under the local html folder or an
 * address on the server. HtmlPagePath takes the two settings it may need, the local flag and the
 * API address, as callables. The tables can therefore feed it fixed texts without any stored
 * settings, and the last test can count whether it asks for them at all.
 */
#include "GToviraFramework.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// Has no trailing slash; HtmlPagePath puts one between the folder and the page.
const QString kHtml = "/opt/tovira/html";

struct PageCase
{
    const char* page;
    int edition;
    const char* isLoc;
    const char* apiUrl;
    // An empty text means that the page name is not known.
    const char* expected;
};

void PrintTo(const PageCase& c, std::ostream* os)
{
    *os << c.page << " edition " << c.edition << " isLoc " << c.isLoc << " api \"" << c.apiUrl << "\"";
}

class ClientFrameworkPagePath : public ::testing::TestWithParam<PageCase>
{
};

TEST_P(ClientFrameworkPagePath, PageGivesItsAddress)
{
    const PageCase c = GetParam();
    const QString path = GToviraFramework::HtmlPagePath(
        QString::fromUtf8(c.page), c.edition, kHtml, [&] { return QString::fromUtf8(c.isLoc); },
        [&] { return QString::fromUtf8(c.apiUrl); });
    EXPECT_EQ(path, QString::fromUtf8(c.expected));
}

// The first five pages stay in the local folder even with isLoc "0"; newtrack, newhistory and
// NewCustomerMonitor are local because it is "1". Names are case-sensitive, so "Chat" gets the
// same empty result as an unknown page.
INSTANTIATE_TEST_SUITE_P(
    Local, ClientFrameworkPagePath,
    ::testing::Values(PageCase{"chat", 1, "0", "", "/opt/tovira/html/chat.html"},
                      PageCase{"userinfo", 4, "0", "", "/opt/tovira/html/userinfo.html"},
                      PageCase{"track", 3, "0", "", "/opt/tovira/html/track.html"},
                      PageCase{"history", 2, "0", "", "/opt/tovira/html/history.html"},
                      PageCase{"images", 3, "0", "", "/opt/tovira/html/images/"},
                      PageCase{"newtrack", 4, "1", "http://s.example/api/do", "/opt/tovira/html/vistorTrack.html"},
                      PageCase{"newhistory", 3, "1", "http://s.example/api/do",
                               "/opt/tovira/html/messageRecordAll.html"},
                      PageCase{"NewCustomerMonitor", 1, "1", "http://s.example/api/do",
                               "/opt/tovira/html/customerMonitoring.html"},
                      PageCase{"Chat", 3, "1", "", ""},
                      PageCase{"unknown", 4, "1", "", ""}));

INSTANTIATE_TEST_SUITE_P(
    Served, ClientFrameworkPagePath,
    ::testing::Values(
        PageCase{"newtrack", 4, "0", "http://s.example/api/do", "http://s.example/api/html/Investment/vistorTrack.html"},
        PageCase{"newtrack", 3, "0", "http://s.example/api/do", "http://s.example/api/do?cmd=getVisitorTrack"},
        PageCase{"newhistory", 4, "0", "http://s.example/api/do",
                 "http://s.example/api/html/Investment/messageRecordAll.html"},
        PageCase{"newhistory", 1, "0", "http://s.example/api/do", "http://s.example/api/do?cmd=getVisitorRecord"},
        PageCase{"NewCustomerMonitor", 2, "0", "http://s.example/api/do",
                 "http://s.example/api/html/Investment/customerMonitoring.html"},
        PageCase{"NewCustomerMonitor", 4, "0", "apihost", "apihost/html/Investment/customerMonitoring.html"},
        // Anything but "1" is not local.
        PageCase{"newtrack", 3, "true", "http://s.example/a", "http://s.example/a?cmd=getVisitorTrack"}));

TEST(ClientFrameworkPagePathReads, SettingsAreAskedOnlyForServedPages)
{
    // Both settings share this counter, so zero shows that neither was asked.
    int asked = 0;
    const auto count = [&] {
        ++asked;
        return QString("1");
    };
    GToviraFramework::HtmlPagePath("chat", 3, kHtml, count, count);
    GToviraFramework::HtmlPagePath("images", 3, kHtml, count, count);
    EXPECT_EQ(asked, 0);
    // How often the settings are read is left open; the test only needs to see that this page
    // reads them.
    GToviraFramework::HtmlPagePath("newtrack", 3, kHtml, count, count);
    EXPECT_GT(asked, 0);
}

} // namespace
