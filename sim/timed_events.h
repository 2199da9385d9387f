// The game's day by the local clock: a calendar of notices, world bosses, chest windows and bag
// gifts, and the two map events of hours 12 and 18.
//
// A notice is a dialog titled "提示" (bold, 14 px, a red exclamation mark beside it) with a body
// text and two buttons 164 px below the title, 78 px left and right of it. A world boss is
// announced by such a notice whose body names "世界BOSS"; its left button takes the character into
// the boss's instance while the event lasts. There the character walks towards the boss by the
// minimap's boss icon (at the window's right edge - 100, 190), the boss shows with its marker when
// it is near, the automatic fight (Z) does the damage that the table "伤害" counts, and now and
// then an alert warns of the boss's big skill: whoever is still near when it lands dies, lies
// under a death notice for a while and starts again at the entrance. Running away is a click on
// the ground; the speed skill (key 4) doubles the steps for a few seconds. When the event is over
// the table goes, the character is back where it joined, and a chest window holds the reward.
//
// The chest window (its "使用帮助" link at the top right) opens its chest with a button, closes by
// its corner button and a "确定" of the confirmation below. A bag gift shows a prompt at the bottom
// right ("前往开启"); it opens the bag, whose item opens the use window with "全部" and its use
// button. The map events take place in the city at the world map's centre + (184, 190): a
// character there who pressed X during the event's hour collects a point a minute and a chest at
// its end.
//
// Nothing happens unless a scenario fills the calendar or turns the map events on: other tests'
// games run through the same virtual hours.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/types.h"

