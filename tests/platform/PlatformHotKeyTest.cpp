/*
 * Checks the global hot keys from the key codes up to the event a receiver gets. The pure parts
 * come first: packing a hot key into one 32-bit value, mapping virtual keys and modifiers to X11,
 * and matching a key press against the table of bindings. The X11 implementation is then run
 * without a display, where it has to refuse, and the fake is used through
 * IGlobalHotKey::Instance() to see presses arrive at a Receiver.
 */
#include "FakeGlobalHotKey.h"
#include "HotKeyEvent.h"
#include "HotKeyTable.h"
#include "IGlobalHotKey.h"
#include "ScopedPlatformInstance.h"
#include "X11GlobalHotKey.h"
#include "X11KeyMap.h"

#include <QObject>

#include <gtest/gtest.h>

#include <X11/X.h>
#include <X11/keysym.h>

namespace {

// The two flags together give 3, the low half of the packed value checked below.
constexpr quint32 kCtrlAlt = IGlobalHotKey::ModControl | IGlobalHotKey::ModAlt;

// Keeps the last hot key that reached it.
class Receiver : public QObject
{
public:
    int count = 0;
    int id = -1;
    quint32 modifiers = 0;
    quint32 virtualKey = 0;

protected:
    // The event type is compared before the cast, as only a HotKeyEvent may be read as one. Other
    // events go on to QObject, and count therefore counts hot keys alone.
    bool event(QEvent* e) override
    {
        if (e->type() != HotKeyEvent::EventType())
            return QObject::event(e);
        const auto* hotKey = static_cast<HotKeyEvent*>(e);
        ++count;
        id = hotKey->Id();
        modifiers = hotKey->Modifiers();
        virtualKey = hotKey->VirtualKey();
        return true;
    }
};

} // namespace

TEST(PlatformHotKey, MessageCarriesModifiersLowAndKeyHigh)
{
    // The key goes into the upper 16 bits and the modifiers into the lower: 'X' is 0x58, so 0x58
    // << 16 | 3 gives 0x00580003.
    const quint32 lParam = HotKeyEvent::MakeLParam(kCtrlAlt, 'X');
    EXPECT_EQ(lParam, 0x00580003u);
    const HotKeyEvent event(0xC001, lParam);
    EXPECT_EQ(event.Id(), 0xC001);
    EXPECT_EQ(event.VirtualKey(), quint32('X'));
    EXPECT_EQ(event.Modifiers(), kCtrlAlt);
    EXPECT_EQ(event.type(), HotKeyEvent::EventType());
    // Qt keeps the numbers below QEvent::User for its own events, so a custom type has to lie at
    // or above it.
    EXPECT_GE(int(HotKeyEvent::EventType()), int(QEvent::User));
}

struct KeysymCase
{
    quint32 virtualKey;
    quint32 keysym;
};

void PrintTo(const KeysymCase& c, std::ostream* os)
{
    *os << "vk " << c.virtualKey;
}

class PlatformHotKeyKeysym : public ::testing::TestWithParam<KeysymCase>
{
};

TEST_P(PlatformHotKeyKeysym, VirtualKeyMapsToKeysym)
{
    EXPECT_EQ(X11KeyMap::VirtualKeyToKeysym(GetParam().virtualKey), GetParam().keysym);
}

// Letters map to the lower-case keysym. The function keys run from 112 (F1) to 135 (F24), so 136
// is the first value past them and gives 0, as do 0 and 0xFFFF.
INSTANTIATE_TEST_SUITE_P(
    Keys, PlatformHotKeyKeysym,
    ::testing::Values(KeysymCase{'A', XK_a}, KeysymCase{'X', XK_x}, KeysymCase{'Z', XK_z},
                      KeysymCase{'0', XK_0}, KeysymCase{'9', XK_9}, KeysymCase{112, XK_F1},
                      KeysymCase{135, XK_F24}, KeysymCase{96, XK_KP_0}, KeysymCase{110, XK_KP_Decimal},
                      KeysymCase{27, XK_Escape}, KeysymCase{32, XK_space}, KeysymCase{46, XK_Delete},
                      KeysymCase{97, XK_KP_1}, KeysymCase{0, 0}, KeysymCase{136, 0}, KeysymCase{0xFFFF, 0}));

TEST(PlatformHotKey, ModifiersMapBothWays)
{
    EXPECT_EQ(X11KeyMap::ModifiersToX11(kCtrlAlt), ControlMask | Mod1Mask);
    EXPECT_EQ(X11KeyMap::ModifiersToX11(IGlobalHotKey::ModShift | IGlobalHotKey::ModWin), ShiftMask | Mod4Mask);
    EXPECT_EQ(X11KeyMap::ModifiersToX11(0x4000), 0); // no-repeat and unknown bits drop out
    // The 16 values are the combinations of the four modifier bits; each has to survive the way to
    // X11 and back unchanged.
    for (quint32 bits = 0; bits < 16; ++bits)
        EXPECT_EQ(X11KeyMap::ModifiersFromX11(X11KeyMap::ModifiersToX11(bits)), bits);
    // Caps Lock, Mod2 and a held mouse button are part of an X11 state but are no hot key
    // modifiers, so nothing is left of them.
    EXPECT_EQ(X11KeyMap::ModifiersFromX11(LockMask | Mod2Mask | Button1Mask), 0u);
}

