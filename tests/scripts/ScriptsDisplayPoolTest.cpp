// The display a suite of the display runs on, from the slot ctest handed it.
#include "TestDisplayPool.h"

#include <gtest/gtest.h>

namespace {

struct PoolCase
{
    const char* name;
    const char* slot; // CTEST_RESOURCE_GROUP_0_DISPLAYS
    const char* pool; // TV_XVFB_DISPLAYS
    const char* display;
    bool told;
};

class ScriptsDisplayPool : public ::testing::TestWithParam<PoolCase>
{
};

TEST_P(ScriptsDisplayPool, TheSlotNamesItsDisplay)
{
    const PoolCase& c = GetParam();
    QByteArray why;
    EXPECT_EQ(TestDisplayPool::Handed(c.slot, c.pool, ":5", &why), QByteArray(c.display));
    EXPECT_EQ(!why.isEmpty(), c.told) << why.constData();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptsDisplayPool,
    ::testing::Values(PoolCase{"first", "id:0,slots:1", ":7 :8", ":7", false},
                      PoolCase{"second", "id:1,slots:1", ":7 :8", ":8", false},
                      PoolCase{"extraBlanks", "id:1,slots:1", " :7   :8 ", ":8", false},
                      // ctest without the test command's pool: the build's own
                      // single slot, on the display the developer named.
                      PoolCase{"noPool", "id:0,slots:1", "", ":5", false},
                      PoolCase{"noSlot", "", ":7 :8", ":5", false},
                      PoolCase{"beyondThePool", "id:2,slots:1", ":7 :8", ":5", true},
                      PoolCase{"garbled", "slots:1", ":7 :8", ":5", true}),
    [](const ::testing::TestParamInfo<PoolCase>& info) { return std::string(info.param.name); });

} // namespace
