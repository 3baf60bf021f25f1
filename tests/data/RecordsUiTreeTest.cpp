/*
 * Pins down how the two tree records, phrases and summary tags, handle their children. Phrase
 * tests mostly start from the tree of MakeTree, change it through a node's methods and compare the
 * ids that Ids reads back. The phrase tree adopts the pointer given to AddChild and rewrites its
 * parent id, while the summary tree stores a copy and leaves the parent id alone. Destroying a
 * node frees its subtree, but replacing a child list does not free the former children.
 */
#include "UICommonWordInfo.h"
#include "UISummarizeInfo.h"

#include <QCoreApplication>
#include <QPointer>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace {

// Returns a detached node that the caller must attach or delete. The title is derived from the id
// ("21" gives "t21"), so a test can still recognise a node after changing its id.
UICommonWordInfo* Word(const QString& id, const QString& pid = QString())
{
    auto* word = new UICommonWordInfo;
    word->Id(id);
    word->Pid(pid);
    word->Title("t" + id);
    return word;
}

// Lists direct children only, in their stored order; grandchildren do not appear.
QStringList Ids(const UICommonWordInfo& node)
{
    QStringList ids;
    for (const UICommonWordInfo* child : node.ChildList())
        ids << child->Id();
    return ids;
}

// root
//   1 ── 11 ── 111
//   2 ── 21
//   3, 4, 5
std::unique_ptr<UICommonWordInfo> MakeTree()
{
    auto root = std::make_unique<UICommonWordInfo>();
    root->Id("root");
    for (const char* id : {"1", "2", "3", "4", "5"})
        root->AddChild(Word(id));
    // Each parent must be attached before it can be looked up from the root. The words are made
    // without a parent id; AddChild fills it in, so "111" ends up with "11".
    UICommonWordInfo* one = root->GetChildById("1");
    one->AddChild(Word("11"));
    one->GetChildById("11")->AddChild(Word("111"));
    root->GetChildById("2")->AddChild(Word("21"));
    return root;
}

TEST(RecordsUiPhraseTree, DefaultAndNullCopiesAreEmpty)
{
    // The cast selects the constructor that takes a record pointer; a null source gives an empty
    // record instead of a crash.
    UICommonWordInfo fromNull(static_cast<const UICommonWordInfo*>(nullptr));
    EXPECT_TRUE(fromNull.Id().isEmpty());
    EXPECT_FALSE(fromNull.IsDir());
    EXPECT_FALSE(fromNull.HasChildren());

    UISummarizeInfo tagFromNull(static_cast<const UISummarizeInfo*>(nullptr));
    EXPECT_TRUE(tagFromNull.Title().isEmpty());
    EXPECT_FALSE(tagFromNull.HasChildren());
}

TEST(RecordsUiPhraseTree, CopyIsDeepAndKeepsFolderness)
{
    auto source = MakeTree();
    source->GetChildById("111")->HotKey("Ctrl + 1");
    auto copy = std::make_unique<UICommonWordInfo>(source.get());
    EXPECT_EQ(Ids(*copy), Ids(*source));
    UICommonWordInfo* deep = copy->GetChildById("111");
    ASSERT_NE(deep, nullptr);
    EXPECT_NE(deep, source->GetChildById("111"));
    EXPECT_EQ(deep->HotKey(), "Ctrl + 1");
    EXPECT_EQ(deep->Pid(), "11");

    // "2" is a folder only through its child: the copy's flag is set.
    UICommonWordInfo folderCopy(*source->GetChildById("2"));
    folderCopy.RemoveChildById("21");
    // With its only child gone and no flag of its own, the source stops being a folder, while the
    // copy still is one.
    source->GetChildById("2")->RemoveChildById("21");
    EXPECT_TRUE(folderCopy.IsDir());
    EXPECT_FALSE(source->GetChildById("2")->IsDir());

    source.reset(); // the copy stays valid
    EXPECT_EQ(copy->GetChildById("21")->Title(), "t21");
}

TEST(RecordsUiPhraseTree, SearchIsDepthFirstAndSkipsTheNodeItself)
{
    auto root = MakeTree();
    // The search starts at the children, so a node never finds itself by its own id.
    EXPECT_EQ(root->GetChildById("root"), nullptr);
    ASSERT_NE(root->GetChildById("111"), nullptr);
    EXPECT_EQ(root->GetChildById("111")->Pid(), "11");
    EXPECT_EQ(root->GetChildById("missing"), nullptr);

    // Two nodes with one id: the one met first in pre-order wins.
    root->GetChildById("11")->AddChild(Word("dup"));
    UICommonWordInfo* later = Word("dup");
    root->GetChildById("2")->AddChild(later);
    // Pre-order visits 1, 11, 111 and then the first "dup", before it reaches the branch of 2. The
    // parent id tells the two apart: "11" against "2".
    EXPECT_EQ(root->GetChildById("dup")->Pid(), "11");
    // A descendant may carry the same id as the node searched from and is still found; its
    // unchanged title proves which node came back.
    root->GetChildById("21")->Id("root");
    EXPECT_EQ(root->GetChildById("root")->Title(), "t21");
}