TEST(PlatformHotKey, TableMatchesWhateverTheLockKeysAre)
{
    HotKeyTable table;
    QObject window;
    HotKeyBinding binding;
    binding.receiver = &window;
    binding.owner = &window;
    binding.id = 7;
    binding.keycode = 53;
    binding.x11Modifiers = ControlMask | Mod1Mask;
    table.Put(binding);

    const quint16 ctrlAlt = ControlMask | Mod1Mask;
    const quint16 group2 = 1 << 13; // keyboard layout group bits of XKB
    // Each extra bit may be set in the state of a real key press while the user holds just
    // Ctrl+Alt, so the binding has to be found all the same.
    for (quint16 extra : std::initializer_list<quint16>{0, LockMask, Mod2Mask, LockMask | Mod2Mask, Button1Mask, group2}) {
        const HotKeyBinding* found = table.Match(53, ctrlAlt | extra);
        ASSERT_NE(found, nullptr) << extra;
        EXPECT_EQ(found->id, 7);
    }
    // Shift, Ctrl and Alt do count: one more or one less is another combination, and so is another
    // keycode.
    EXPECT_EQ(table.Match(53, ctrlAlt | ShiftMask), nullptr);
    EXPECT_EQ(table.Match(53, ControlMask), nullptr);
    EXPECT_EQ(table.Match(54, ctrlAlt), nullptr);

    // The receiver is the same in both calls, so the id decides: for id 8 the key is held by id 7,
    // while id 7 does not stand in its own way.
    EXPECT_TRUE(table.IsHeldByOther(&window, 8, 53, ctrlAlt));
    EXPECT_FALSE(table.IsHeldByOther(&window, 7, 53, ctrlAlt));

    binding.keycode = 54; // same receiver and id: replaces
    table.Put(binding);
    // The old key must be free after the replacement, or the window would still answer to keycode
    // 53.
    EXPECT_EQ(table.Match(53, ctrlAlt), nullptr);
    ASSERT_NE(table.Match(54, ctrlAlt), nullptr);
    EXPECT_TRUE(table.Remove(&window, 7));
    EXPECT_FALSE(table.Remove(&window, 7));
    EXPECT_TRUE(table.IsEmpty());
}

TEST(PlatformHotKey, WithoutX11DisplayRegistrationFailsCleanly)
{
    // The test runs on the offscreen platform: no X connection.
    X11GlobalHotKey hotKey;
    Receiver window;
    EXPECT_FALSE(hotKey.Register(&window, 1, kCtrlAlt, 'X'));
    EXPECT_FALSE(hotKey.Unregister(&window, 1));
    EXPECT_FALSE(hotKey.DeliverKeyPress(53, ControlMask | Mod1Mask));
    EXPECT_EQ(window.count, 0);
}

TEST(PlatformHotKey, FakeRecordsAndDeliversPresses)
{
    FakeGlobalHotKey fake;
    ScopedPlatformInstance<IGlobalHotKey> use(&fake);
    Receiver window;

    EXPECT_TRUE(IGlobalHotKey::Instance().Register(&window, 0xC001, kCtrlAlt, 'X'));
    EXPECT_TRUE(fake.Press(&window, 0xC001));
    EXPECT_EQ(window.count, 1);
    EXPECT_EQ(window.id, 0xC001);
    EXPECT_EQ(window.modifiers, kCtrlAlt);
    EXPECT_EQ(window.virtualKey, quint32('X'));

    EXPECT_TRUE(IGlobalHotKey::Instance().Unregister(&window, 0xC001));
    // A press is delivered only while the key is registered, so count stays at 1 to the end.
    EXPECT_FALSE(fake.Press(&window, 0xC001));
    EXPECT_FALSE(IGlobalHotKey::Instance().Unregister(&window, 0xC001));

    fake.SetRegisterResult(false);
    EXPECT_FALSE(IGlobalHotKey::Instance().Register(&window, 2, kCtrlAlt, 'Y'));
    EXPECT_FALSE(fake.IsRegistered(&window, 2));

    // Register, Unregister, the repeated Unregister and the refused Register make four: calls that
    // fail are recorded too, while Press() is not.
    ASSERT_EQ(fake.Calls().size(), 4);
    EXPECT_EQ(fake.Calls()[0].op, FakeGlobalHotKey::Op::Register);
    EXPECT_EQ(fake.Calls()[0].virtualKey, quint32('X'));
    EXPECT_EQ(fake.Calls()[1].op, FakeGlobalHotKey::Op::Unregister);
    EXPECT_EQ(fake.Calls()[3].receiver, &window);
    EXPECT_EQ(window.count, 1);
}

TEST(PlatformHotKey, FakePressForADeadReceiverDeliversNothing)
{
    FakeGlobalHotKey fake;
    auto* window = new Receiver;
    ASSERT_TRUE(fake.Register(window, 1, kCtrlAlt, 'X'));
    // The receiver goes without unregistering, so the fake still has its entry to deal with when
    // the press comes.
    delete window;
    EXPECT_FALSE(fake.Press(window, 1));
}
