// Why the bot cannot see the game. The searches match pixels exactly, so a game drawn a little
// differently (stretched by the display's scaling, zoomed, in 16-bit colour, covered, minimised,
// or captured black) is simply not found, and the routines only say that they found nothing. The
// checks here look at the window, the display and one picture of the game, name the most likely
// cause and what the player should change: at the player's request (the self-check button) and
// once a run's routine has found nothing for minutes.
#pragma once

#include <string>
#include <vector>

#include "engine/capture_path.h"
#include "platform/platform.h"
#include "platform/types.h"

// In the order they are blamed: the first one found is the most likely.
enum class SightCause {
    None,
    NoGameWindow,
    Minimised,
    WrongSize,
    DisplayDepth,
    ScaleStretch,
    Covered,
    OffScreen,
    BlankPicture,
    ZoomedGame,
};

// The accepted size of the game window.
constexpr int MinGameWidth = 900, MaxGameWidth = 1440;
constexpr int MinGameHeight = 400, MaxGameHeight = 840;

// What the window, the display and one capture say.
struct SightFacts {
    platform::WindowHandle window = 0;
    bool minimised = false;
    int width = 0, height = 0;  // client size
    int depth = 0;              // display bits per pixel
    int systemDpi = 96;
    platform::DpiAwareness awareness = platform::DpiAwareness::Unknown;
    bool stretched = false;     // the system stretches the game's picture to its scale
    CapturePath path = CapturePath::None;
    std::string coveredBy;      // title of a window lying over the game ("(无标题)" when it has none)
    bool covered = false;
    bool offScreen = false;
    bool blank = false;         // the picture is one colour throughout
    uint32_t blankColour = 0;
    PixelImage picture;
};
SightFacts LookAtGameWindow();

// One thing of the game recognised on the screen: its name, where it lies, what it said.
struct Recognised {
    std::string name;
    Rect box;
    std::string detail;
};
// The things the routines look for, each looked for as they look for it.
std::vector<Recognised> RecogniseScreen();

// The most likely cause; recognised tells whether anything at all was recognised (an unrecognised
// picture with nothing else wrong points to a zoomed game).
SightCause LikelyCause(const SightFacts& facts, bool recognised);
// "游戏窗口被最小化" and the like, and what to change about it.
std::string CauseText(SightCause cause, const SightFacts& facts);
std::string CauseFix(SightCause cause);

// The picture with each recognised thing boxed and named.
PixelImage MarkRecognised(const PixelImage& picture, const std::vector<Recognised>& things);

constexpr const char* SelfCheckAllWell = "识别自检结果：一切正常";
constexpr const char* SelfCheckResultPrefix = "识别自检结果：";

// The self-check button: the checks and what they found into the log, the picture (boxed and
// named) saved in `folder` as "识别自检-<date>-<time>.png", and the last line: all well, or the
// cause and the fix. Returns the cause.
SightCause RunSightSelfCheck(const std::string& folder);

// A run's routine thread has found nothing for minutes: one line with the likely cause and its
// fix, each cause said at most once a run (nothing when no cause is found).
void StartSightWatch();  // at a run's start: nothing said yet, the handler set
void TellSightCauseAfterLongMiss();
constexpr const char* LongMissLinePrefix = "已连续3分钟什么都没识别到，最可能的原因：";
