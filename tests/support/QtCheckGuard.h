#pragma once

#include <gtest/gtest.h>

// QCOMPARE, QVERIFY and QTRY_* record their failures with QtTest only, which
// GoogleTest never hears of: the test passes having stopped half-way. This
// listener names the test in which such a check first failed, and main turns
// that into a failed run.
class QtCheckGuard : public ::testing::EmptyTestEventListener
{
public:
    void OnTestEnd(const ::testing::TestInfo& info) override;
    bool Failed() const { return m_failed; }

private:
    bool m_failed = false;
};
