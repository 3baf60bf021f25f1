// The notice reports its category once per going, also when its host closes
// it in answer to S_Closed.
#include "UINotifyMessageBox.h"
#include "TvTestTime.h"

#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

struct OnceCase
{
    const char* name;
    bool byTimeout; // else by the view button
};

void PrintTo(const OnceCase& c, std::ostream* os)
{
    *os << c.name;
}

class LoginNotifyBoxOnce : public ::testing::TestWithParam<OnceCase>
{
};

TEST_P(LoginNotifyBoxOnce, HostClosingInAnswerReportsTheCategoryOnce)
{
    UINotifyMessageBox notice(nullptr, 10);
    notice.SetCategory(QStringLiteral("leave"));
    // As the notice helper does: the host closes the box when it asks.
    QObject::connect(&notice, &UINotifyMessageBox::S_Closed, &notice, &QWidget::close);
    notice.show();
    QSignalSpy went(&notice, &UINotifyMessageBox::S_GotoUrlBegin);
    QSignalSpy closed(&notice, &UINotifyMessageBox::S_Closed);

    if (GetParam().byTimeout) {
        ASSERT_TRUE(closed.wait(TvTestTime::Scaled(2000)));
    } else {
        notice.SetAutoClose(false);
        QTest::mouseClick(notice.findChild<QToolButton*>(QStringLiteral("m_btnOk")), Qt::LeftButton);
    }

    EXPECT_FALSE(notice.isVisible());
    EXPECT_EQ(closed.count(), 1);
    ASSERT_EQ(went.count(), 1);
    EXPECT_EQ(went.at(0).at(0).toString(), QStringLiteral("leave"));

    // A later close of its own is a going of its own.
    notice.SetAutoClose(false);
    notice.show();
    notice.close();
    EXPECT_EQ(went.count(), 2);
}

INSTANTIATE_TEST_SUITE_P(Cases, LoginNotifyBoxOnce,
                         ::testing::Values(OnceCase{"timeout", true}, OnceCase{"view", false}),
                         [](const ::testing::TestParamInfo<OnceCase>& info) { return std::string(info.param.name); });

} // namespace
