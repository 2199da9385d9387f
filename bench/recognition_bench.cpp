// Recognition benchmarks. Every figure is printed as a ratio to the baseline measured
// in the same run: std::memcpy of the 1440 x 840 picture's pixels into another buffer.
//
//   findtext-miss     FindText's search (FindTemplateInPicture, order 1) of a 4-character caption
//                     absent from a busy picture, on the picture already captured
//   quiz-worst-700    700 different 14 px question templates searched in one 320 x 45 area, as the
//                     quiz searches its bank (all at once through their index, built beforehand)
//   findpicture-17x4  FindPicture's search of the 17 x 4 DungeonEntryTemplate, absent
//   findpicture-21x1  the same for the 21 x 1 LinkUnderlineTemplate
//   opencv-same-find  OpenCV's matchTemplate locating the same caption (comparison only)
//   quiz-recognise    the quiz's recognition of one question against the 687 loaded questions,
//                     the question on screen being the bank's last one
//   bank-load         the question bank's whole load (the stored bank through the temporary file,
//                     1,374 text templates and their indexes), in seconds of processor time
//   findtext-window   a whole FindText of the absent caption: the caption drawn, the busy picture
//                     captured from a window of the simulated desktop, the search; the recognition
//                     trace off (as shipped), then on (findtext-window-traced), then also keeping
//                     the picture of each miss as the recognition pictures do
//                     (findtext-window-pictures); the last two also as a ratio to the first
//
// Each run names the vector path the searches took (cpu_features.h). Options: --path=NAME runs on
// that path (plain, sse2, avx2); --all-paths runs the whole set once per path the processor has.
// Any other option goes to Google Benchmark.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <malloc.h>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/activity_log.h"
#include "engine/cpu_features.h"
#include "engine/game_globals.h"
#include "engine/recognition_trace.h"
#include "engine/pictures.h"
#include "engine/text_search.h"
#include "engine/text_search_index.h"
#include "platform/platform.h"
#include "platform/sim/sim_desktop.h"
#include "quiz/question_bank.h"
#include "quiz/quiz_answering.h"
#include "resources/embedded.h"

#ifdef QUILLET_BENCH_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

namespace {

constexpr int Width = 1440, Height = 840;
const std::string AbsentCaption = "领取奖励";
const Rect QuizArea{560, 400, 320, 45};

// Common characters for the made-up captions, questions and answers.
const char* const Pool =
    "的一是在不了有和人这中大为上个国我以要他时来用们生到作地于出就分对成会可主发年动同工也能下过子说产种面而方后多定行学法所民得经十三之进着等部度家电力里如水化高自二理起小物现实加量都两体制机当使点从业本去把性好应开它合还因由其些然前外天政四日那社义事平形相全表间样与关各重新线内数正心反你明看原又么利比或但质气第向道命此变条只没结解问意建月公无系军很情者最立代想已通并提直题党程展五果料象员革位入常文总次品式活设及管特件长求老头基资边流路级少图山统接知较将组见计别她手角期根论运农指几九区强放决西被干做必战先回则任取据处队南给色光门即保治北造百规热领七海口东导器压志世金增争济阶油思术极交受联什认六共权收证改清己美再采转更单风切打白教速花带安场身车例真务具万每目至达走积示议声报斗完类八离华名确才科张信马节话米整空元况今集温传土许步群广石记需段研界拉林律叫且究观越织装影算低持音众书布复容儿须际商非验连断深难近矿千周委素技备半办青省列习响约支般史感劳便团往酸历市克何除消构府称太准精值号率族维划选标写存候毛亲快效斯院查江型眼王按格养易置派层片始却专状育厂京识适属圆包火住调满县局照参红细引听该铁价严龙飞";

std::vector<std::string> PoolCharacters() {
    std::vector<std::string> out;
    const std::string pool = Pool;
    for (size_t i = 0; i + 3 <= pool.size(); i += 3) out.push_back(pool.substr(i, 3));
    return out;
}

std::string RandomText(std::mt19937& rng, int minChars, int maxChars) {
    static const std::vector<std::string> chars = PoolCharacters();
    const int n = minChars + int(rng() % unsigned(maxChars - minChars + 1));
    std::string text;
    for (int i = 0; i < n; ++i) text += chars[rng() % chars.size()];
    return text;
}

PixelImage Rasterised(const std::string& text, int height = -12) {
    platform::FontSpec font;
    font.face = "宋体";
    font.height = height;
    PixelImage picture;
    if (platform::Surface* surface = platform::DrawTextPicture(font, text)) {
        platform::BitmapBits bits;
        if (platform::ReadSurfaceBits(surface, bits)) platform::ConvertBitmapBits(bits, picture);
        platform::ReleaseSurface(surface);
    }
    return picture;
}

void DrawText(PixelImage& target, int x, int y, const std::string& text, uint32_t colour, int height = -12) {
    const PixelImage picture = Rasterised(text, height);
    for (int py = 0; py < picture.height; ++py)
        for (int px = 0; px < picture.width; ++px)
            if (picture.at(px, py) && x + px < target.width && y + py < target.height)
                target.at(x + px, y + py) = colour;
}

// A busy game-like screen: textured terrain, framed panels, hundreds of captions in the game's
// text colours (yellow among them), small multicoloured icons.
struct Scene {
    PixelImage picture;
    TextTemplate caption;
    std::vector<TextTemplate> questions;
    TextTemplateIndex questionIndex;
    PictureTemplate dungeonEntry, linkUnderline;

