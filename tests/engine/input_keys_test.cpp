/*
 * Checks BackgroundInput's keyboard side against a simulated one-window desktop: each test calls
 * the input object and then reads back the messages the desktop recorded for the window, with
 * their timestamps and, where needed, the keyboard-state snapshots taken between a thread join and
 * unjoin. The tests cover the scan-code parameters of key presses, Alt turning them into
 * system-key messages, a held key staying in the keyboard state, releases sent when a run thread
 * is stopped mid-press, the delay floor of 16, IME character typing and clipboard pasting.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/run_control.h"
#include "platform/messages.h"
#include "support/sim_fixture.h"

using testing_support::OneWindowDesktop;
using Change = sim::SimDesktop::InputStateChange;

namespace {

// Each test gets its own 300×200 desktop and input object, so delays changed in one test never
// carry into another.
struct KeyInputTest : testing::Test {
    OneWindowDesktop d{300, 200};
    BackgroundInput input;  // a fresh object: 16 / 16
    std::vector<sim::PostedMessage> Posted() const { return d.desktop.Messages(d.window); }
};

}  // namespace

TEST_F(KeyInputTest, KeyPressPostsScanCodesWithExtendedAndKeyUpBits) {
    struct Case {
        int key;
        uint32_t posted;
        uint32_t downParam;
    };
    // Each row gives the key passed in, the key code expected in wParam and the expected key-down
    // lParam; the two "extended" rows show bit 24 set, and the last row shows that 0x130 behaves
    // as 0x30.
    const Case cases[] = {
        {0x1B, 0x1B, 0x00010001},   // Esc
        {0x0D, 0x0D, 0x001C0001},   // Enter
        {0x20, 0x20, 0x00390001},   // Space
        {0x4D, 0x4D, 0x00320001},   // M
        {0x35, 0x35, 0x00060001},   // digit 5
        {0x26, 0x26, 0x01480001},   // Up: extended, bit 7 cleared from the scan code
        {0x28, 0x28, 0x01500001},   // Down
        {0xA3, 0x11, 0x011D0001},   // right Ctrl posts the generic key
        {0xA0, 0x10, 0x002A0001},   // left Shift
        {14, 0x0D, 0x011C0001},     // numeric-pad Enter
        {137, 0x25, 0x004B0001},    // numeric-pad Left
        {0x130, 0x30, 0x000B0001},  // only the low 8 bits count
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "key 0x" << std::hex << c.key);
        d.desktop.ClearMessages(d.window);
        const int64_t start = platform::MonotonicMs();
        input.KeyPress(d.window, c.key);
        // The call is expected to take exactly two key delays of 16: one after the down and one
        // after the up, which is why the up is stamped at start + 16.
        EXPECT_EQ(platform::MonotonicMs() - start, 32);
        auto posted = Posted();
        ASSERT_EQ(posted.size(), 2u);
        EXPECT_EQ(posted[0].message, msg::KeyDown);
        EXPECT_EQ(posted[0].wParam, c.posted);
        EXPECT_EQ(uint32_t(posted[0].lParam), c.downParam);
        EXPECT_EQ(posted[0].timeMs, start);
        EXPECT_EQ(posted[1].message, msg::KeyUp);
        EXPECT_EQ(posted[1].wParam, c.posted);
        // The key-up lParam is the key-down one with the top two bits added, e.g. Esc: 0x00010001
        // becomes 0xC0010001.
        EXPECT_EQ(uint32_t(posted[1].lParam), c.downParam | 0xC0000000u);
        EXPECT_EQ(posted[1].timeMs, start + 16);
    }
}

// With Alt, the expected lParam 0x202D0001 carries bit 29, and the up adds the top two bits to
// give 0xE02D0001; the key delay of 40 is the gap between the two messages.
TEST_F(KeyInputTest, AltGivesSystemKeyMessagesAndBit29) {
    input.SetKeyDelay(40);
    input.KeyPress(d.window, 0x58, ModifierAlt);
    auto posted = Posted();
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[0].message, msg::SysKeyDown);
    EXPECT_EQ(uint32_t(posted[0].lParam), 0x202D0001u);
    EXPECT_EQ(posted[1].message, msg::SysKeyUp);
    EXPECT_EQ(uint32_t(posted[1].lParam), 0xE02D0001u);
    EXPECT_EQ(posted[1].timeMs - posted[0].timeMs, 40);
}

TEST_F(KeyInputTest, HeldKeyStaysDownInTheKeyboardStateUntilKeyUp) {
    d.desktop.ClearInputStateChanges();
    input.KeyDown(d.window, 0x20, ModifierShift);
    auto changes = d.desktop.InputStateChanges();
    ASSERT_GE(changes.size(), 3u);
    EXPECT_EQ(changes.front().kind, Change::Join);
    EXPECT_EQ(changes.back().kind, Change::Unjoin);
    // changes[1] is the state in force while the down is posted: Space, the generic Shift entry
    // and 0xA1 are all marked held with 0x80.
    const platform::KeyboardState& whilePosting = changes[1].keyboard;
    EXPECT_EQ(whilePosting[0x20], 0x80);
    EXPECT_EQ(whilePosting[0x10], 0x80);
    EXPECT_EQ(whilePosting[0xA1], 0x80);
    // The last snapshot before the unjoin shows what stays after the call: only the key itself is
    // still held.
    const platform::KeyboardState& after = changes[changes.size() - 2].keyboard;
    EXPECT_EQ(after[0x20], 0x80) << "Space is still held";
    EXPECT_EQ(after[0x10], 0) << "modifiers are let go at the end of the call";
    ASSERT_EQ(Posted().size(), 1u);
    EXPECT_EQ(Posted()[0].message, msg::KeyDown);

    d.desktop.ClearInputStateChanges();
    // KeyUp needs no modifiers; its lParam is Space's down value 0x00390001 from the table above
    // with the two key-up bits added.
    input.KeyUp(d.window, 0x20);
    changes = d.desktop.InputStateChanges();
    ASSERT_GE(changes.size(), 3u);
    EXPECT_EQ(changes[changes.size() - 2].keyboard[0x20], 0);
    ASSERT_EQ(Posted().size(), 2u);
    EXPECT_EQ(Posted()[1].message, msg::KeyUp);
    EXPECT_EQ(uint32_t(Posted()[1].lParam), 0xC0390001u);
}

// A stop landing between a down and its up (inside a click, or while a routine holds a key) must
// not leave the button or key held in the game: the release goes out on the thread's way out.
TEST_F(KeyInputTest, StopBetweenDownAndUpPostsTheReleaseOnTheWayOut) {
    struct Case {
        const char* what;
        std::function<void()> body;
        std::vector<uint32_t> expected;
    };
    // The point is shared by the mouse cases so the release can be checked against the press
    // position.
    const Point at{40, 30};
    // Each body presses and then waits 60 s, while the thread is stopped after 1 s, so the stop
    // lands between down and up; the finished press expects only its own two messages, with no
    // extra release.
    const Case cases[] = {
        {"a held Space", [&] { input.KeyDown(d.window, 0x20); Delay(60'000); }, {msg::KeyDown, msg::KeyUp}},
        {"a held Alt+X", [&] { input.KeyDown(d.window, 0x58, ModifierAlt); Delay(60'000); },
         {msg::SysKeyDown, msg::SysKeyUp}},
        {"a slow left click", [&] { input.SetMouseDelay(60'000); input.LeftClick(d.window, at); },
         {msg::LeftDown, msg::LeftUp}},
        {"a held right button", [&] { input.RightDown(d.window, at); Delay(60'000); },
         {msg::RightDown, msg::RightUp}},
        {"a finished press", [&] { input.KeyPress(d.window, 0x0D); Delay(60'000); }, {msg::KeyDown, msg::KeyUp}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        d.desktop.ClearMessages(d.window);
        // The slow-click case leaves a 60 s mouse delay on the shared input object, so it is set
        // back before every case.
        input.SetMouseDelay(16);
        RunThread run = StartRunThread(c.body);
        platform::SleepMs(1000);
        StopRunThread(run);
        WaitForRunThread(run);
        std::vector<uint32_t> seen;
        for (const sim::PostedMessage& m : Posted()) seen.push_back(m.message);
        EXPECT_EQ(seen, c.expected);
        const std::vector<sim::PostedMessage> posted = Posted();
        // A wrong message count has already failed above; the pairwise checks below would index
        // past the end.
        if (posted.size() != 2) continue;
        if (posted[0].message == msg::LeftDown || posted[0].message == msg::RightDown) {
            EXPECT_EQ(posted[1].lParam, msg::MouseParam(at.x, at.y)) << "released where it was pressed";
        } else {
            EXPECT_EQ(posted[1].wParam, posted[0].wParam);
            // A key release repeats the key's wParam and sets the two key-up bits on the down's
            // lParam.
            EXPECT_EQ(uint32_t(posted[1].lParam), uint32_t(posted[0].lParam) | 0xC0000000u);
        }
    }
}

// Setting 77 first shows that the stored 16 comes from the floor rule and not from a value left
// behind.
TEST_F(KeyInputTest, DelaysOfZeroOrLessStoreSixteen) {
    for (int value : {0, -5}) {
        input.SetMouseDelay(77);
        input.SetKeyDelay(77);
        input.SetMouseDelay(value);
        input.SetKeyDelay(value);
        EXPECT_EQ(input.MouseDelay(), 16) << value;
        EXPECT_EQ(input.KeyDelay(), 16) << value;
    }
}

// Text is decoded from UTF-8 into UTF-16 units and each unit is sent, not posted, as one ImeChar
// with lParam 1: the emoji gives a surrogate pair of two messages, each bad or cut-off byte gives
// one U+FFFD, and empty text sends nothing.
TEST_F(KeyInputTest, TypeTextSendsOneImeCharacterPerUtf16Unit) {
    struct Case {
        std::string text;
        std::u16string units;
    };
    const Case cases[] = {
        {"a中", u"a\u4E2D"},
        {"\xF0\x9F\x98\x80!", u"\xD83D\xDE00!"},     // a surrogate pair
        {"\xFF" "b\xE4\xB8", u"\uFFFD" "b\uFFFD\uFFFD"},  // bad and cut-off bytes
        {"", u""},
    };
    for (const Case& c : cases) {
        d.desktop.ClearMessages(d.window);
        input.TypeText(d.window, c.text);
        auto sent = Posted();
        ASSERT_EQ(sent.size(), c.units.size());
        for (size_t i = 0; i < sent.size(); ++i) {
            EXPECT_EQ(sent[i].message, msg::ImeChar);
            EXPECT_EQ(sent[i].wParam, uintptr_t(c.units[i]));
            EXPECT_EQ(sent[i].lParam, 1);
            EXPECT_TRUE(sent[i].sent);
        }
    }
}

TEST_F(KeyInputTest, PasteTextFillsTheClipboardAndPastes) {
    // With the select-all flag, a select-all message (wParam 0, lParam -1) goes before the paste;
    // with it off only the paste is posted.
    ASSERT_TRUE(input.PasteText(d.window, "喊话", true));
    EXPECT_EQ(d.desktop.Clipboard(), "喊话");
    auto posted = Posted();
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[0].message, msg::SelectAll);
    EXPECT_EQ(posted[0].wParam, 0u);
    EXPECT_EQ(posted[0].lParam, -1);
    EXPECT_EQ(posted[1].message, msg::Paste);

    d.desktop.ClearMessages(d.window);
    ASSERT_TRUE(input.PasteText(d.window, "x", false));
    ASSERT_EQ(Posted().size(), 1u);
    EXPECT_EQ(Posted()[0].message, msg::Paste);

    // For a window the desktop doesn't know, PasteText returns false and leaves the clipboard
    // holding the previous text.
    EXPECT_FALSE(input.PasteText(0x7777, "not pasted", true));
    EXPECT_EQ(d.desktop.Clipboard(), "x");
}
