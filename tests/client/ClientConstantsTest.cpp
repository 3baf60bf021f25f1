#include "GlobalConstants.h"

#include <QFile>
#include <gtest/gtest.h>

// The switch button's two looks differ only in the plain state's image.
TEST(ClientConstantsTest, SwitchButtonStylesNameTheirImages)
{
    EXPECT_TRUE(GlobalConst::SwitchBtnNormalStyle.contains(":/Resources/Image/toolbtn_normal.png"));
    EXPECT_FALSE(GlobalConst::SwitchBtnSelectedStyle.contains("toolbtn_normal"));
    EXPECT_EQ(GlobalConst::SwitchBtnSelectedStyle.count("toolbtn_over_24_24.png"), 3);
}

TEST(ClientConstantsTest, StyleSheetResourceIsLinkedIn)
{
    EXPECT_TRUE(QFile::exists(":/Resources/Image/css.qss"));
}