    Scene() {
        std::mt19937 rng(1440840);
        picture.resize(Width, Height);
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x) {
                const uint32_t noise = rng();
                const uint32_t r = 40 + (x * 60) / Width + (noise & 0x1F);
                const uint32_t g = 70 + (y * 80) / Height + ((noise >> 5) & 0x1F);
                const uint32_t b = 30 + ((noise >> 10) & 0x3F);
                picture.at(x, y) = (r << 16 | g << 8 | b) & ColourMask;
            }
        const uint32_t panels[] = {0x182838, 0x403020, 0x202020, 0x283850, 0x502858};
        for (int i = 0; i < 40; ++i) {
            const int w = 80 + int(rng() % 300), h = 30 + int(rng() % 200);
            const int x0 = int(rng() % unsigned(Width - w)), y0 = int(rng() % unsigned(Height - h));
            const uint32_t fill = panels[rng() % std::size(panels)];
            for (int y = y0; y < y0 + h; ++y)
                for (int x = x0; x < x0 + w; ++x)
                    picture.at(x, y) = (x == x0 || y == y0 || x == x0 + w - 1 || y == y0 + h - 1) ? 0xA08048 : fill;
        }
        const uint32_t inks[] = {0xF8F8F8, 0xF8E000, 0x00F800, 0xF8A000, 0x88C8F0, 0xF80000};
        for (int i = 0; i < 400; ++i) {
            std::string text = RandomText(rng, 2, 8);
            DrawText(picture, int(rng() % (Width - 100)), int(rng() % (Height - 14)), text, inks[rng() % std::size(inks)]);
        }
        for (int i = 0; i < 300; ++i) {
            const int x0 = int(rng() % (Width - 8)), y0 = int(rng() % (Height - 8));
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x) picture.at(x0 + x, y0 + y) = rng() & ColourMask;
        }
        // The quiz area shows a question none of the 700 templates asks.
        for (int y = QuizArea.y; y < QuizArea.y + QuizArea.h; ++y)
            for (int x = QuizArea.x; x < QuizArea.x + QuizArea.w; ++x) picture.at(x, y) = 0x102840;
        DrawText(picture, QuizArea.x + 8, QuizArea.y + 6, "以下哪一项是宠物乐园的入口所在地", 0xF8F8F8, -14);
        DrawText(picture, QuizArea.x + 8, QuizArea.y + 25, "请在倒计时结束前作答", 0xF8E000, -14);

        caption = MakeTextTemplate(AbsentCaption, "宋体", -12);
        std::mt19937 qrng(700);
        for (int i = 0; i < 700; ++i) questions.push_back(MakeTextTemplate(RandomText(qrng, 2, 18), "宋体", -14));
        std::vector<const TextTemplate*> pointers;
        for (const TextTemplate& question : questions) pointers.push_back(&question);
        questionIndex = IndexTextTemplates(pointers);
        dungeonEntry = MakePictureTemplate(EmbeddedResource("DungeonEntryTemplate.bmp"));
        linkUnderline = MakePictureTemplate(EmbeddedResource("LinkUnderlineTemplate.bmp"));
    }
};

Scene& TheScene() {
    static Scene* scene = new Scene;
    return *scene;
}

