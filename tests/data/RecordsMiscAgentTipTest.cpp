/*
 * Tests value semantics of the records for tips, users, logins and emotions. The tip tests start
 * from one fully set record, copy it, change a single field and expect IsEqual to notice. The
 * other records are filled through setters that share their names with the getters, then copied by
 * reference or pointer and read back. Copying from a null pointer is a supported case and must
 * give the same defaults as a new record.
 */
#include "UIEmotion.h"
#include "UILoginData.h"
#include "UISystemTipData.h"
#include "UIUserInfo.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Sets each field that the table below changes, with values that differ from the changed ones, so
// every change makes a real difference.
std::unique_ptr<UISystemTipData> MakeTip()
{
    auto tip = std::make_unique<UISystemTipData>();
    tip->SetType("receiveMessage");
    tip->IsEnable(true);
    tip->IsBubbleTip(false);
    tip->IsShowMainWndTip(true);
    tip->SetVoiceType("2");
    tip->SetVoiceFileName("/sounds/Ding.wav");
    return tip;
}

struct TipChange
{
    // Also becomes the test name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* label;
    // Must alter exactly one field; with two, a comparison that ignores one of them would still
    // pass.
    std::function<void(UISystemTipData&)> change;
};

void PrintTo(const TipChange& c, std::ostream* os)
{
    *os << c.label;
}

class RecordsMiscTipIsEqual : public testing::TestWithParam<TipChange>
{
};

TEST_P(RecordsMiscTipIsEqual, OneDifferentFieldMakesThemUnequal)
{
    auto tip = MakeTip();
    UISystemTipData other(*tip);
    GetParam().change(other);
    // Asked in both directions, as the comparison has to be symmetric.
    EXPECT_FALSE(tip->IsEqual(&other));
    EXPECT_FALSE(other.IsEqual(tip.get()));
}

// The last case differs only in the D of "Ding.wav", so file names are compared with regard to
// case.
INSTANTIATE_TEST_SUITE_P(
    Fields, RecordsMiscTipIsEqual,
    testing::Values(TipChange{"type", [](UISystemTipData& t) { t.SetType("creatchat"); }},
                    TipChange{"enable", [](UISystemTipData& t) { t.IsEnable(false); }},
                    TipChange{"bubble", [](UISystemTipData& t) { t.IsBubbleTip(true); }},
                    TipChange{"main_window", [](UISystemTipData& t) { t.IsShowMainWndTip(false); }},
                    TipChange{"voice_type", [](UISystemTipData& t) { t.SetVoiceType("1"); }},
                    TipChange{"voice_file_case", [](UISystemTipData& t) { t.SetVoiceFileName("/sounds/ding.wav"); }}),
    [](const testing::TestParamInfo<TipChange>& info) { return std::string(info.param.label); });

} // namespace

// Counterpart of the table above: without it, an IsEqual that returned false for everything would
// pass there.
TEST(RecordsMiscTip, EqualToItsCopiesNotToNull)
{
    auto tip = MakeTip();
    UISystemTipData byRef(*tip);
    UISystemTipData byPtr(tip.get());
    EXPECT_TRUE(tip->IsEqual(&byRef));
    EXPECT_TRUE(tip->IsEqual(&byPtr));
    EXPECT_FALSE(tip->IsEqual(nullptr));
}

TEST(RecordsMiscTip, NewRecordsHaveDefinedValues)
{
    UISystemTipData fresh;
    // The cast gives the null its record pointer type and so selects the copying constructor.
    UISystemTipData fromNull(static_cast<const UISystemTipData*>(nullptr));
    for (const UISystemTipData* tip : {&fresh, &fromNull}) {
        EXPECT_FALSE(tip->IsEnable());
        EXPECT_FALSE(tip->IsBubbleTip());
        EXPECT_FALSE(tip->IsShowMainWndTip());
        EXPECT_TRUE(tip->GetType().isEmpty());
    }
    // Also covers the voice fields, which the loop does not read.
    EXPECT_TRUE(fresh.IsEqual(&fromNull));
}

