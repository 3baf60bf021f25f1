#pragma once

#include <QByteArray>

// The test command may start several test X displays and hand ctest one slot
// of the resource "displays" per display (scripts/run-tests.sh): a suite of
// the display then runs on the display of its slot, beside suites on the
// others, never beside one on its own.
namespace TestDisplayPool {

// The display of the slot ctest handed ("id:1,slots:1", the value of
// CTEST_RESOURCE_GROUP_0_DISPLAYS) among the pool's displays (":7 :8", as in
// TV_XVFB_DISPLAYS); the fallback when no slot or no pool was handed, or the
// slot names none of the pool (then *why says so).
QByteArray Handed(const QByteArray& slot, const QByteArray& pool, const QByteArray& fallback, QByteArray* why);

// Points TV_XVFB_DISPLAY at the display ctest handed this run, if any.
void TakeHanded();

} // namespace TestDisplayPool