struct MoveCase
{
    const char* id;
    bool up;
    QStringList expected;
};

// GoogleTest finds this function through the namespace of MoveCase, so it must stay beside the
// type. A failing case then prints as "3 up".
void PrintTo(const MoveCase& c, std::ostream* os)
{
    *os << c.id << (c.up ? " up" : " down");
}

class RecordsUiPhraseMove : public ::testing::TestWithParam<MoveCase>
{
};

TEST_P(RecordsUiPhraseMove, MovesOneDirectChildOnePlace)
{
    const MoveCase& c = GetParam();
    auto root = MakeTree();
    root->MoveItemById(c.id, c.up);
    EXPECT_EQ(Ids(*root), c.expected);
}

// Moving "3" up swaps it with "2", moving it down swaps it with "4". The first child cannot go up
// nor the last one down. "11" exists but is a grandchild, so it leaves the order as it was, just
// like an unknown id.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecordsUiPhraseMove,
    ::testing::Values(MoveCase{"3", true, {"1", "3", "2", "4", "5"}},
                      MoveCase{"3", false, {"1", "2", "4", "3", "5"}},
                      MoveCase{"1", true, {"1", "2", "3", "4", "5"}},
                      MoveCase{"5", false, {"1", "2", "3", "4", "5"}},
                      MoveCase{"11", true, {"1", "2", "3", "4", "5"}},
                      MoveCase{"missing", false, {"1", "2", "3", "4", "5"}}));

TEST(RecordsUiPhraseTree, RemoveDeletesAtAnyDepth)
{
    auto root = MakeTree();
    // A QPointer turns null when its object is destroyed, so the deletion can be checked without
    // touching freed memory.
    QPointer<UICommonWordInfo> eleven = root->GetChildById("11");
    QPointer<UICommonWordInfo> grandchild = root->GetChildById("111");
    EXPECT_TRUE(root->RemoveChildById("11"));
    EXPECT_TRUE(eleven.isNull());
    EXPECT_TRUE(grandchild.isNull()) << "the subtree goes with it";
    EXPECT_FALSE(root->GetChildById("1")->HasChildren());

    EXPECT_TRUE(root->RemoveChildById("4"));
    EXPECT_EQ(Ids(*root), (QStringList{"1", "2", "3", "5"}));
    // False means nothing was removed. The node called on does not count as its own descendant, so
    // "root" fails like an unknown id.
    EXPECT_FALSE(root->RemoveChildById("missing"));
    EXPECT_FALSE(root->RemoveChildById("root"));
}

TEST(RecordsUiPhraseTree, RemoveGoesOnThroughLaterSiblings)
{
    auto root = MakeTree();
    // The same id sits in two branches, under 11 and under 2. One call must clear both, so the
    // walk may not stop at the first match.
    root->GetChildById("11")->AddChild(Word("x"));
    root->GetChildById("2")->AddChild(Word("x"));
    root->RemoveChildById("x");
    EXPECT_EQ(root->GetChildById("x"), nullptr);
}

TEST(RecordsUiPhraseTree, InsertPutsACopyFirstUnderThisNode)
{
    auto root = MakeTree();
    UICommonWordInfo word;
    word.Id("new");
    word.Pid("elsewhere");
    word.AddChild(Word("newchild"));
    // The argument is copied with its children and only the copy gets the new parent id "2"; the
    // caller's word keeps "elsewhere" and remains the caller's.
    root->GetChildById("2")->InsertNewCommonWord(word);
    UICommonWordInfo* inserted = root->GetChildById("2")->ChildList().first();
    EXPECT_NE(inserted, &word);
    EXPECT_EQ(inserted->Id(), "new");
    EXPECT_EQ(inserted->Pid(), "2");
    EXPECT_EQ(word.Pid(), "elsewhere");
    EXPECT_NE(inserted->GetChildById("newchild"), nullptr);
    EXPECT_EQ(Ids(*root->GetChildById("2")), (QStringList{"new", "21"}));

    UICommonWordInfo* child = Word("added", "old");
    // Unlike the insert above, this keeps the very pointer passed in, puts it last and overwrites
    // its parent id "old" with "root".
    root->AddChild(child);
    EXPECT_EQ(child->Pid(), "root");
    EXPECT_EQ(root->ChildList().last(), child);
}

TEST(RecordsUiPhraseTree, ListSetterLeavesFormerChildrenAlive)
{
    auto root = MakeTree();
    // This list is a copy of the five pointers, taken before the setter drops them from the tree.
    // From then on nothing else reaches those nodes, so the test has to delete them, each with its
    // subtree.
    const QList<UICommonWordInfo*> former = root->ChildList();
    root->ChildList({Word("only")});
    EXPECT_EQ(former.first()->GetChildById("111")->Pid(), "11");
    qDeleteAll(former);
    EXPECT_EQ(Ids(*root), QStringList{"only"});
}

