#include "QtCheckGuard.h"

#include <QTest>

#include <cstdio>

void QtCheckGuard::OnTestEnd(const ::testing::TestInfo& info)
{
    // QtTest's failure flag stays set once raised: only the first test is named.
    if (m_failed || !QTest::currentTestFailed())
        return;
    m_failed = true;
    std::fprintf(stderr, "%s.%s: a QtTest check (QCOMPARE/QVERIFY/QTRY_*) failed; use the GoogleTest checks\n",
                 info.test_suite_name(), info.name());
}
