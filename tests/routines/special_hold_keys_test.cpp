// Key holds timed in whole seconds of the local clock, on a bare window that records what it is
// posted.
#include <gtest/gtest.h>

#include <vector>

#include "engine/engine.h"
#include "platform/messages.h"
#include "platform/sim/virtual_clock.h"
#include "routines/events/hold_keys.h"
#include "support/sim_fixture.h"

namespace {

struct KeyMessage {
    int64_t ms;
    bool down;
    uint32_t key;
};

struct HoldKeysTest : testing::Test {
    testing_support::OneWindowDesktop d{300, 200};

    HoldKeysTest() { GameWindow = d.window; }
    ~HoldKeysTest() override { GameWindow = 0; }

    static void SleepToPhase(int ms) {
        const int64_t now = platform::MonotonicMs();
        platform::SleepMs(int((ms - now % 1000 + 2000) % 1000));
    }
    // Runs the hold on a run thread and returns when it returned.
    int64_t Hold(int key, int ms, int secondKey = 0) {
        d.desktop.ClearMessages(d.window);
        int64_t returned = -1;
        RunThread thread = StartRunThread([&] {
            HoldKeys(key, ms, secondKey);
            returned = platform::MonotonicMs();
        });
        WaitForRunThread(thread);
        return returned;
    }
    std::vector<KeyMessage> Keys() const {
        std::vector<KeyMessage> out;
        for (const sim::PostedMessage& m : d.desktop.Messages(d.window))
            if (m.message == msg::KeyDown || m.message == msg::KeyUp)
                out.push_back({m.timeMs, m.message == msg::KeyDown, uint32_t(m.wParam)});
        return out;
    }
    std::vector<int64_t> Downs(uint32_t key) const {
        std::vector<int64_t> out;
        for (const KeyMessage& k : Keys())
            if (k.down && k.key == key) out.push_back(k.ms);
        return out;
    }
    int64_t LastUp(uint32_t key) const {
        int64_t last = -1;
        for (const KeyMessage& k : Keys())
            if (!k.down && k.key == key) last = k.ms;
        return last;
    }
};

}  // namespace

// A short hold lasts to the clock's next whole-second step: started 10 ms before one, the key
// goes up after a single key-down. Only a lone key other than Right is followed by 500 ms.
TEST_F(HoldKeysTest, ShortHoldsEndAtTheNextWholeSecond) {
    struct Case {
        int key;
        int ms;
        int secondKey;
        int phase;        // ms past a whole second at the start
        int laterSteps;  // whole-second steps after the first one before the key goes up
        bool waits500;
    };
    const Case cases[] = {
        {UpKey, 250, 0, 990, 0, true},
        {UpKey, 800, 0, 100, 0, true},
        {DownKey, 180, 0, 500, 0, true},
        {RightKey, 1000, 0, 500, 0, false},
        {UpKey, 300, SpaceKey, 500, 0, false},
        {UpKey, 1000, 0, 0, 0, true},
        {UpKey, 1500, 0, 0, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.key << " for " << c.ms << " at phase " << c.phase);
        SleepToPhase(c.phase);
        const int64_t start = platform::MonotonicMs();
        const int64_t returned = Hold(c.key, c.ms, c.secondKey);
        const std::vector<int64_t> downs = Downs(uint32_t(c.key));
        ASSERT_FALSE(downs.empty());
        EXPECT_EQ(downs.front(), start);
        const int64_t step = (start / 1000 + 1 + c.laterSteps) * 1000;  // the step that ends it
        const int64_t up = LastUp(uint32_t(c.key));
        const int pass = c.secondKey ? 32 : 16;  // one pass posts one or two key-downs
        EXPECT_GE(up, step);
        EXPECT_LT(up, step + pass);
        if (c.phase == 990) {
            EXPECT_EQ(downs.size(), 1u);
        }
        if (c.secondKey) {
            EXPECT_EQ(Downs(uint32_t(c.secondKey)).size(), downs.size());
            EXPECT_EQ(LastUp(uint32_t(c.secondKey)), up + 16);
        }
        const int64_t lastUp = c.secondKey ? up + 16 : up;
        EXPECT_EQ(returned, lastUp + 16 + (c.waits500 ? 500 : 0));
    }
}

// A long hold posts the key-down again on every pass, one key delay apart, for the whole hold.
TEST_F(HoldKeysTest, LongHoldRepostsKeyDownEveryKeyDelay) {
    SleepToPhase(400);
    Hold(UpKey, 5000);
    const std::vector<int64_t> downs = Downs(UpKey);
    ASSERT_GT(downs.size(), 250u);
    for (size_t i = 1; i < downs.size(); ++i) ASSERT_EQ(downs[i] - downs[i - 1], GameInput.KeyDelay()) << i;
    const int64_t held = LastUp(UpKey) - downs.front();
    EXPECT_GE(held, 4600);  // five whole-second steps from 400 ms past one
    EXPECT_LE(held, 4600 + 16);
}