TEST(RecordsUiPhraseTree, ChildListIsTheNodesOwnList)
{
    // Walked as it is, never copied: a tree of 100,000 phrases is walked
    // whole for each removal.
    auto root = MakeTree();
    // The reference is taken once and must show later changes: five children become six after the
    // add without asking again.
    const QList<UICommonWordInfo*>& children = root->ChildList();
    EXPECT_EQ(&children, &root->ChildList());
    root->AddChild(Word("6"));
    ASSERT_EQ(children.size(), 6);
    EXPECT_EQ(children.last()->Id(), "6");
    root->RemoveChildById("1");
    EXPECT_EQ(Ids(*root), (QStringList{"2", "3", "4", "5", "6"}));
}

TEST(RecordsUiPhraseTree, AllChildrenByIdFindsEveryDescendantInPreOrder)
{
    auto root = MakeTree();
    // Now three nodes share the id "21". Pre-order meets the one under 111 first, then the
    // original under 2, then the one under 5, which gives the parents 111, 2, 5.
    root->GetChildById("111")->AddChild(Word("21"));
    root->GetChildById("5")->AddChild(Word("21"));
    const struct
    {
        QString id;
        QStringList parents; // of each one found, in order
    } cases[] = {
        {"21", {"111", "2", "5"}},
        {"111", {"11"}},
        {"root", {}},
        {"missing", {}},
    };
    for (const auto& c : cases) {
        QStringList parents;
        for (const UICommonWordInfo* found : root->AllChildrenById(c.id)) {
            EXPECT_EQ(found->Id(), c.id);
            parents << found->Pid();
        }
        EXPECT_EQ(parents, c.parents) << qPrintable(c.id);
    }
}

TEST(RecordsUiPhraseTree, DeleteLaterFreesTheTree)
{
    QPointer<UICommonWordInfo> leaf;
    {
        auto root = MakeTree();
        leaf = root->GetChildById("111");
        // Ownership is released first, otherwise the unique_ptr would delete the tree as well as
        // the posted deletion.
        root.release()->deleteLater();
    }
    // Deferred deletions normally wait for an event loop; naming the event type carries them out
    // here without one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(leaf.isNull());
}

TEST(RecordsUiSummaryTree, AddChildCopiesAndCopiesAreDeep)
{
    UISummarizeInfo tag;
    tag.Id("t1");
    tag.ParentId("kept");
    tag.Color("#ff0000");
    tag.SortIndex("3");
    tag.Type("1");
    tag.Content("note");
    tag.Title("name");
    UISummarizeInfo grandchild;
    grandchild.Id("t11");
    tag.AddChild(grandchild);

    auto root = std::make_unique<UISummarizeInfo>();
    root->Id("root");
    // The tag goes in by reference and is copied with its grandchild, so the local tag may live on
    // the stack.
    root->AddChild(tag);
    ASSERT_TRUE(root->HasChildren());
    UISummarizeInfo* added = root->ChildList().first();
    EXPECT_NE(added, &tag);
    EXPECT_EQ(added->ParentId(), "kept");

    UISummarizeInfo copy(root.get());
    root.reset();
    ASSERT_EQ(copy.ChildList().size(), 1);
    const UISummarizeInfo* child = copy.ChildList().first();
    EXPECT_EQ(child->Id(), "t1");
    EXPECT_EQ(child->Color(), "#ff0000");
    EXPECT_EQ(child->SortIndex(), "3");
    EXPECT_EQ(child->Type(), "1");
    EXPECT_EQ(child->Content(), "note");
    EXPECT_EQ(child->Title(), "name");
    ASSERT_EQ(child->ChildList().size(), 1);
    EXPECT_EQ(child->ChildList().first()->Id(), "t11");
}

} // namespace

// TakeApart flattens a tree into a list in pre-order and empties each node's child list. "twice"
// hangs under the folder two times but is listed once; together with the emptied lists, this lets
// the caller delete every entry without a double free.
TEST(RecordsUiPhraseTree, ATreeTakenApartGivesEveryNodeOnceEachWithoutChildren)
{
    auto* root = Word("root");
    auto* folder = Word("f", "root");
    auto* twice = Word("twice", "f");
    folder->AddChild(twice);
    folder->AddChild(twice);
    folder->AddChild(Word("leaf", "f"));
    root->AddChild(folder);

    const QList<UICommonWordInfo*> nodes = root->TakeApart();
    QStringList ids;
    for (UICommonWordInfo* node : nodes) {
        ids.append(node->Id());
        EXPECT_FALSE(node->HasChildren()) << node->Id().toStdString();
    }
    EXPECT_EQ(ids, QStringList({"root", "f", "twice", "leaf"}));
    qDeleteAll(nodes); // each freed on its own, none twice
}
