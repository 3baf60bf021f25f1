/*
 * Tests the contact, department and group records: which name a contact shows, and what copying
 * does. The display name table feeds name, nickname and user id into a contact and reads both
 * display texts. The copy tests free or change one side and read the other, so shared state would
 * show. Null sources must give default records.
 */
#include "UIContactGroupInfo.h"
#include "UIContactInfo.h"
#include "UIGroupInfo.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct DisplayNameCase
{
    // Doubles as the test name, which allows only letters, digits and underscores.
    const char* label;
    QString name;
    QString nickName;
    QString userId;
    // Built from name, with userId as the fallback; nickName has no part in it.
    QString inner;
    // Built from nickName, with userId as the fallback; name has no part in it.
    QString outter;
};

void PrintTo(const DisplayNameCase& c, std::ostream* os)
{
    *os << c.label;
}

class RecordsMiscContactDisplayName : public testing::TestWithParam<DisplayNameCase>
{
};

TEST_P(RecordsMiscContactDisplayName, FallsBackToUserIdOnlyForEmptyText)
{
    const DisplayNameCase& c = GetParam();
    UIContactInfo contact;
    contact.Name(c.name);
    contact.NickName(c.nickName);
    contact.UserId(c.userId);
    EXPECT_EQ(contact.DisplayInnerName(), c.inner);
    EXPECT_EQ(contact.DisplayOutterName(), c.outter);
}

// With an empty name and "Lily" as nickname, the inner text is "u1", not "Lily": neither name
// stands in for the other. Two blanks count as a name and are kept, because only empty text
// triggers the fallback.
INSTANTIATE_TEST_SUITE_P(
    Table, RecordsMiscContactDisplayName,
    testing::Values(DisplayNameCase{"both_set", "Li", "Lily", "u1", "Li", "Lily"},
                    DisplayNameCase{"only_nick", "", "Lily", "u1", "u1", "Lily"},
                    DisplayNameCase{"only_name", "Li", "", "u1", "Li", "u1"},
                    DisplayNameCase{"blank_name_kept", "  ", "", "u1", "  ", "u1"},
                    DisplayNameCase{"all_empty", "", "", "", "", ""}),
    [](const testing::TestParamInfo<DisplayNameCase>& info) { return std::string(info.param.label); });

} // namespace

TEST(RecordsMiscContact, NewColleagueIsOffline)
{
    UIContactInfo contact;
    // Offline has to be set explicitly, as an enum member would otherwise start with no defined
    // value.
    EXPECT_EQ(contact.Status(), E_PRESENCE_OFFLINE);
    UIContactInfo fromNull(static_cast<const UIContactInfo*>(nullptr));
    EXPECT_EQ(fromNull.Status(), E_PRESENCE_OFFLINE);
    EXPECT_TRUE(fromNull.UserId().isEmpty());
    EXPECT_TRUE(fromNull.DepartmentName().isEmpty());
}

TEST(RecordsMiscContact, CopiesCarryEveryFieldAndStayIndependent)
{
    auto source = std::make_unique<UIContactInfo>();
    source->Name("Li");
    source->NickName("Lily");
    source->UserId("u1");
    source->Status(E_PRESENCE_BUSY);
    source->DepartmentId("d1");
    source->DepartmentName("Sales");

    UIContactInfo byRef(*source);
    UIContactInfo byPtr(source.get());
    // Changes one copy while the source still lives, to show that neither the source nor the other
    // copy follows.
    byRef.Status(E_PRESENCE_LEAVE);
    EXPECT_EQ(source->Status(), E_PRESENCE_BUSY);
    // From here on the copies must stand on their own.
    source.reset();

    EXPECT_EQ(byPtr.Status(), E_PRESENCE_BUSY);
    EXPECT_EQ(byPtr.Name(), "Li");
    EXPECT_EQ(byPtr.NickName(), "Lily");
    EXPECT_EQ(byPtr.UserId(), "u1");
    EXPECT_EQ(byPtr.DepartmentId(), "d1");
    EXPECT_EQ(byPtr.DepartmentName(), "Sales");
    EXPECT_EQ(byRef.Status(), E_PRESENCE_LEAVE);
}

TEST(RecordsMiscContact, DepartmentCopies)
{
    UIContactGroupInfo source;
    source.Memo("m");
    source.DepartmentId("d1");
    source.DepartmentName("Sales");
    source.ParentId("root");
    UIContactGroupInfo copy(&source);
    EXPECT_EQ(copy.Memo(), "m");
    EXPECT_EQ(copy.DepartmentId(), "d1");
    EXPECT_EQ(copy.DepartmentName(), "Sales");
    EXPECT_EQ(copy.ParentId(), "root");

    UIContactGroupInfo fromNull(static_cast<const UIContactGroupInfo*>(nullptr));
    EXPECT_TRUE(fromNull.DepartmentId().isEmpty());
    EXPECT_TRUE(fromNull.ParentId().isEmpty());
}

TEST(RecordsMiscContact, GroupMemberListIsCopiedAsValue)
{
    UIGroupInfo source;
    source.GroupId("g1");
    source.GroupName("Team");
    source.MemberIdList({"a", "b"});
    UIGroupInfo copy(&source);
    // The getter's list is a value, so appending to it changes nothing in the record until it is
    // set again.
    QStringList members = copy.MemberIdList();
    members << "c";
    copy.MemberIdList(members);
    EXPECT_EQ(source.MemberIdList(), (QStringList{"a", "b"}));
    EXPECT_EQ(copy.MemberIdList(), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(copy.GroupName(), "Team");

    UIGroupInfo fromNull(nullptr);
    EXPECT_TRUE(fromNull.GroupId().isEmpty());
    EXPECT_TRUE(fromNull.MemberIdList().isEmpty());
}
