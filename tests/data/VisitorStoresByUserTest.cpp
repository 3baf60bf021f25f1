/*
 * Runs 600 random steps against a visitor store and, after each one, compares the lookup by user
 * with a plain walk over all stored visitors. Pick chooses the operation and the ids, Visitor
 * builds the records, and ExpectLookupsMatchAWalk does the comparing for all users. The id ranges
 * are small on purpose of collision: visitors are replaced, change user and share a user all the
 * time.
 */
#include "DbUiVisitorService.h"
#include "DbUiVisitorServiceImpl.h"
#include "StoresTestSupport.h"
#include "UICardInfo.h"
#include "UIVisitorInfo.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

using namespace StoresTest;

namespace {

// The lookups by user reach the visitors through an index of the store: it
// must give what a walk over all stored visitors gives, after any mix of
// batches, updates, removals, merges and cards.
class VisitorStoresByUser : public ::testing::Test
{
protected:
    void TearDown() override { FlushDeferredDeletes(); }

    UIVisitorInfo Visitor(int vid, int user) const
    {
        UIVisitorInfo visitor;
        visitor.Vid(QStringLiteral("v%1").arg(vid));
        visitor.StaticId(QStringLiteral("u%1").arg(user));
        visitor.VisitorName(QStringLiteral("访客%1").arg(m_random() % 3));
        visitor.VisitorStatus(E_VISITOR_STATUS_BROWSE);
        return visitor;
    }

    // Answers 0 to count - 1. The count must be above zero, as a remainder by zero is undefined.
    int Pick(int count) { return int(m_random() % unsigned(count)); }

    // The visitors of a user as a walk over all would find them, in Vid order.
    QStringList Walked(const QString& user) const
    {
        QStringList vids;
        // Held in one variable so that cbegin and cend belong to the same container.
        const auto all = m_facade.StoreImpl()->GetCurrentVisitorInfo();
        for (auto it = all.cbegin(); it != all.cend(); ++it) {
            if (it.value()->StaticId() == user)
                vids.append(it.key());
        }
        return vids;
    }

    // Compares order as well as content, and expects a visitor to carry a card exactly when the
    // store has one for its user. ASSERT leaves only this helper, so the caller has to test
    // HasFatalFailure to stop the run.
    void ExpectLookupsMatchAWalk(int step)
    {
        for (int user = 0; user < kUsers; ++user) {
            const QString id = QStringLiteral("u%1").arg(user);
            QStringList found;
            for (UIVisitorInfo* visitor : m_facade.StoreImpl()->GetVisitorInfoByUserId(id)) {
                found.append(visitor->Vid());
                const UICardInfo* stored = m_facade.StoreImpl()->GetVisitorCardByUserId(id);
                ASSERT_EQ(visitor->CardInfo() != nullptr, stored != nullptr) << "step " << step;
                if (stored) {
                    EXPECT_EQ(visitor->CardInfo()->Name(), stored->Name()) << "step " << step;
                }
            }
            ASSERT_EQ(found, Walked(id)) << "step " << step << ", user " << id.toStdString();
        }
    }

    static constexpr int kVisitors = 30;
    static constexpr int kUsers = 8;
    // The fixed seed makes a failing step come up again on the next run; mutable lets the const
    // Visitor draw from it.
    mutable std::mt19937 m_random{20261214};
    DbUiVisitorService m_facade{nullptr};
};

TEST_F(VisitorStoresByUser, LookupsByUserMatchAWalkOverAllVisitors)
{
    int cards = 0;
    for (int step = 0; step < 600; ++step) {
        // Batches take two of the eight numbers. The default branch gets 7 alone and clears
        // everything in 1/2 * 1/4 of its turns, about one step in 64, so the store has time to
        // fill between.
        switch (Pick(8)) {
        case 0: // a batch, ended or not
        case 1: {
            m_facade.ClearNew();
            const int count = Pick(kVisitors);
            for (int i = 0; i < count; ++i)
                m_facade.AddVisitorInfo(Visitor(Pick(kVisitors), Pick(kUsers)));
            // One batch in four is left without its end, and the lookups must agree in that state
            // too.
            if (Pick(4))
                m_facade.AddVisitorInfoEnd();
            break;
        }
        case 2: // the visitor may move to another user
            m_facade.UpdateVisitorInfo(Visitor(Pick(kVisitors), Pick(kUsers)));
            break;
        case 3:
            m_facade.RemoveVisitorInfoByVid(QStringLiteral("v%1").arg(Pick(kVisitors)));
            break;
        case 4:
            m_facade.AddDeleteIdList({QStringLiteral("v%1").arg(Pick(kVisitors))});
            break;
        case 5: {
            // Owns the records only until this case ends, while the list holds bare pointers; the
            // check after the switch runs when they are already gone.
            std::vector<std::unique_ptr<UIVisitorInfo>> records;
            QList<UIVisitorInfo*> list;
            for (int i = Pick(kVisitors); i > 0; --i) {
                records.push_back(std::make_unique<UIVisitorInfo>(Visitor(Pick(kVisitors), Pick(kUsers))));
                list.append(records.back().get());
            }
            m_facade.MergerVisitorInfoList(list);
            break;
        }
        case 6: {
            auto* card = new UICardInfo;
            card->VisitorStaticId(QStringLiteral("u%1").arg(Pick(kUsers)));
            // The running number gives each card its own name, so a visitor still holding an older
            // card shows up in the name comparison.
            card->Name(QStringLiteral("名片%1").arg(++cards));
            m_facade.UpdateVisitorCard(card);
            break;
        }
        default:
            if (Pick(2))
                m_facade.ClearCurrentVisitorData();
            else if (Pick(4) == 0)
                m_facade.Clear();
            break;
        }
        ExpectLookupsMatchAWalk(step);
        if (HasFatalFailure())
            return;
        if (step % 50 == 0)
            FlushDeferredDeletes();
    }
}

} // namespace
