// The recognition trace: one record per public search (not one per search it calls in turn), what
// it looked for, where, what it found; off by default; bounded.
#include <gtest/gtest.h>

#include "engine/pictures.h"
#include "engine/recognition_trace.h"
#include "engine/templates.h"
#include "engine/text_search.h"
#include "engine_fixture.h"

using namespace engine_fixture;

namespace {

constexpr uint32_t White = 0xF8F8F8;
constexpr uint32_t Panel = 0x283848;

struct TraceOn {
    TraceOn() {
        ClearRecognitionTrace();
        SetRecognitionTrace(true);
    }
    ~TraceOn() {
        SetRecognitionTrace(false);
        ClearRecognitionTrace();
    }
};

// A panel with "任务" at (40, 30), bold "确定" at (40, 70), the digits "125" at (200, 30) and the
// link underline at (200, 80).
PixelImage Screen(InkBox& task, InkBox& digits) {
    PixelImage picture = Filled(320, 160, Panel);
    task = DrawTextAt(picture, 40, 30, "任务", White);
    DrawTextAt(picture, 40, 70, "确定", White);
    digits = DrawTextAt(picture, 200, 30, "125", White);
    for (int x = 0; x < 21; ++x) picture.at(200 + x, 80) = 0xFFE100 & ColourMask;
    return picture;
}

}  // namespace

TEST(RecognitionTrace, OffByDefaultAndRecordsNothing) {
    ClearRecognitionTrace();
    ASSERT_FALSE(RecognitionTraceOn());
    InkBox task, digits;
    GameScreen screen(Screen(task, digits));
    Point at;
    EXPECT_TRUE(FindText({}, "任务", false, at));
    EXPECT_FALSE(FindText({}, "没有", false, at));
    EXPECT_TRUE(RecognitionTrace().empty());
}

TEST(RecognitionTrace, OneRecordPerSearchWithWhatWhereAndResult) {
    PrepareTemplates();
    InkBox task, digits;
    GameScreen screen(Screen(task, digits));
    TraceOn on;

    Point at;
    ASSERT_TRUE(FindText({10, 10, 200, 60}, "任务", false, at));
    EXPECT_FALSE(FindBoldText({}, "任务", true, at));
    EXPECT_TRUE(FindBoldText({}, "确定", false, at));  // normal weight
    EXPECT_FALSE(FindBoldTextSized({}, "任务", false, at, -14));
    EXPECT_TRUE(FindBoldTextSized({}, "确定", false, at, 0));
    EXPECT_TRUE(FindTextOnBrightPixels({}, "任务", false, at));
    const TextTemplate built = MakeTextTemplate("任务");
    EXPECT_TRUE(SearchTemplate(GameWindow.load(), built, -1, {}, BottomUp, at));
    EXPECT_TRUE(FindPicture(LinkUnderlineTemplate, {150, 60, 100, 40}, at));
    EXPECT_FALSE(FindPicture(FlyingBootsTemplate, {}, at));
    EXPECT_EQ(ReadNumber({190, 20, 60, 30}, 3), 125);
    EXPECT_EQ(ReadNumber({10, 100, 60, 30}, 3), 0);
    Point digitAt;
    EXPECT_EQ(RecognizeDigit({190, 20, 60, 30}, digitAt, 3), 1);

    const std::vector<SearchRecord> records = RecognitionTrace();
    struct Expected {
        SearchKind kind;
        std::string what;
        int height;
        bool bold, underlined;
        int order;
        Rect area;
        bool found;
        int value;
    };
    const Expected expected[] = {
        {SearchKind::Text, "任务", -12, false, false, TopDown, {10, 10, 200, 60}, true, -1},
        {SearchKind::BoldText, "任务", -12, true, true, TopDown, {}, false, -1},
        {SearchKind::BoldText, "确定", -12, false, false, TopDown, {}, true, -1},
        {SearchKind::BoldTextSized, "任务", -14, true, false, BottomUp, {}, false, -1},
        {SearchKind::BoldTextSized, "确定", -12, true, false, TopDown, {}, true, -1},
        {SearchKind::BrightText, "任务", -12, false, false, TopDown, {}, true, -1},
        {SearchKind::Template, "", 0, false, false, BottomUp, {}, true, -1},
        {SearchKind::Picture, "LinkUnderlineTemplate", 0, false, false, TopDown, {150, 60, 100, 40}, true, -1},
        {SearchKind::Picture, "FlyingBootsTemplate", 0, false, false, TopDown, {}, false, -1},
        {SearchKind::Number, "", 0, false, false, TopDown, {190, 20, 60, 30}, true, 125},
        {SearchKind::Number, "", 0, false, false, TopDown, {10, 100, 60, 30}, false, 0},
        {SearchKind::Digit, "", 0, false, false, TopDown, {190, 20, 60, 30}, true, 1},
    };
    ASSERT_EQ(records.size(), std::size(expected));
    for (size_t i = 0; i < records.size(); ++i) {
        SCOPED_TRACE(DescribeSearch(records[i]));
        const SearchRecord& r = records[i];
        const Expected& e = expected[i];
        EXPECT_EQ(r.kind, e.kind);
        EXPECT_EQ(r.what, e.what);
        EXPECT_EQ(r.height, e.height);
        EXPECT_EQ(r.bold, e.bold);
        EXPECT_EQ(r.underlined, e.underlined);
        EXPECT_EQ(r.order, e.order);
        EXPECT_EQ(r.area, e.area);
        EXPECT_EQ(r.found, e.found);
        EXPECT_EQ(r.value, e.value);
        if (!r.found) {
            EXPECT_EQ(r.at, Point{});
        }
        EXPECT_EQ(r.thread, platform::CurrentThreadId());
        if (i > 0) {
            EXPECT_GE(r.ms, records[i - 1].ms);
        }
    }
    EXPECT_EQ(records[0].at, ExpectedCentre(task));
    EXPECT_EQ(DescribeSearch(records[0]), "FindText “任务” 12px 区域{10,10,200,60}: 找到 (" +
                                              std::to_string(records[0].at.x) + "," + std::to_string(records[0].at.y) + ")");
    EXPECT_EQ(DescribeSearch(records[8]), "FindPicture FlyingBootsTemplate 区域全窗口: 没找到");
    EXPECT_EQ(DescribeSearch(records[9]), "ReadNumber 区域{190,20,60,30}: 读出 125");
}

TEST(RecognitionTrace, TheRingKeepsTheLatestRecordsOldestFirst) {
    InkBox task, digits;
    GameScreen screen(Screen(task, digits));
    TraceOn on;
    Point at;
    const int extra = 7;
    for (int i = 0; i < int(RecognitionTraceCapacity) + extra; ++i) FindPicture(LinkUnderlineTemplate, {0, 0, 10 + i, 160}, at);
    const std::vector<SearchRecord> records = RecognitionTrace();
    ASSERT_EQ(records.size(), RecognitionTraceCapacity);
    for (size_t i = 0; i < records.size(); ++i) ASSERT_EQ(records[i].area.w, 10 + extra + int(i));
}
