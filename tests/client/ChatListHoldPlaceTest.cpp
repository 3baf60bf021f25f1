// A chat list whose rows stand in a total order finds a row's place by
// halving; the place must be the one a walk from the top finds (the first
// shown row it goes before), over random rows with equal keys and hidden
// rows among them, for rows coming in and rows moving. Rows come from a
// seeded random source (TV_TEST_SEED repeats a run).
#include "UIChatListHold.h"

#include "TestSupport.h"

#include <QListWidget>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <memory>

namespace {

int KeyOf(const QWidget* row)
{
    return row->property("key").toInt();
}

// Larger keys first, equal keys in their arrival order.
bool LargerFirst(const QWidget* moving, const QWidget* existing)
{
    return KeyOf(moving) > KeyOf(existing);
}

struct KeyedList
{
    explicit KeyedList(UIChatListHold::Order order)
        : hold(new UIChatListHold(&list, LargerFirst, order))
    {
    }

    QWidget* Row(int key, int id)
    {
        auto* row = new QWidget(list.viewport());
        row->setProperty("key", key);
        row->setProperty("id", id);
        return row;
    }

    void Add(int key, int id, bool hidden)
    {
        auto* item = new QListWidgetItem;
        QWidget* row = Row(key, id);
        const int at = hidden ? list.count() : hold->PlaceOf(row);
        hold->Insert(at, item, row);
        list.setRowHidden(list.row(item), hidden);
    }

    // "key/id" of each row from the top, hidden ones marked.
    QStringList Rows() const
    {
        QStringList rows;
        for (int i = 0; i < list.count(); ++i) {
            const QWidget* row = list.itemWidget(list.item(i));
            rows << QStringLiteral("%1/%2%3")
                        .arg(KeyOf(row))
                        .arg(row->property("id").toInt())
                        .arg(list.isRowHidden(i) ? QStringLiteral(" hidden") : QString());
        }
        return rows;
    }

    QListWidget list;
    UIChatListHold* hold;
};

// The first shown row a row of that key goes before, walking from the top.
int WalkedPlace(const QListWidget& list, int key)
{
    for (int i = 0; i < list.count(); ++i) {
        if (!list.isRowHidden(i) && key > KeyOf(list.itemWidget(list.item(i))))
            return i;
    }
    return list.count();
}

} // namespace

TEST(ChatListHoldPlace, HalvingFindsThePlaceAWalkFinds)
{
    const unsigned seed = TestSupport::RandomSeed();
    SCOPED_TRACE(seed);
    QRandomGenerator random(seed);
    const struct
    {
        const char* name;
        int rows;
        int keys;       // keys 0 .. keys-1: few keys, many equal
        int hiddenIn10; // rows hidden, of ten
    } cases[] = {
        {"empty list", 0, 5, 0},
        {"one row", 1, 3, 0},
        {"many equal keys", 80, 4, 0},
        {"distinct keys", 200, 100000, 0},
        {"hidden rows among them", 150, 50, 3},
        {"mostly hidden", 60, 20, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KeyedList halving(UIChatListHold::Order::Total);
        KeyedList walking(UIChatListHold::Order::Partial);
        for (int id = 0; id < c.rows; ++id) {
            const int key = random.bounded(c.keys);
            const bool hidden = int(random.bounded(10)) < c.hiddenIn10;
            halving.Add(key, id, hidden);
            walking.Add(key, id, hidden);
            ASSERT_EQ(halving.Rows(), walking.Rows()) << "after row " << id;
        }
        // Places asked for rows not in the list, keys between and beyond.
        for (int probe = -1; probe <= c.keys && probe < 300; ++probe) {
            std::unique_ptr<QWidget> row(halving.Row(probe, -1));
            EXPECT_EQ(halving.hold->PlaceOf(row.get()), WalkedPlace(halving.list, probe)) << "key " << probe;
        }
        // Rows whose key changed move where the order puts them now.
        for (int step = 0; step < 60 && c.rows > 0; ++step) {
            const int at = random.bounded(c.rows);
            const int key = random.bounded(c.keys);
            for (KeyedList* keyed : {&halving, &walking}) {
                QListWidgetItem* item = keyed->list.item(at);
                if (keyed->list.isRowHidden(at))
                    continue;
                keyed->list.itemWidget(item)->setProperty("key", key);
                keyed->hold->Move(item);
            }
            ASSERT_EQ(halving.Rows(), walking.Rows()) << "after move " << step;
        }
    }
}