void BM_Baseline(benchmark::State& state) {
    const PixelImage& picture = TheScene().picture;
    std::vector<uint32_t> copy(picture.pixels.size());
    for (auto _ : state) {
        std::memcpy(copy.data(), picture.pixels.data(), picture.pixels.size() * sizeof(uint32_t));
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
}

void BM_FindTextMiss(benchmark::State& state) {
    Scene& scene = TheScene();
    for (auto _ : state) {
        Point at;
        const bool found = FindTemplateInPicture(scene.picture, scene.caption, -1, {}, 1, at);
        if (found) state.SkipWithError("the absent caption was found");
        benchmark::DoNotOptimize(at);
    }
}

// The busy picture in a window of the simulated desktop, the game window for FindText.
struct SceneWindow {
    sim::SimDesktop desktop{1920, 1080, 32};
    sim::DesktopScope scope{desktop};
    SceneWindow() {
        sim::WindowSpec shape;
        shape.className = "BenchWindow";
        shape.title = "bench";
        shape.rect = {0, 0, Width, Height};
        const platform::WindowHandle window = desktop.AddWindow(shape);
        const PixelImage& picture = TheScene().picture;
        desktop.SetPainter(window, [&picture](PixelImage& client) { client = picture; });
        GameWindow.store(window);
    }
};

double ThreadSeconds();

// Processor time of each way of tracing, in seconds a search. The ways take turns in blocks of
// searches, so that a busy machine weighs on them alike; the first search of a block, which meets
// the memory as the way before left it, is not counted.
constexpr int TraceWays = 3;  // off, traced, traced and keeping the misses' pictures
constexpr int BlockSearches = 12;
std::array<double, TraceWays> traceWaySeconds{};

void BM_FindTextWindow(benchmark::State& state) {
    static SceneWindow* window = new SceneWindow;
    (void)window;
    // Frames are allocated from memory the allocator keeps, so that whether one way meets pages
    // another way has just given back to the system does not blur the comparison.
    mallopt(M_MMAP_THRESHOLD, 256 << 20);
    mallopt(M_TRIM_THRESHOLD, 1024 << 20);
    std::array<double, TraceWays> total{};
    std::array<int64_t, TraceWays> counted{};
    int64_t block = 0;
    for (auto _ : state) {
        const int way = int(block % TraceWays);
        SetRecognitionTrace(way > 0);
        SetKeepMissPictures(way == 2);
        for (int k = 0; k < BlockSearches; ++k) {
            Point at;
            const double start = ThreadSeconds();
            if (FindText({}, AbsentCaption, false, at)) state.SkipWithError("the absent caption was found");
            if (k > 0) total[size_t(way)] += ThreadSeconds() - start, ++counted[size_t(way)];
            benchmark::DoNotOptimize(at);
        }
        ++block;
    }
    SetRecognitionTrace(false);
    SetKeepMissPictures(false);
    for (int way = 0; way < TraceWays; ++way)
        traceWaySeconds[size_t(way)] = total[size_t(way)] / double(std::max<int64_t>(counted[size_t(way)], 1));
}

void BM_QuizWorst700(benchmark::State& state) {
    Scene& scene = TheScene();
    for (auto _ : state) {
        const std::vector<size_t> first = FindIndexedTemplates(scene.picture, scene.questionIndex, QuizArea, true);
        if (!first.empty()) state.SkipWithError("a question template matched");
        benchmark::DoNotOptimize(first.data());
    }
}

void FindPictureMiss(benchmark::State& state, const PictureTemplate& t) {
    Scene& scene = TheScene();
    if (!t.valid()) state.SkipWithError("template missing");
    for (auto _ : state) {
        Point at;
        if (FindPictureInImage(scene.picture, t, {}, at)) state.SkipWithError("the absent picture was found");
        benchmark::DoNotOptimize(at);
    }
}
void BM_FindPicture17x4(benchmark::State& state) { FindPictureMiss(state, TheScene().dungeonEntry); }
void BM_FindPicture21x1(benchmark::State& state) { FindPictureMiss(state, TheScene().linkUnderline); }

#ifdef QUILLET_BENCH_OPENCV
void BM_OpenCvSameFind(benchmark::State& state) {
    Scene& scene = TheScene();
    cv::Mat bgra(Height, Width, CV_8UC4, const_cast<uint32_t*>(scene.picture.pixels.data()));
    cv::Mat picture;
    cv::cvtColor(bgra, picture, cv::COLOR_BGRA2BGR);
    // The caption as OpenCV needs it: drawn in the colour it is expected in, cut to its ink box.
    const PixelImage drawn = Rasterised(AbsentCaption);
    int left = drawn.width, top = drawn.height, right = -1, bottom = -1;
    for (int y = 0; y < drawn.height; ++y)
        for (int x = 0; x < drawn.width; ++x)
            if (drawn.at(x, y)) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    cv::Mat caption(bottom - top + 1, right - left + 1, CV_8UC3, cv::Scalar(0, 0, 0));
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            if (drawn.at(x, y)) caption.at<cv::Vec3b>(y - top, x - left) = cv::Vec3b(248, 248, 248);
    cv::setNumThreads(1);
    cv::Mat scores;
    for (auto _ : state) {
        cv::matchTemplate(picture, caption, scores, cv::TM_SQDIFF);
        double best;
        cv::Point where;
        cv::minMaxLoc(scores, &best, nullptr, &where, nullptr);
        benchmark::DoNotOptimize(where);
    }
}
#endif

// The real load of the stored bank, timed once; 0 when it did not fill the tables.
// Processor time of this thread, as the other figures are: on a shared machine the wall time
// also counts whatever else ran meanwhile.
double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

struct BankLoad {
    double seconds = 0;  // processor time; 0 when the bank did not load
    double wallSeconds = 0;
};

BankLoad TimeBankLoad() {
    ResetQuestionBank();
    const double start = ThreadSeconds();
    const auto wallStart = std::chrono::steady_clock::now();
    LoadQuestionBank("");
    BankLoad load;
    load.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    load.seconds = BankLoadedFlag.load() == 1 ? ThreadSeconds() - start : 0;
    return load;
}

// The quiz window over the busy picture, showing the last question of the loaded bank, so that
// every stored question is tried before the one that matches.
struct QuizScreen {
    PixelImage picture;
    QuizLayout layout;
    int lastSlot = 0;

    QuizScreen() {
        picture = TheScene().picture;
        for (int k = BankSlots; k >= 1 && lastSlot == 0; --k)
            if (!QuestionTexts[size_t(k)].empty()) lastSlot = k;
        const Point label{600, 560};
        for (int y = label.y - 10; y < label.y + 170; ++y)
            for (int x = label.x - 40; x < label.x + 320; ++x) picture.at(x, y) = 0x182838;
        DrawText(picture, label.x, label.y, "当前题目", 0xF8E080, -14);
        if (lastSlot) DrawText(picture, label.x - 20, label.y + 22, QuestionTexts[size_t(lastSlot)], 0xF8F8F8, -14);
        layout = QuizLayoutAt(label);
    }
};

void BM_QuizRecognise(benchmark::State& state) {
    static QuizScreen* screen = new QuizScreen;
    if (BankLoadedFlag.load() != 1 || screen->lastSlot == 0) state.SkipWithError("the bank is not loaded");
    for (auto _ : state) {
        const int slot = RecogniseQuestion(screen->picture, screen->layout);
        if (slot != screen->lastSlot) state.SkipWithError("the question on screen was not recognised");
        benchmark::DoNotOptimize(slot);
    }
}

// Keeps each benchmark's processor time per iteration and prints nothing itself. Processor time,
// not wall time: on a shared machine other processes stretch the wall time of the longer runs.
class Collector : public benchmark::BenchmarkReporter {
public:
    std::map<std::string, double> seconds;
    std::map<std::string, std::string> errors;
    bool ReportContext(const Context&) override { return true; }
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const std::string name = run.run_name.function_name;  // without "/min_time:..."
            if (run.error_occurred) errors[name] = run.error_message;
            else if (run.iterations > 0) seconds[name] = run.cpu_accumulated_time / double(run.iterations);
        }
    }
};

