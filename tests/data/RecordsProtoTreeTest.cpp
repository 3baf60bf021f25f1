/*
 * Checks the records that form trees (phrase groups, generic nodes, colleagues and their groups)
 * and the contact record. Two helpers make nodes by value, and the tests nest them from the inside
 * out before copying, searching or assigning. The recurring question is whether a node still holds
 * its content when the source is destroyed, or when source and target belong to the same tree.
 */
#include "RecordsProtoSupport.h"
#include "Colleague.h"
#include "ColleagueGroup.h"
#include "CommonWordGroup.h"
#include "ContactInfo.h"
#include "TreeNodeBase.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The marker tells apart entries that share an id. Without one the id becomes the content, so the
// attributes are filled either way.
CommonWordGroup Entry(const QString& id, const QString& marker = QString())
{
    CommonWordGroup entry;
    entry.SetTreeNodeData(CommInfoOf({{"id", id}, {"title", "t" + id}}));
    entry.SetAttributes(CommInfoOf({{"content", marker.isEmpty() ? id : marker}}));
    return entry;
}

// The text is "n" plus the id, so Node("grandchild") is displayed as "ngrandchild".
TreeNodeBase Node(const QString& id)
{
    CTreeNode_Data data;
    data.SetValueByKey("id", id);
    data.SetValueByKey("text", "n" + id);
    TreeNodeBase node;
    node.TreeNodeData(data);
    return node;
}

} // namespace

TEST(RecordsProtoCommonWord, NodeWithoutDataIsNamedNone)
{
    CommonWordGroup entry;
    EXPECT_EQ(entry.GetDisplayName(), "NONE");
    EXPECT_EQ(entry.GetId(), QString());
    EXPECT_FALSE(entry.IsSubNode());
    // The entry's own id reads as empty too, yet an empty id finds nothing.
    EXPECT_EQ(entry.GetMemberById(QString()), nullptr);
}

TEST(RecordsProtoCommonWord, OnlyFilledLeavesArePhrases)
{
    CommonWordGroup leaf = Entry("1");
    EXPECT_TRUE(leaf.IsSubNode());

    CommonWordGroup folder = Entry("f");
    // The folder has filled attributes like the leaf, so the child alone stops it from counting as
    // a phrase.
    folder.AddMember(leaf);
    EXPECT_FALSE(folder.IsSubNode());

    CommonWordGroup emptyAttributes;
    emptyAttributes.SetTreeNodeData(CommInfoOf({{"id", "2"}}));
    // Sets an attribute map that has no keys, which is not enough for a phrase.
    emptyAttributes.SetAttributes(CommInfo());
    EXPECT_FALSE(emptyAttributes.IsSubNode());
}

TEST(RecordsProtoCommonWord, MemberSearchIsDepthFirstAndSkipsTheStart)
{
    CommonWordGroup inner = Entry("sub");
    inner.AddMember(Entry("deep", "first"));
    CommonWordGroup root = Entry("root");
    root.AddMember(inner);
    root.AddMember(Entry("deep", "second"));
    root.AddMember(Entry("root", "child-with-root-id"));

    // The match inside "sub" comes first because that branch is searched to its end before the
    // next sibling. A search level by level would give "second".
    const CommonWordGroup* deep = root.GetMemberById("deep");
    ASSERT_NE(deep, nullptr);
    EXPECT_EQ(deep->GetAttributes()->GetValueByKey("content"), "first");

    // The start entry is not compared, so its own id leads to the child that shares it.
    const CommonWordGroup* same = root.GetMemberById("root");
    ASSERT_NE(same, nullptr);
    EXPECT_NE(same, &root);
    EXPECT_EQ(same->GetAttributes()->GetValueByKey("content"), "child-with-root-id");
    EXPECT_EQ(root.GetMemberById("missing"), nullptr);
}

TEST(RecordsProtoCommonWord, AddingAnEntryToItselfCopiesItFirst)
{
    CommonWordGroup root = Entry("root");
    root.AddMember(Entry("a"));
    // Source and target are one object. At this moment root has one child, "a", so the stored copy
    // must have that single child while root ends up with two.
    root.AddMember(root);
    ASSERT_EQ(root.Childrenlist().size(), 2);
    EXPECT_EQ(root.Childrenlist().at(1)->Childrenlist().size(), 1);
}

TEST(RecordsProtoTreeNode, CopiesAreIndependentBothWays)
{
    auto source = std::make_unique<TreeNodeBase>(Node("root"));
    TreeNodeBase child = Node("child");
    // Added before child itself goes into source, so that the copy has two levels to carry over.
    child.AddChildren(Node("grandchild"));
    source->AddChildren(child);
    TreeNodeAttributes attributes;
    attributes.SetValueByKey("color", "red");
    source->Attributes(attributes);

    auto copy = std::make_unique<TreeNodeBase>(*source);
    source.reset();
    ASSERT_TRUE(copy->HasChildren());
    ASSERT_EQ(copy->Children().at(0)->Children().size(), 1);
    EXPECT_EQ(copy->Children().at(0)->Children().at(0)->TreeNodeData()->GetDisplayName(), "ngrandchild");
    EXPECT_EQ(copy->Attributes()->GetValueByKey("color"), "red");

    // Copies the copy and destroys it in turn, so the second generation has to own its nodes as
    // well.
    TreeNodeBase second(*copy);
    copy.reset();
    EXPECT_EQ(second.TreeNodeData()->GetUserId(), "root");
    EXPECT_EQ(second.Children().at(0)->TreeNodeData()->GetUserId(), "child");
}

