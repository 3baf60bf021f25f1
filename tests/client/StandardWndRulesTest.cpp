// The tables behind the standard window's send box and page addresses: hot-key
// texts, send keys, which chat items can receive, the typing preview and the
// addresses of the service's web pages.
#include "HotKeyText.h"
#include "MChatItemData.h"
#include "SendKeyRule.h"
#include "SendKeyTracker.h"
#include "StandardSendTarget.h"
#include "TypingPreview.h"
#include "WebPageAddress.h"

#include "CommInfo.h"
#include "DbUiPersonalConfigService.h"
#include "DbUiService.h"

#include <QUrlQuery>

#include <gtest/gtest.h>

namespace {

// One key with its modifiers and the text expected for it; an empty text means the combination is
// no hot key.
struct HotKeyCase
{
    int key;
    Qt::KeyboardModifiers modifiers;
    const char* text;
};

// The text ends in the character of the key code's low byte. Qt::Key_F1 is 0x01000030 and its low
// byte 0x30 is "0", the same as Qt::Key_0; F11 ends in 0x3a, ":", and F12 in 0x3b, ";". Return
// ends in 0x04 and Space is 0x20, and both give no text. Neither does a key without Ctrl, Alt or
// Shift: Meta alone does not count, and the keypad flag is ignored.
TEST(StandardWndRules, HotKeyTextsFollowTheModifiersAndTheKeysLowByte)
{
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const Qt::KeyboardModifiers alt = Qt::AltModifier;
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    const HotKeyCase cases[] = {
        {Qt::Key_A, ctrl, "Ctrl + A"},
        {Qt::Key_A, ctrl | alt, "Ctrl + Alt + A"},
        {Qt::Key_A, ctrl | alt | shift, "Ctrl + Alt + Shift + A"},
        {Qt::Key_A, ctrl | shift, "Ctrl + Shift + A"},
        {Qt::Key_Z, alt, "Alt + Z"},
        {Qt::Key_Z, alt | shift, "Alt + Shift + Z"},
        {Qt::Key_Q, shift, "Shift + Q"},
        {Qt::Key_5, ctrl | Qt::KeypadModifier, "Ctrl + 5"},
        {Qt::Key_At, ctrl, "Ctrl + @"},
        // F1..F10 share the digits' texts, F11 and F12 give ":" and ";".
        {Qt::Key_F1, ctrl, "Ctrl + 0"},
        {Qt::Key_0, ctrl, "Ctrl + 0"},
        {Qt::Key_F11, ctrl, "Ctrl + :"},
        {Qt::Key_F12, ctrl, "Ctrl + ;"},
        {Qt::Key_A, Qt::MetaModifier, ""},
        {Qt::Key_A, Qt::NoModifier, ""},
        {Qt::Key_Return, ctrl, ""},
        {Qt::Key_Space, ctrl, ""},
    };
    for (const HotKeyCase& c : cases)
        EXPECT_EQ(HotKeyText::FromKey(c.key, c.modifiers), QString::fromUtf8(c.text)) << c.text;
}

struct WndSendCase
{
    Qt::KeyboardModifiers modifiers;
    const char* sendType;
    bool sends;
};

// With "enter" a press sends unless Ctrl is down; with "ctrl_enter" it sends only if Ctrl is down,
// whatever else is held. An unknown send type sends with neither, so a bad setting cannot send by
// accident.
TEST(StandardWndRules, SendKeysFollowTheSendType)
{
    const WndSendCase cases[] = {
        {Qt::NoModifier, "enter", true},
        {Qt::ShiftModifier, "enter", true},
        {Qt::AltModifier, "enter", true},
        {Qt::KeypadModifier, "enter", true},
        {Qt::ControlModifier, "enter", false},
        {Qt::ControlModifier, "ctrl_enter", true},
        {Qt::ControlModifier | Qt::ShiftModifier, "ctrl_enter", true},
        {Qt::NoModifier, "ctrl_enter", false},
        {Qt::ShiftModifier, "ctrl_enter", false},
        {Qt::NoModifier, "other", false},
        {Qt::ControlModifier, "other", false},
    };
    for (const WndSendCase& c : cases)
        EXPECT_EQ(SendKeyRule::Sends(c.modifiers, QString::fromUtf8(c.sendType)), c.sends)
            << c.sendType << " " << int(c.modifiers);
    // Qt reports the main key as Key_Return and the keypad's as Key_Enter, so both have to count.
    EXPECT_TRUE(SendKeyRule::IsSendKey(Qt::Key_Return));
    EXPECT_TRUE(SendKeyRule::IsSendKey(Qt::Key_Enter));
    EXPECT_FALSE(SendKeyRule::IsSendKey(Qt::Key_Space));
}

// A press and its release heldMs later, each with the modifiers down at that moment; sends is the
// answer expected at the release.
struct TapCase
{
    const char* name;
    Qt::KeyboardModifiers press;
    Qt::KeyboardModifiers release;
    const char* sendType;
    unsigned long heldMs;
    bool sends;
};

// The combination is judged at the press: a quick Ctrl+Enter whose Ctrl goes
// up a moment before Enter sends; letting Ctrl go while holding Enter does not.
TEST(StandardWndRules, SendKeyReleaseFollowsItsPressWithinATap)
{
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    // Taken from the tracker so that the two limit rows follow it: a hold of exactly this length
    // is still a tap, one millisecond more is not. The fixed rows need it to be at least 36 and
    // below 400.
    const unsigned long tap = SendKeyTracker::kTapMs;
    const TapCase cases[] = {
        {"held ctrl+enter", ctrl, ctrl, "ctrl_enter", 400, true},
        {"quick tap, ctrl up first", ctrl, none, "ctrl_enter", 36, true},
        {"tap at the limit", ctrl, none, "ctrl_enter", tap, true},
        {"ctrl let go while holding", ctrl, none, "ctrl_enter", tap + 1, false},
        {"plain enter in ctrl mode", none, none, "ctrl_enter", 30, false},
        {"ctrl+enter tap in enter mode", ctrl, none, "enter", 30, false},
        {"enter", none, none, "enter", 30, true},
        {"ctrl added while holding enter", none, ctrl, "enter", 400, false},
    };
    for (const TapCase& c : cases) {
        SendKeyTracker tracker;
        const QString type = QString::fromUtf8(c.sendType);
        // The press already answers by the plain rule, before it is known how long the key will be
        // held. The last argument marks an auto-repeated press.
        EXPECT_EQ(tracker.Press(c.press, type, 1000, false), SendKeyRule::Sends(c.press, type)) << c.name;
        EXPECT_EQ(tracker.Release(c.release, type, 1000 + c.heldMs), c.sends) << c.name;
        // The key counts as up after the release even when nothing was sent; otherwise the next
        // press would meet a stale state.
        EXPECT_FALSE(tracker.IsDown()) << c.name;
    }

    // Auto-repeated presses keep the first press's time; a release without a
    // press sends nothing.
    SendKeyTracker held;
    held.Press(ctrl, QStringLiteral("ctrl_enter"), 1000, false);
    held.Press(ctrl, QStringLiteral("ctrl_enter"), 1500, true);
    EXPECT_TRUE(held.PressSends());
    // Counted from the first press this is 520 ms, too long for a tap, so the missing Ctrl decides
    // and nothing is sent. Counted from the repeat at 1500 it would be 20 ms and would send.
    EXPECT_FALSE(held.Release(none, QStringLiteral("ctrl_enter"), 1520));
    // The release before it used up the press, so this one sends nothing although Ctrl is down.
    EXPECT_FALSE(held.Release(ctrl, QStringLiteral("ctrl_enter"), 1600));
}

// A selected item and the answers of the two lookups, colleagueKnown and chatHeld, with the
// verdict expected.
struct ReceiveCase
{
    ECHATITEMSTATE state;
    int itemType;
    const char* chatId;
    bool colleagueKnown;
    bool chatHeld;
    bool receives;
};

// In the chat state an item needs a chat id, or type 1 with a known colleague; type 4 is refused
// even with both lookups true. A monitored item receives without an id. A closed one needs both an
// id and a chat still held. Invited, monitor-closed and visitor items are refused with everything
// else in their favour, so the state alone decides there.
TEST(StandardWndRules, ReceivabilityOfTheSelectedItem)
{
    const ReceiveCase cases[] = {
        {E_CHATITEM_CHAT, 2, "c1", false, false, true},
        {E_CHATITEM_CHAT, 2, "", false, false, false},
        {E_CHATITEM_CHAT, 1, "", true, false, true},
        {E_CHATITEM_CHAT, 1, "", false, false, false},
        {E_CHATITEM_CHAT, 4, "c1", true, true, false},
        {E_CHATITEM_MONITOR, 4, "", false, false, true},
        {E_CHATITEM_CLOSED, 2, "c1", false, true, true},
        {E_CHATITEM_CLOSED, 2, "c1", false, false, false},
        {E_CHATITEM_CLOSED, 2, "", false, true, false},
        {E_CHATITEM_INVITE, 2, "c1", true, true, false},
        {E_CHATITEM_MONITOR_CLOSED, 4, "c1", true, true, false},
        {E_CHATITEM_VISITOR, 2, "c1", true, true, false},
    };
    for (const ReceiveCase& c : cases) {
        MChatItemData item;
        item.SetChatState(c.state);
        item.SetItemType(c.itemType);
        item.SetChatId(QString::fromUtf8(c.chatId));
        item.SetUserId(QStringLiteral("u1"));
        // The lookups come in as functions, so the rule can be tried without real chats or
        // colleagues; each gives the row's answer for whatever id it is asked.
        const bool receives = StandardSendTarget::CanReceive(
            &item, [&](const QString&) { return c.colleagueKnown; }, [&](const QString&) { return c.chatHeld; });
        EXPECT_EQ(receives, c.receives) << "state " << c.state << " type " << c.itemType << " chat " << c.chatId;
    }
    // No selected item: the answer is no even though both lookups say yes.
    EXPECT_FALSE(StandardSendTarget::CanReceive(
        nullptr, [](const QString&) { return true; }, [](const QString&) { return true; }));
}

// Works on the personal settings of the process-wide service, so TearDown writes fixed values back
// for the tests that follow.
class StandardWndTypingPreview : public ::testing::Test
{
protected:
    // The hidden time is "0" in both cases, so the two settings differ in the MobileHidden flag
    // alone.
    void SetHiding(bool on)
    {
        Config()->MobileHiddenTime(QStringLiteral("0"));
        Config()->MobileHidden(on ? QStringLiteral("1") : QStringLiteral("0"));
    }
    void TearDown() override
    {
        Config()->MobileHiddenTime(QStringLiteral("1"));
        Config()->MobileHidden(QStringLiteral("0"));
    }
    static DbUiPersonalConfigService* Config() { return DbUiService::GetInstance()->PersonalConfigService(); }
};

TEST_F(StandardWndTypingPreview, ShortAndLongFormsWithMasking)
{
    SetHiding(true);
    const QString forty = QStringLiteral("电话13905217788") + QString(27, QLatin1Char('x'));
    // 2 characters, 11 digits and 27 fillers make 40, the longest text still shown in the short
    // form.
    ASSERT_EQ(forty.length(), 40);
    // Masking replaces the fourth to seventh digits with as many stars, so the text keeps its
    // length.
    EXPECT_EQ(TypingPreview::Text(forty),
              QStringLiteral("正在输入：电话139****7788") + QString(27, QLatin1Char('x')));

    // One character more switches to the long form, which puts the phone number in brackets first
    // and then the start of the text.
    const QString fortyOne = forty + QLatin1Char('y');
    const QString masked = QStringLiteral("电话139****7788") + QString(27, QLatin1Char('x')) + QLatin1Char('y');
    // The number is masked in both places. The text has 41 characters, so left(50) cuts nothing,
    // yet the dots are still added.
    EXPECT_EQ(TypingPreview::Text(fortyOne),
              QStringLiteral("正在输入：[139****7788]%1...").arg(masked.left(50)));

    SetHiding(false);
    // With hiding off the same text shows the full number, both in the brackets and after them.
    EXPECT_EQ(TypingPreview::Text(fortyOne), QStringLiteral("正在输入：[13905217788]%1...").arg(fortyOne.left(50)));

    const QString plain(70, QLatin1Char('p'));
    // Without a phone number there are no brackets and the cut comes at 60 instead of 50: 70
    // letters give 60 and the dots. The 40 letters below stay whole.
    EXPECT_EQ(TypingPreview::Text(plain), QStringLiteral("正在输入：%1...").arg(plain.left(60)));
    EXPECT_EQ(TypingPreview::Text(QString(40, QLatin1Char('p'))),
              QStringLiteral("正在输入：") + QString(40, QLatin1Char('p')));
}

// A page kind with the web process, base address and "url" item expected for it.
struct RulesPageCase
{
    int type;
    const char* process;
    const char* base;
    const char* page; // empty: no "url" item
};

// Holds a company's addresses and a signed-in identity for the tests to build on. GoogleTest makes
// a new object for each test, so a test may change either one freely.
class StandardWndAddresses : public ::testing::Test
{
protected:
    StandardWndAddresses()
    {
        config.SetValueByKey(QStringLiteral("reportLoginURL"), QStringLiteral("http://svc.example/report"));
        config.SetValueByKey(QStringLiteral("visitorLoginURL"), QStringLiteral("http://svc.example/visitor"));
        config.SetValueByKey(QStringLiteral("recordLoginURL"), QStringLiteral("http://svc.example/record"));
        config.SetValueByKey(QStringLiteral("crmLoginURL"), QStringLiteral("https://crm.example/login"));
        config.SetValueByKey(QStringLiteral("consoleLoginURL"), QStringLiteral("http://svc.example/console"));
        // The values below contain characters with a meaning in a query: "&" ends an item, "#"
        // starts the fragment, and "+" is often read as a space. Each must come out
        // percent-encoded.
        identity.companyId = QStringLiteral("10 01");
        identity.userId = QStringLiteral("林&8001");
        identity.version = QStringLiteral("3.1+2");
        identity.token = QStringLiteral("t0k=n&x#y");
        identity.msecs = 1234;
    }

