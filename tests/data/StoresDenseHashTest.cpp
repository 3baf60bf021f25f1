/*
 * Puts the hash through the same random writes, removals and lookups as a QHash and compares the
 * two as it goes, then checks its walk on a small known table. The callback of a walk decides the
 * fate of an entry: true removes it, false keeps it. Sizes are compared at every step, and the
 * contents key by key once more after the last one.
 */
#include "DenseStringHash.h"

#include <QHash>
#include <QRandomGenerator>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Random insertions, lookups, removals and walks that remove every third
// entry, checked against QHash after each step: removal moves entries and
// slots around, which a search must survive.
TEST(StoresDenseHash, AgreesWithQHashThroughRandomChanges)
{
    DenseStringHash<int> dense;
    QHash<QString, int> reference;
    QRandomGenerator random(22);
    for (int step = 0; step < 20000; ++step) {
        // Few distinct keys, so removals hit and runs of collisions form.
        const QString key = QStringLiteral("k%1").arg(random.bounded(700));
        switch (random.bounded(4)) {
        case 0:
        case 1:
            dense[key] = step;
            reference[key] = step;
            break;
        case 2:
            EXPECT_EQ(dense.Remove(key), reference.remove(key) > 0) << key.toStdString();
            break;
        default: {
            const int* found = dense.Find(key);
            ASSERT_EQ(found != nullptr, reference.contains(key)) << key.toStdString();
            if (found) {
                EXPECT_EQ(*found, reference.value(key));
            }
        }
        }
        if (step % 5000 == 4999) {
            int visited = 0;
            dense.Walk([&](const QString& walked, int& value) {
                ++visited;
                // Stored values are steps and so never negative: -1 stands for a key the reference
                // lacks, which also catches an entry walked again after its removal.
                EXPECT_EQ(value, reference.value(walked, -1));
                if (value % 3 != 0)
                    return false;
                reference.remove(walked);
                return true;
            });
            // Removed entries were visited too, so the count may exceed what is left.
            EXPECT_GE(visited, dense.Size());
        }
        ASSERT_EQ(dense.Size(), reference.size());
    }
    // Equal sizes alone would not show equal keys; together with a hit for each reference key they
    // do.
    for (auto it = reference.cbegin(); it != reference.cend(); ++it) {
        ASSERT_NE(dense.Find(it.key()), nullptr);
        EXPECT_EQ(*dense.Find(it.key()), it.value());
    }
}

TEST(StoresDenseHash, WalkVisitsEachEntryOnceWhileRemoving)
{
    DenseStringHash<int> dense;
    for (int i = 0; i < 100; ++i)
        dense[QString::number(i)] = i;
    QStringList seen;
    dense.Walk([&](const QString& key, int& value) {
        seen << key;
        return value % 2 == 0;
    });
    EXPECT_EQ(seen.size(), 100);
    // The return value is the number of repeats dropped, so 0 means no key came twice.
    EXPECT_EQ(seen.removeDuplicates(), 0);
    EXPECT_EQ(dense.Size(), 50);
    EXPECT_EQ(dense.Find(QStringLiteral("4")), nullptr);
    ASSERT_NE(dense.Find(QStringLiteral("5")), nullptr);
    EXPECT_FALSE(dense.Remove(QStringLiteral("4")));
    DenseStringHash<int> empty;
    EXPECT_EQ(empty.Find(QString()), nullptr);
    EXPECT_FALSE(empty.Remove(QString()));
}

} // namespace
