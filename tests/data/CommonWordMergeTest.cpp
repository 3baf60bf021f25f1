/*
 * Merges an import into a small phrase tree and compares what comes out. Each case builds the same
 * tree, passes its own entries to CommonWordMerge::Into, and checks the resulting outline, the
 * pairs of imported and existing ids, the number of callback calls and the entries left out.
 * Entries that went in stay with the tree, while those left out are deleted by the test at the
 * end.
 */
#include "CommonWordMerge.h"
#include "UICommonWordInfo.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

// An import put into a phrase tree without what the tree holds already.
namespace {

// The caller gets a raw node and must put it into a tree or delete it. Children passed in are
// attached in list order.
UICommonWordInfo* MergeEntry(const QString& id, const QString& title, const QString& content,
                        QList<UICommonWordInfo*> children = {}, bool folder = false)
{
    auto* node = new UICommonWordInfo;
    node->Id(id);
    node->Title(title);
    node->Content(content);
    // Children make a node a folder whatever the flag says, so the flag matters only for a folder
    // without any.
    node->IsDir(folder || !children.isEmpty());
    for (UICommonWordInfo* child : children)
        node->AddChild(child);
    return node;
}

UICommonWordInfo* Dir(const QString& id, const QString& title, QList<UICommonWordInfo*> children = {})
{
    return MergeEntry(id, title, QString(), children, true);
}

// Folder F "folder" holding p1 "one"; phrase T "top"; empty folder E "empty".
std::unique_ptr<UICommonWordInfo> MergeGroup()
{
    auto root = std::make_unique<UICommonWordInfo>();
    // The root's own id never shows in an outline, because Outline begins with the children.
    root->Id(QStringLiteral("-1"));
    root->AddChild(Dir("F", "folder", {MergeEntry("p1", "one", "one text")}));
    root->AddChild(MergeEntry("T", "top", "top text"));
    root->AddChild(Dir("E", "empty"));
    return root;
}

// Walks depth first and indents two spaces a level, so p1 inside F becomes "  p1" right after "F".
// Both nesting and order of siblings are thus compared as plain strings.
void Outline(const UICommonWordInfo* node, const QString& indent, QStringList* out)
{
    for (const UICommonWordInfo* child : node->ChildList()) {
        out->append(indent + child->Id());
        Outline(child, indent + QStringLiteral("  "), out);
    }
}

struct MergeCase
{
    const char* name;
    // A function rather than a list, so the nodes are made only when the case runs and each run
    // hands fresh ones to the merge.
    std::function<QList<UICommonWordInfo*>()> import;
    QStringList outline;
    QStringList matched; // "imported=own"
    int added;           // entries put in whole
};

// Lets GoogleTest print a failing case by its name instead of its raw bytes.
void PrintTo(const MergeCase& c, std::ostream* os)
{
    *os << c.name;
}

class CommonWordMergeCases : public ::testing::TestWithParam<MergeCase>
{
};

TEST_P(CommonWordMergeCases, WhatTheTreeHoldsIsNotTakenAgain)
{
    const MergeCase& c = GetParam();
    const std::unique_ptr<UICommonWordInfo> root = MergeGroup();
    int added = 0;
    // The callback runs once for an entry put in whole, not for what lies below it: folder h with
    // its phrase r counts as 1.
    const CommonWordMerge::Result result = CommonWordMerge::Into(root.get(), c.import(), [&added](UICommonWordInfo* entry) {
        ++added;
        EXPECT_FALSE(entry->Pid().isEmpty()); // its parent's, set before it goes in
    });
    QStringList outline;
    Outline(root.get(), QString(), &outline);
    EXPECT_EQ(outline, c.outline);
    QStringList matched;
    for (auto it = result.matches.begin(); it != result.matches.end(); ++it)
        matched.append(it.key() + "=" + it.value());
    // Sorted so that the comparison does not depend on the order in which the matches are
    // iterated.
    matched.sort();
    EXPECT_EQ(matched, c.matched);
    EXPECT_EQ(added, c.added);
    // Each matched entry, folder or phrase, comes back in leftOut: with "d=p1" and "g=F" that
    // makes two.
    EXPECT_EQ(result.leftOut.size(), c.matched.size());
    // A folder that was merged must come back empty: q now belongs to F, and d is in leftOut on
    // its own account.
    for (const UICommonWordInfo* left : result.leftOut)
        EXPECT_TRUE(left->ChildList().isEmpty());
    qDeleteAll(result.leftOut);
}

INSTANTIATE_TEST_SUITE_P(
    Imports, CommonWordMergeCases,
    ::testing::Values(
        MergeCase{"the_same_phrase_is_left_out", [] { return QList<UICommonWordInfo*>{MergeEntry("x", "top", "top text")}; },
                  {"F", "  p1", "T", "E"}, {"x=T"}, 0},
        MergeCase{"another_text_is_a_new_phrase_in_front",
                  [] { return QList<UICommonWordInfo*>{MergeEntry("y", "top", "other text")}; },
                  {"y", "F", "  p1", "T", "E"}, {}, 1},
        MergeCase{"a_folder_of_the_same_title_takes_what_it_lacks_in_front",
                  [] {
                      // Folder g matches F by title, so only its contents are looked at. Phrase q
                      // is new and goes in front of p1; d has the title and text of p1 and is left
                      // out. One entry was added, two were matched.
                      return QList<UICommonWordInfo*>{
                          Dir("g", "folder", {MergeEntry("q", "two", "two text"), MergeEntry("d", "one", "one text")})};
                  },
                  {"F", "  q", "  p1", "T", "E"}, {"d=p1", "g=F"}, 1},
        MergeCase{"a_folder_is_not_a_phrase_of_its_title",
                  [] { return QList<UICommonWordInfo*>{Dir("h", "top", {MergeEntry("r", "r", "r text")})}; },
                  {"h", "  r", "F", "  p1", "T", "E"}, {}, 1},
        MergeCase{"a_phrase_is_not_a_folder_of_its_title",
                  [] { return QList<UICommonWordInfo*>{MergeEntry("k", "folder", "")}; },
                  {"k", "F", "  p1", "T", "E"}, {}, 1},
        MergeCase{"an_empty_folder_again_is_left_out", [] { return QList<UICommonWordInfo*>{Dir("z", "empty")}; },
                  {"F", "  p1", "T", "E"}, {"z=E"}, 0},
        MergeCase{"new_entries_keep_their_order_and_twins_in_the_import_both_match",
                  [] {
                      // Only a and b are new, and they stand in front of F in import order, not
                      // reversed. Both x1 and x2 map to T, so a match does not use up the existing
                      // phrase.
                      return QList<UICommonWordInfo*>{MergeEntry("a", "a", "a text"), MergeEntry("x1", "top", "top text"),
                                                      MergeEntry("b", "b", "b text"), MergeEntry("x2", "top", "top text")};
                  },
                  {"a", "b", "F", "  p1", "T", "E"}, {"x1=T", "x2=T"}, 2}),
    [](const ::testing::TestParamInfo<MergeCase>& info) { return std::string(info.param.name); });

} // namespace