TEST(RecordsProtoTreeNode, AssigningFromOwnChildKeepsTheChildsContent)
{
    SummarizeGroup root;
    // The temporary node lives until the end of the whole statement, so its data can be read
    // through the pointer during the call.
    root.TreeNodeData(*Node("root").TreeNodeData());
    TreeNodeBase child = Node("child");
    child.AddChildren(Node("grandchild"));
    root.AddChildren(child);

    root = SummarizeGroup(); // assignment from an empty group
    EXPECT_FALSE(root.HasChildren());
    EXPECT_EQ(root.TreeNodeData(), nullptr);

    TreeNodeBase tree = Node("root");
    tree.AddChildren(child);
    // The source is part of the target here. Freeing the old children before the content is copied
    // would destroy the node being read.
    tree = *tree.Children().at(0);
    EXPECT_EQ(tree.TreeNodeData()->GetUserId(), "child");
    ASSERT_EQ(tree.Children().size(), 1);
    EXPECT_EQ(tree.Children().at(0)->TreeNodeData()->GetUserId(), "grandchild");
}

TEST(RecordsProtoTreeNode, SetterKeepsEarlierPointerValid)
{
    TreeNodeBase node = Node("a");
    CTreeNode_Data* data = node.TreeNodeData();
    node.TreeNodeData(*Node("b").TreeNodeData());
    // The map is overwritten in place, so the earlier pointer still reads.
    EXPECT_EQ(data->GetUserId(), "b");
    // Reads from the map it writes to; clearing the target first would lose the id.
    node.TreeNodeData(*node.TreeNodeData());
    EXPECT_EQ(node.TreeNodeData()->GetUserId(), "b");
}

TEST(RecordsProtoContact, DisplayNameAndTypes)
{
    ContactInfo visitor;
    EXPECT_EQ(visitor.GetUserType(), E_USER_UNKNOWN);
    EXPECT_FALSE(visitor.IsWatcher());
    EXPECT_EQ(visitor.GetUserId(), QString());
    EXPECT_EQ(visitor.GetDisplayName(), QString()); // no id: no name at all

    visitor.SetAttrInfo(CommInfoOf({{"userId", "v1"}, {"userType", "0"}}));
    EXPECT_EQ(visitor.GetUserType(), E_USER_VISITOR);
    EXPECT_EQ(visitor.GetDisplayName(), QString::fromUtf8("访客v1"));

    ContactOtherInfos other;
    other.SetAttrInfo(CommInfoOf({{"visitor_location_country", "中国"}}));
    visitor.SetOtherInfos(other);
    // The country takes the place of the visitor word, and the id stays behind it.
    EXPECT_EQ(visitor.GetDisplayName(), QString::fromUtf8("中国v1"));
    other.SetAttrInfo(CommInfoOf({{"visitor_location_country", "中国"}, {"visitor_name", "赵六"}}));
    visitor.SetOtherInfos(other);
    // A visitor_name is shown alone, even though the country is still set.
    EXPECT_EQ(visitor.GetDisplayName(), QString::fromUtf8("赵六"));

    ContactInfo agent;
    agent.SetAttrInfo(CommInfoOf({{"userId", "a"}, {"userType", "1"}, {"isWatcher", "1"}}));
    EXPECT_EQ(agent.GetUserType(), E_USER_CUSTOMER);
    EXPECT_TRUE(agent.IsWatcher());
    // Eight parts mean seven line breaks, although three values are set: the tooltip keeps its
    // lines for values that are empty.
    EXPECT_EQ(agent.GetToolTip().split("\r\n").size(), 8);
}

TEST(RecordsProtoColleague, GettersReadTheNodeData)
{
    Colleague colleague;
    EXPECT_EQ(colleague.GetUserId(), QString());
    EXPECT_EQ(colleague.GetDisplayName(), QString());
    EXPECT_EQ(colleague.GetParentId(), QString());

    CTreeNode_Data data;
    data.AddCommInfo({{"id", "u1"}, {"text", "Alice"}, {"parentId", "g1"}});
    colleague.SetTreeNodeData(data);
    auto copy = std::make_unique<Colleague>(colleague);
    colleague = Colleague();
    EXPECT_EQ(copy->GetUserId(), "u1");
    EXPECT_EQ(copy->GetDisplayName(), "Alice");
    EXPECT_EQ(copy->GetParentId(), "g1");
    // Attributes were not set on the source, so the copy must hold null here.
    EXPECT_EQ(copy->GetAttributes(), nullptr);

    ColleagueGroup group;
    EXPECT_EQ(group.GetGroupId(), QString());
    EXPECT_EQ(group.GetGroupName(), QString());
    ColleagueGroupAttributes attributes;
    attributes.SetValueByKey("name", "Sales");
    group.SetAttributes(attributes);
    group.SetTreeNodeData(data);
    const ColleagueGroup groupCopy(group);
    EXPECT_EQ(groupCopy.GetGroupId(), "u1");
    // The name comes from the attributes: the node data holds "Alice" as its text, and that must
    // not be used.
    EXPECT_EQ(groupCopy.GetGroupName(), "Sales");
}