namespace sim {

struct GameState;
struct Scene;

enum class CalendarKind { Notice, WorldBoss, Chest, BagGift };

struct CalendarEntry {
    int hour = 0;
    int minute = 0;
    CalendarKind kind = CalendarKind::Notice;
    std::string text;             // a notice's body; empty: the kind's own
    int bossMinutes = 20;         // a world boss: how long its event lasts
    int bossMarker = 0;           // 0: BossMarkerA, 1: BossMarkerB
    bool bossAppears = true;      // false: the boss never shows in its instance
};

// The world boss's instance, in steps of distance from the boss.
inline constexpr int BossEntranceDistance = 400;
inline constexpr int BossViewDistance = 150;    // the boss and its marker show from here
inline constexpr int BossAttackRange = 100;
inline constexpr int BossCloseDistance = 60;    // where walking and the automatic fight stop
inline constexpr int BossSafeDistance = 300;    // the big skill reaches no further
inline constexpr int BossApproachStep = 15;     // a click on the minimap's boss icon
inline constexpr int BossFleeStep = 10;         // a click on the ground
inline constexpr int BossFleeFastStep = 20;     // the same under the speed skill
inline constexpr int BossAutoWalkPerSecond = 50;
inline constexpr int BossAppearsAfterMs = 60'000;
inline constexpr int BossFirstAlertMs = 45'000;  // after the boss appeared
inline constexpr int BossAlertEveryMs = 90'000;
inline constexpr int BossAlertLeadMs = 6'500;    // from the alert to the skill
inline constexpr int BossReviveMs = 10'000;
inline constexpr int BossDamagePerSecond = 1200;
inline constexpr int SpeedSkillMs = 6'000;
inline constexpr uint32_t SpeedSkillKey = 0x34;  // the digit 4
// Windows taller than this show the alert as the white star, others as the red blink.
inline constexpr int TallWindowHeight = 660;

inline constexpr int MapEventPointMs = 60'000;
inline constexpr int64_t ChestWindowSilver = 800;
inline constexpr int64_t BagGiftSilver = 500;

inline constexpr const char* NoticeMarkerPicture = "NoticeMarker.bmp";
inline constexpr const char* BagItemPicture = "BagItemButton.bmp";
inline constexpr const char* BossMarkerPictures[] = {"BossMarkerA.bmp", "BossMarkerB.bmp"};
inline constexpr const char* BossAlertRedPicture = "BossAlertRed.bmp";
inline constexpr const char* BossAlertWhitePicture = "BossAlertWhite.bmp";

struct Notice {
    std::string text;
    bool boss = false;  // announces the world boss: its left button joins
};

struct WorldBoss {
    bool on = false;            // announced and not over yet
    int64_t endMs = -1;
    int64_t appearsAt = -1;     // -1: never
    int marker = 0;
    int64_t alertAt = -1;       // the alert of the coming skill shows from here
    int64_t skillAt = -1;       // ... until the skill lands here
    bool bossShows = false;     // worked out from the clock for the picture
    bool alertShows = false;
    // The character in the instance.
    bool inside = false;
    Point returnTo;
    int distance = BossEntranceDistance;
    int64_t walkedAt = -1;      // the automatic fight's walk worked out up to here
    int64_t speedUntil = -1;
    int64_t deadUntil = -1;
    int64_t damage = 0;
    int64_t damagedAt = -1;     // damage worked out up to here
    int deaths = 0;
    int skillsEscaped = 0;
    int flees = 0;              // ground clicks
    int fastFlees = 0;          // ground clicks under the speed skill
};

struct ChestWindow {
    bool open = false;
    bool chestOpened = false;
    bool confirming = false;    // "确定关闭宝箱界面？" shows
};

struct BagGift {
    bool prompt = false;
    bool bagOpen = false;
    bool useOpen = false;
};

struct MapEventDay {
    int current = -1;           // MapEventPlaces index while its hour lasts
    bool joined = false;
    int64_t pointFrom = -1;     // the next point is due a minute after this
    int points = 0;             // of the current event
};

struct TimedEvents {
    std::vector<CalendarEntry> calendar;
    bool mapEvents = false;     // the two map events run at their hours
    int64_t lookedAt = -1;      // the local minute the calendar was last looked at (day * 1440 + minute)
    std::vector<Notice> notices;  // the first shows; the instance holds them back
    WorldBoss boss;
    ChestWindow chest;
    BagGift bag;
    MapEventDay mapEvent;
    bool silentBossSkills = false;  // fault: the boss's skills come without their alert
    int bossAlertTop = 72;          // where the alert shows; lower on some screens of the instance
    int bossReviveMs = BossReviveMs;  // how long a character killed by the boss lies under the death notice
    // What the day brought, for tests.
    int bossesJoined = 0;
    int chestsClosed = 0;
    int chestsOpened = 0;
    int bagGiftsUsed = 0;
    std::vector<std::string> mapEventsDone;  // "星耀 55"
};

// The clickable parts, as the index of the game's timed-event action.
enum class TimedTarget : int {
    NoticeBody, NoticeLeft, NoticeRight, Ground, MinimapBoss, ChestOpen, ChestClose, ChestConfirm, ChestCancel,
    BagPrompt, BagItem, UseAll, WindowBody,
};

void AdvanceTimedEvents(GameState& state, int64_t nowMs);
void AddTimedEvents(Scene& scene, const GameState& state);
void TimedEventAction(GameState& state, int target, int64_t nowMs);
// A key newly pressed; false when the timed events do not take it.
bool TimedEventKeyPress(GameState& state, uint32_t code, int64_t nowMs);

// Where the notice's title "提示" is drawn (its centre) in a window of the state's size.
Point NoticeTitleCentre(const GameState& state);
// Where the chest window's "使用帮助" is drawn (its centre).
Point ChestHelpCentre(const GameState& state);

// Scenario helpers. Calendar entries fire at their minute of the local clock: those of the
// current minute when the calendar is first looked at, later ones when their minute comes.
void AddCalendarEntry(GameState& state, const CalendarEntry& entry);
// The game's ordinary day: notices, chests and bag gifts, the world bosses at 16:00 and 22:30,
// and the map events.
void StandardCalendar(GameState& state);
void ShowNotice(GameState& state, const std::string& text);
// A world boss event from now, announced by its notice.
void AnnounceWorldBoss(GameState& state, int64_t nowMs, const CalendarEntry& boss);
void OpenChestWindow(GameState& state);
void OfferBagGift(GameState& state);
// A world boss event under way from now, with the character already inside its instance (at
// the entrance, or at `distance`).
void InWorldBossInstance(GameState& state, int64_t nowMs, const CalendarEntry& boss, int distance = BossEntranceDistance);

}  // namespace sim