// One run of every benchmark on the path chosen now; the number of figures that missed their goal.
int RunAll() {
    const BankLoad bankLoad = TimeBankLoad();  // the quiz benchmark needs the loaded bank
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);

    const double baseline = collector.seconds.count("baseline-memcpy") ? collector.seconds["baseline-memcpy"] : 0;
    // The plain loop is the reference the vector loops are tested against, and the loop of builds for
    // processors without SSE2 (none that runs the program): the goals are held by the vector paths.
    const bool held = SearchVectorPath() != VectorPath::Plain;
    std::printf("path: %s (the widest this processor has: %s)%s\n", VectorPathName(SearchVectorPath()),
                VectorPathName(WidestVectorPath()), held ? "" : "; the reference loop, not held to the goals");
    std::printf("baseline: memcpy of the %d x %d picture (%.1f MB) takes %.3f ms\n", Width, Height,
                Width * Height * 4 / 1e6, baseline * 1e3);
    const std::pair<const char*, double> goals[] = {
        {"findtext-miss", 2}, {"quiz-worst-700", 5}, {"quiz-recognise", 3}, {"findpicture-17x4", 1},
        {"findpicture-21x1", 1.5}, {"opencv-same-find", 0}};
    int missed = 0;
    for (const auto& [name, goal] : goals) {
        if (collector.errors.count(name)) {
            std::printf("%s: failed: %s\n", name, collector.errors[name].c_str());
            ++missed;
            continue;
        }
        if (!collector.seconds.count(name) || baseline <= 0) {
#ifndef QUILLET_BENCH_OPENCV
            if (std::string(name) == "opencv-same-find") std::printf("%s: not built (no OpenCV)\n", name);
#endif
            continue;
        }
        const double ratio = collector.seconds[name] / baseline;
        if (goal > 0) {
            std::printf("%s: %.2fx baseline (goal <= %gx)\n", name, ratio, goal);
            if (ratio > goal && held) ++missed;
        } else {
            std::printf("%s: %.2fx baseline (for comparison, no goal)\n", name, ratio);
        }
    }
    // The trace's cost: the traced searches against the same search untraced.
    const double untraced = traceWaySeconds[0];
    if (!collector.errors.count("findtext-window") && untraced > 0 && baseline > 0) {
        std::printf("findtext-window: %.2fx baseline (trace off; for comparison, no goal)\n", untraced / baseline);
        // The trace alone must cost next to nothing; keeping each miss's picture (a second frame's
        // memory in use) a little.
        const std::pair<const char*, double> ways[] = {{"findtext-window-traced", 1.05}, {"findtext-window-pictures", 1.25}};
        for (int way = 1; way < TraceWays; ++way) {
            const auto& [name, goal] = ways[way - 1];
            const double cost = traceWaySeconds[size_t(way)] / untraced;
            std::printf("%s: %.2fx baseline, %.3fx trace off (goal <= %gx trace off)\n", name,
                        traceWaySeconds[size_t(way)] / baseline, cost, goal);
            if (cost > goal) ++missed;
        }
    } else {
        std::printf("findtext-window: failed: %s\n", collector.errors["findtext-window"].c_str());
        ++missed;
    }
    if (bankLoad.seconds > 0) {
        std::printf("bank-load: %.3f s (goal <= 0.06 s; %.3f s wall time)\n", bankLoad.seconds, bankLoad.wallSeconds);
        if (bankLoad.seconds > 0.06) ++missed;
    } else {
        std::printf("bank-load: failed: the stored bank did not load\n");
        ++missed;
    }
    return missed;
}

}  // namespace