// Jump is Right and Space together, with no wait after; two taps of Right are 18 ms apart.
TEST_F(HoldKeysTest, JumpAndTapRightTwice) {
    SleepToPhase(0);
    d.desktop.ClearMessages(d.window);
    RunThread thread = StartRunThread([] {
        Jump();
        TapRightTwice();
    });
    WaitForRunThread(thread);
    const std::vector<KeyMessage> keys = Keys();
    ASSERT_GE(keys.size(), 4u);
    EXPECT_EQ(keys[0].key, uint32_t(RightKey));
    EXPECT_EQ(keys[1].key, uint32_t(SpaceKey));
    EXPECT_EQ(Downs(SpaceKey).size(), Downs(RightKey).size() - 2);  // the taps add two presses of Right
    const std::vector<KeyMessage> tail(keys.end() - 4, keys.end());
    const int64_t jumpUp = LastUp(SpaceKey);
    EXPECT_TRUE(tail[0].down && tail[0].ms == jumpUp + 16);
    EXPECT_TRUE(!tail[1].down && tail[1].ms == tail[0].ms + 16);
    EXPECT_TRUE(tail[2].down && tail[2].ms == tail[1].ms + 16 + 18);
    EXPECT_TRUE(!tail[3].down && tail[3].ms == tail[2].ms + 16);
}

// A stop in the middle of a hold lets both keys up before the thread ends.
TEST_F(HoldKeysTest, StopLetsTheHeldKeysUp) {
    SleepToPhase(0);
    d.desktop.ClearMessages(d.window);
    const int64_t start = platform::MonotonicMs();
    RunThread thread = StartRunThread([] { HoldKeys(RightKey, 3000, SpaceKey); });
    platform::SleepMs(500);
    StopRunThread(thread);
    WaitForRunThread(thread);
    for (uint32_t key : {uint32_t(RightKey), uint32_t(SpaceKey)}) {
        EXPECT_GE(LastUp(key), Downs(key).back());
        EXPECT_LE(LastUp(key), start + 500);  // at once, not at the end of the hold
    }
}

// A pause during a hold takes effect once the keys are up: nothing stays held down in the game
// while the thread stands still for a timed event.
TEST_F(HoldKeysTest, PauseDuringAHoldTakesEffectOnceTheKeysAreUp) {
    SleepToPhase(0);
    d.desktop.ClearMessages(d.window);
    const int64_t start = platform::MonotonicMs();
    RunThread thread = StartRunThread([] {
        HoldKeys(RightKey, 3000, SpaceKey);
        for (;;) Delay(100);
    });
    platform::SleepMs(500);
    PauseRunThread(thread);
    WaitUntilParked(thread);
    const int64_t parkedAt = platform::MonotonicMs();
    EXPECT_GE(parkedAt, start + 3000);
    for (uint32_t key : {uint32_t(RightKey), uint32_t(SpaceKey)}) {
        EXPECT_GT(LastUp(key), Downs(key).back());
        EXPECT_LE(LastUp(key), parkedAt);
    }
    const size_t posted = Keys().size();
    platform::SleepMs(10'000);
    EXPECT_EQ(Keys().size(), posted);
    ResumeRunThread(thread);
    StopRunThread(thread);
    WaitForRunThread(thread);
}

// The whole seconds count on over midnight, and a clock set back mid-hold does not make the
// hold last until the clock catches up again.
TEST_F(HoldKeysTest, MidnightAndAClockSetBackEndTheHoldOnTime) {
    SleepToPhase(500);
    sim::SetLocalTime({2026, 1, 5, 1, 23, 59, 59});
    const int64_t start = platform::MonotonicMs();
    Hold(UpKey, 2000);
    EXPECT_LT(LastUp(UpKey) - start, 2000);

    SleepToPhase(500);
    const int64_t start2 = platform::MonotonicMs();
    d.desktop.ClearMessages(d.window);
    RunThread thread = StartRunThread([] { HoldKeys(UpKey, 3000); });
    platform::SleepMs(1000);
    sim::SetLocalTime({2026, 1, 6, 2, 0, 0, 0});  // an hour back
    WaitForRunThread(thread);
    EXPECT_LT(LastUp(UpKey) - start2, 5000);
    sim::SetLocalTime({2026, 1, 5, 1, 10, 0, 0});
}
