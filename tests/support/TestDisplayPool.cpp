/*
 * Picks the X display for this test process from what ctest and the test command left in the
 * environment, and writes it back to TV_XVFB_DISPLAY. The id in the slot is an index into the
 * blank-separated pool.
 */
#include "TestDisplayPool.h"

#include <QList>

#include <cstdio>

namespace TestDisplayPool {

QByteArray Handed(const QByteArray& slot, const QByteArray& pool, const QByteArray& fallback, QByteArray* why)
{
    const QList<QByteArray> displays = pool.simplified().split(' ');
    // Without a slot or a pool this is an ordinary run, so *why stays untouched and no warning
    // follows.
    if (slot.isEmpty() || pool.trimmed().isEmpty())
        return fallback;
    // One group of one slot: "id:<n>,slots:1".
    bool ok = false;
    int id = -1;
    for (const QByteArray& part : slot.split(',')) {
        if (part.startsWith("id:"))
            id = part.mid(3).toInt(&ok);
    }
    // A failed toInt() yields 0, a valid index, so ok must be tested as well.
    if (!ok || id < 0 || id >= displays.size()) {
        if (why)
            *why = "the display slot '" + slot + "' names none of the test displays '" + pool + "'";
        return fallback;
    }
    return displays.at(id);
}

void TakeHanded()
{
    QByteArray why;
    const QByteArray display = Handed(qgetenv("CTEST_RESOURCE_GROUP_0_DISPLAYS"), qgetenv("TV_XVFB_DISPLAYS"),
                                      qgetenv("TV_XVFB_DISPLAY"), &why);
    if (!why.isEmpty())
        std::fprintf(stderr, "warning: %s; the first test display is used\n", why.constData());
    if (!display.isEmpty())
        qputenv("TV_XVFB_DISPLAY", display);
}

} // namespace TestDisplayPool