TEST(RecordsMiscUser, DisplayNamePrefersRealThenNickThenId)
{
    // The names are added from the weakest to the strongest, so each step must override the one
    // before: "8001", then "Nick", then "Real".
    UIUserInfo user;
    user.UserId("8001");
    EXPECT_EQ(user.GetDisplayName(), "8001");
    user.NickName("Nick");
    EXPECT_EQ(user.GetDisplayName(), "Nick");
    user.RealName("Real");
    EXPECT_EQ(user.GetDisplayName(), "Real");
}

TEST(RecordsMiscUser, CopiesEveryField)
{
    auto source = std::make_unique<UIUserInfo>();
    source->NickName("n");
    source->CompanyId("c");
    source->Token("t");
    source->UserId("u");
    source->RealName("r");
    source->LoginStatus(E_LOGIN_ONLINE);
    UIUserInfo copy(source.get());
    // The source is freed before the copy is read, so a copy that still referred to it would not
    // go unnoticed.
    source.reset();
    EXPECT_EQ(copy.NickName(), "n");
    EXPECT_EQ(copy.CompanyId(), "c");
    EXPECT_EQ(copy.Token(), "t");
    EXPECT_EQ(copy.UserId(), "u");
    EXPECT_EQ(copy.RealName(), "r");
    EXPECT_EQ(copy.LoginStatus(), E_LOGIN_ONLINE);

    UIUserInfo fromNull(static_cast<const UIUserInfo*>(nullptr));
    EXPECT_TRUE(fromNull.UserId().isEmpty());
    EXPECT_TRUE(fromNull.Token().isEmpty());
    // The status needs its own default, as an enum member has no constructor to set it.
    EXPECT_EQ(fromNull.LoginStatus(), E_LOGIN_NONE);
}

TEST(RecordsMiscLogin, CopyCarriesPasswordAndFlags)
{
    UILoginData source;
    source.UserName("8001");
    source.Password("secret");
    source.IsAutoLogin(true);
    source.IsRemember(true);
    source.UserState(2);
    UILoginData byRef(source);
    UILoginData byPtr(&source);
    // Both ways of copying must carry the same fields, so one loop checks them.
    for (const UILoginData* copy : {&byRef, &byPtr}) {
        EXPECT_EQ(copy->Password(), "secret");
        EXPECT_EQ(copy->UserName(), "8001");
        EXPECT_TRUE(copy->IsAutoLogin());
        EXPECT_TRUE(copy->IsRemember());
        EXPECT_EQ(copy->UserState(), 2);
    }

    UILoginData fromNull(static_cast<const UILoginData*>(nullptr));
    EXPECT_TRUE(fromNull.Password().isEmpty());
    EXPECT_FALSE(fromNull.IsAutoLogin());
    EXPECT_FALSE(fromNull.IsRemember());
    // 0 is the state of a login copied from nothing; the source above uses 2 to differ from it.
    EXPECT_EQ(fromNull.UserState(), 0);
}

TEST(RecordsMiscEmotion, CopiesAndNullCopy)
{
    UIEmotion source;
    source.Key("/smile");
    source.IconName("smile.gif");
    source.Tip(QString::fromUtf8("微笑"));
    UIEmotion copy(&source);
    EXPECT_EQ(copy.Key(), "/smile");
    EXPECT_EQ(copy.IconName(), "smile.gif");
    EXPECT_EQ(copy.Tip(), QString::fromUtf8("微笑"));

    // A null source leaves the texts empty.
    UIEmotion fromNull(static_cast<const UIEmotion*>(nullptr));
    EXPECT_TRUE(fromNull.Key().isEmpty());
    EXPECT_TRUE(fromNull.IconName().isEmpty());
}