    // Two steps: TargetOf picks the base and page for the kind, then Compose adds the identity.
    // The extension matters for kinds 14 to 16, whose base comes from its "auth" entry.
    QUrl Address(int type, const CommInfo* extension = nullptr) const
    {
        return WebPageAddress::Compose(WebPageAddress::TargetOf(type, &config, extension), identity, &config);
    }

    CommInfo config;
    WebPageAddress::Identity identity;
};

TEST_F(StandardWndAddresses, EveryPageKindWithItsProcessBaseAndPagePercentEncoded)
{
    CommInfo card;
    card.SetValueByKey(QStringLiteral("auth"), QStringLiteral("http://svc.example/card"));
    card.SetValueByKey(QStringLiteral("url"), QStringLiteral("/alloc?x=1&y=2"));
    CommInfo work;
    work.SetValueByKey(QStringLiteral("auth"), QStringLiteral("https://crm.example/worder"));
    CommInfo ai; // no auth: the service's own default address
    const RulesPageCase cases[] = {
        {1, "report_webprocess", "http://svc.example/report", ""},
        {2, "webprocess", "http://svc.example/visitor", ""},
        {3, "record_webprocess", "http://svc.example/record", "/ChatInfo/ChatInfo"},
        {4, "crm_webprocess", "https://crm.example/login", "formManage"},
        {5, "crm_webprocess", "https://crm.example/login", "leaveMsgMan"},
        {6, "crm_webprocess", "https://crm.example/login", "cardsMan"},
        {7, "console_webprocess", "http://svc.example/console", "/Visitor/VisitorFilter"},
        {8, "console_webprocess", "http://svc.example/console", "/Customer/AutoResp"},
        {9, "console_webprocess", "http://svc.example/console", "/CommonWord/Items/personnel"},
        {10, "console_webprocess", "http://svc.example/console", "/Console/Index"},
        {11, "console_webprocess", "http://svc.example/console", "/mihtml/index"},
        {12, "crm_webprocess", "https://crm.example/login", "home"},
        {13, "crm_webprocess", "https://crm.example/login", "freePhoneMan"},
        {14, "webprocess", "http://svc.example/card", "/alloc?x=1&y=2"},
        {15, "webprocess", "https://crm.example/worder", "/index"},
        {16, "webprocess", "https://console.tovira.com/Wendel/Service/LoginConsole", "/index"},
    };
    const CommInfo* extensions[] = {&card, &work, &ai};
    for (const RulesPageCase& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(WebPageAddress::ProcessName(c.type), QString::fromUtf8(c.process));
        // Kind 14 takes card, 15 work and 16 ai. A further kind needs its own entry in the array,
        // or the index runs past its end.
        const QUrl url = Address(c.type, c.type >= 14 ? extensions[c.type - 14] : nullptr);
        ASSERT_TRUE(url.isValid());
        const QString text = url.toString(QUrl::FullyEncoded);
        // The space in the company id must appear as %20. The user name is checked in decoded form
        // further down.
        EXPECT_TRUE(text.startsWith(QString::fromUtf8(c.base) + QStringLiteral("?c=10%2001&userName=")))
            << text.toStdString();
        // Matching one unbroken piece also fixes the order of the items: version, then s, then
        // check.
        EXPECT_TRUE(text.contains(QStringLiteral("&version=3.1%2B2&s=1234&check=t0k%3Dn%26x%23y"))) << text.toStdString();
        const QUrlQuery query(url);
        EXPECT_EQ(query.queryItemValue(QStringLiteral("userName"), QUrl::FullyDecoded), QStringLiteral("林&8001"));
        EXPECT_EQ(query.queryItemValue(QStringLiteral("check"), QUrl::FullyDecoded), QStringLiteral("t0k=n&x#y"));
        // The page of kind 14 has its own "?" and "&"; getting it back whole shows that its "y=2"
        // did not become an item of the outer query.
        EXPECT_EQ(query.queryItemValue(QStringLiteral("url"), QUrl::FullyDecoded), QString::fromUtf8(c.page));
        // A missing item also reads as an empty value, so its absence has to be checked
        // separately.
        EXPECT_EQ(query.hasQueryItem(QStringLiteral("url")), *c.page != '\0');
    }
    // Numbers just outside the table, on either side, fall back to the general process.
    EXPECT_EQ(WebPageAddress::ProcessName(17), QStringLiteral("webprocess"));
    EXPECT_EQ(WebPageAddress::ProcessName(0), QStringLiteral("webprocess"));
}

TEST_F(StandardWndAddresses, EmptyBasesOpenNothingAndOutsideExtensionsGetNoToken)
{
    // No extension entry, an unknown kind, a company without the key.
    EXPECT_TRUE(Address(14).isEmpty());
    EXPECT_TRUE(Address(17).isEmpty());
    CommInfo bare;
    // The key is missing, so the base is empty, and Compose must return an empty address rather
    // than a query with no host before it.
    EXPECT_TRUE(WebPageAddress::Compose(WebPageAddress::TargetOf(1, &bare, nullptr), identity, &bare).isEmpty());

    CommInfo outside;
    outside.SetValueByKey(QStringLiteral("auth"), QStringLiteral("https://other.example/auth"));
    const QUrlQuery outsideQuery(Address(15, &outside));
    // The item stays in the address but is empty. The crm.example extension in the page table does
    // get the token; this host appears nowhere in the company's configuration.
    EXPECT_TRUE(outsideQuery.hasQueryItem(QStringLiteral("check")));
    EXPECT_TRUE(outsideQuery.queryItemValue(QStringLiteral("check")).isEmpty());
    CommInfo script;
    script.SetValueByKey(QStringLiteral("auth"), QStringLiteral("file:///svc.example/auth"));
    // With three slashes the host is empty and svc.example is just part of a file path, so a known
    // name in the text must not earn the token.
    EXPECT_TRUE(QUrlQuery(Address(16, &script)).queryItemValue(QStringLiteral("check")).isEmpty());

    // Two requests differ only in their time.
    const QUrl first = Address(3);
    // The time is the one field changed, so it alone must make the second address differ.
    identity.msecs = 5678;
    const QUrl second = Address(3);
    EXPECT_NE(first, second);
    EXPECT_EQ(QUrlQuery(second).queryItemValue(QStringLiteral("s")), QStringLiteral("5678"));
}

} // namespace