int main(int argc, char** argv) {
    // Our own options first; the rest is Google Benchmark's.
    std::vector<VectorPath> paths{WidestVectorPath()};
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--all-paths") {
            paths = AvailableVectorPaths();
            std::reverse(paths.begin(), paths.end());  // the widest first
        } else if (option.rfind("--path=", 0) == 0) {
            const std::string name = option.substr(7);
            bool known = false;
            for (VectorPath path : {VectorPath::Plain, VectorPath::Sse2, VectorPath::Avx2})
                if (name == VectorPathName(path)) {
                    if (!ProcessorHas(path)) {
                        std::fprintf(stderr, "this processor has no %s path\n", name.c_str());
                        return 2;
                    }
                    paths = {path};
                    known = true;
                }
            if (!known) {
                std::fprintf(stderr, "unknown path %s (plain, sse2 or avx2)\n", name.c_str());
                return 2;
            }
        } else {
            rest.push_back(argv[i]);
        }
    }
    int restCount = int(rest.size());
    benchmark::RegisterBenchmark("baseline-memcpy", BM_Baseline)->MinTime(0.3);
    benchmark::RegisterBenchmark("findtext-miss", BM_FindTextMiss)->MinTime(0.3);
    benchmark::RegisterBenchmark("quiz-worst-700", BM_QuizWorst700)->MinTime(0.3);
    benchmark::RegisterBenchmark("quiz-recognise", BM_QuizRecognise)->MinTime(0.3);
    benchmark::RegisterBenchmark("findpicture-17x4", BM_FindPicture17x4)->MinTime(0.3);
    benchmark::RegisterBenchmark("findpicture-21x1", BM_FindPicture21x1)->MinTime(0.3);
#ifdef QUILLET_BENCH_OPENCV
    benchmark::RegisterBenchmark("opencv-same-find", BM_OpenCvSameFind)->MinTime(0.3);
#endif
    benchmark::RegisterBenchmark("findtext-window", BM_FindTextWindow)->MinTime(1.5);  // last: it sets the allocator
    benchmark::Initialize(&restCount, rest.data());
    TheScene();  // built before any timing

    int missed = 0;
    for (size_t i = 0; i < paths.size(); ++i) {
        if (i > 0) std::printf("\n");
        ChooseVectorPath(paths[i]);
        missed += RunAll();
    }
    return missed == 0 ? 0 : 1;
}
