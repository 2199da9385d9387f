#include "sim/timed_events.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "platform/platform.h"
#include "sim/game.h"
#include "sim/interface.h"
#include "sim/scene.h"
#include "sim/world_map.h"

namespace sim {
namespace {

constexpr TextStyle Normal{};
constexpr TextStyle Bold{-12, true, false};
constexpr TextStyle Bold14{-14, true, false};
constexpr TextStyle Underlined{-12, false, true};

constexpr const char* BossNoticeText = "世界BOSS已经出现，是否前往挑战？";
constexpr const char* DeathNoticeText = "你被世界BOSS击败了，稍后复活";
constexpr const char* OtherNoticeText = "帮派战报名已经开始";

int A() { return int(Action::TimedEvent); }
int T(TimedTarget target) { return int(target); }

int64_t DaysFromCivil(int year, int month, int day) {
    year -= month <= 2;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yoe = year - era * 400;
    const int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

int64_t MinuteStamp(const platform::LocalTime& t) {
    return DaysFromCivil(t.year, t.month, t.day) * 1440 + t.hour * 60 + t.minute;
}

// --- the world boss

void StartWorldBoss(GameState& s, const CalendarEntry& entry, int64_t now) {
    WorldBoss& b = s.timed.boss;
    if (b.on) return;  // one boss at a time
    b = WorldBoss{};
    b.on = true;
    // At the game's speed the event is shorter and the boss shows and first uses its skill sooner;
    // the warning before a skill and the time between skills keep their length: the player's time
    // to get away and to come back.
    b.endMs = now + AtSpeed(s, int64_t(entry.bossMinutes) * 60'000);
    b.marker = std::clamp(entry.bossMarker, 0, 1);
    if (entry.bossAppears) {
        b.appearsAt = now + AtSpeed(s, BossAppearsAfterMs);
        b.alertAt = b.appearsAt + AtSpeed(s, BossFirstAlertMs);
        b.skillAt = b.alertAt + BossAlertLeadMs;
    }
    Record(s, now, "world boss announced");
}

void EnterInstance(GameState& s, int64_t now) {
    WorldBoss& b = s.timed.boss;
    if (!b.on || b.inside) {
        Record(s, now, "world boss not on");
        return;
    }
    b.inside = true;
    b.returnTo = s.position;
    b.distance = BossEntranceDistance;
    b.walkedAt = now;
    b.damagedAt = now;
    // The instance takes the character away from whatever it was doing out there.
    s.travelling = false;
    s.fightEnd = -1;
    s.fightQuest = -1;
    s.autoFight = false;
    WorldMap& m = s.worldMap;
    m.open = false;
    m.travel = WorldTravel::None;
    m.place = -1;
    m.loadingEnd = -1;
    m.walk = Walk{};
    m.walkTo.clear();
    ++s.timed.bossesJoined;
    Record(s, now, "joined world boss");
}

bool Alive(const WorldBoss& b) { return b.deadUntil < 0; }

void OpenChest(GameState& s, int64_t now) {
    s.timed.chest = ChestWindow{};
    s.timed.chest.open = true;
    Record(s, now, "chest window");
}

void EndWorldBoss(GameState& s, int64_t at) {
    WorldBoss& b = s.timed.boss;
    b.on = false;
    b.alertShows = false;
    b.bossShows = false;
    if (b.inside) {
        b.inside = false;
        b.deadUntil = -1;
        s.position = b.returnTo;
        s.autoFight = false;
    }
    Record(s, at, "world boss over");
    if (b.damage > 0) OpenChest(s, at);
}

bool BossNear(const WorldBoss& b, int64_t t) {
    return b.appearsAt >= 0 && t >= b.appearsAt && b.distance <= BossViewDistance;
}

// The automatic fight walks to the boss and hits it, from the last look up to t.
void WalkAndFight(WorldBoss& b, bool autoFight, int64_t t) {
    if (!(b.inside && Alive(b) && autoFight && BossNear(b, t))) {
        b.walkedAt = t;
        b.damagedAt = t;
        return;
    }
    const int steps = int((t - b.walkedAt) * BossAutoWalkPerSecond / 1000);
    if (steps > 0) {
        b.distance = std::max(BossCloseDistance, b.distance - steps);
        b.walkedAt += int64_t(steps) * 1000 / BossAutoWalkPerSecond;
    }
    if (b.distance <= BossAttackRange) b.damage += (t - b.damagedAt) * BossDamagePerSecond / 1000;
    b.damagedAt = t;
}

void LandSkill(GameState& s, int64_t at) {
    WorldBoss& b = s.timed.boss;
    if (b.inside && Alive(b)) {
        if (b.distance < BossSafeDistance) {
            b.deadUntil = at + std::max(1, s.timed.bossReviveMs);
            ++b.deaths;
            s.autoFight = false;
            Record(s, at, "killed by the world boss");
        } else {
            ++b.skillsEscaped;
            Record(s, at, "escaped the boss skill");
        }
    }
    b.alertAt += BossAlertEveryMs;
    b.skillAt = b.alertAt + BossAlertLeadMs;
}

void AdvanceBoss(GameState& s, int64_t now) {
    WorldBoss& b = s.timed.boss;
    if (!b.on) return;
    for (;;) {  // the due moments in their order: a revival, a skill, the end
        int64_t next = b.endMs;
        if (b.deadUntil >= 0) next = std::min(next, b.deadUntil);
        if (b.skillAt >= 0) next = std::min(next, b.skillAt);
        if (next > now) break;
        WalkAndFight(b, s.autoFight, next);
        if (next == b.deadUntil) {
            b.deadUntil = -1;
            b.distance = BossEntranceDistance;
            if (b.inside) Record(s, next, "revived at the boss entrance");
        } else if (next == b.skillAt && next < b.endMs) {
            LandSkill(s, next);
        } else {
            EndWorldBoss(s, next);
            return;
        }
    }
    WalkAndFight(b, s.autoFight, now);
    b.bossShows = b.inside && Alive(b) && BossNear(b, now);
    b.alertShows = b.inside && b.alertAt >= 0 && b.alertAt <= now && now < b.skillAt && !s.timed.silentBossSkills;
}

// --- the map events

bool AtEventPlace(const GameState& s, int event) {
    const WorldPlace& place = WorldPlaces[MapEventPlaces[event].place];
    return s.worldMap.city == place.city && s.worldMap.travel == WorldTravel::None && !s.timed.boss.inside;
}

void AdvanceMapEvent(GameState& s, int64_t now, const platform::LocalTime& t) {
    MapEventDay& day = s.timed.mapEvent;
    int current = -1;
    for (int k = 0; s.timed.mapEvents && k < int(std::size(MapEventPlaces)); ++k)
        if (MapEventPlaces[k].hour == t.hour) current = k;
    // Points up to now, or up to the hour's start when the event's hour is over.
    const int64_t hourStart = now - (int64_t(t.minute) * 60 + t.second) * 1000 - now % 1000;
    const int64_t upTo = current == day.current ? now : std::min(now, hourStart);
    if (day.current >= 0 && day.joined)
        for (; day.pointFrom + MapEventPointMs <= upTo; day.pointFrom += MapEventPointMs)
            if (AtEventPlace(s, day.current)) ++day.points;
    if (current == day.current) return;
    if (day.current >= 0) {
        const std::string name = MapEventPlaces[day.current].name;
        Record(s, now, name + " over: " + std::to_string(day.points));
        s.timed.mapEventsDone.push_back(name + " " + std::to_string(day.points));
        if (day.joined && day.points > 0) OpenChest(s, now);
    }
    day = MapEventDay{};
    day.current = current;
    if (current >= 0) Record(s, now, std::string(MapEventPlaces[current].name) + " begins");
}

// --- the calendar

void Fire(GameState& s, const CalendarEntry& entry, int64_t now) {
    TimedEvents& e = s.timed;
    switch (entry.kind) {
        case CalendarKind::Notice: {
            const std::string text = entry.text.empty() ? OtherNoticeText : entry.text;
            e.notices.push_back({text, false});
            Record(s, now, "notice: " + text);
            break;
        }
        case CalendarKind::WorldBoss:
            StartWorldBoss(s, entry, now);
            e.notices.push_back({entry.text.empty() ? BossNoticeText : entry.text, true});
            break;
        case CalendarKind::Chest: OpenChest(s, now); break;
        case CalendarKind::BagGift:
            e.bag.prompt = true;
            Record(s, now, "bag gift");
            break;
    }
}

void AdvanceCalendar(GameState& s, int64_t now, const platform::LocalTime& t) {
    TimedEvents& e = s.timed;
    const int64_t stamp = MinuteStamp(t);
    if (e.lookedAt < 0 || stamp < e.lookedAt) e.lookedAt = stamp - 1;  // a clock set back starts afresh
    if (stamp == e.lookedAt) return;
    std::vector<std::pair<int64_t, size_t>> due;
    for (size_t i = 0; i < e.calendar.size(); ++i) {
        int64_t at = stamp / 1440 * 1440 + e.calendar[i].hour * 60 + e.calendar[i].minute;
        if (at > stamp) at -= 1440;
        if (at > e.lookedAt) due.push_back({at, i});
    }
    e.lookedAt = stamp;
    std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [at, i] : due) Fire(s, CalendarEntry(e.calendar[i]), now);
}

// --- the pictures

void AddButton(Scene& scene, Point centre, const std::string& caption, TimedTarget target) {
    scene.elements.push_back(BoxElement({centre.x - 42, centre.y - 14, 84, 28}, 0xB07030, 0x905820, A(), T(target)));
    const int halfWidth = int(caption.size() / 3) * 6;  // the captions are CJK: 12 px a character
    scene.elements.push_back(TextElement(centre.x - halfWidth, centre.y - 6, caption, 0xF8F8F8, Normal, A(), T(target)));
}

// A notice sits in the middle of the window, as high as the top bar lets it on a low window.
Element NoticeTitle(const GameState& s) {
    const int top = std::max(s.height / 2 - 196, 84);
    return TextElement(s.width / 2 - 14, top, "提示", 0xF8E8A0, Bold14);
}

void AddNotice(Scene& scene, const GameState& s, const std::string& body, const Notice* buttons) {
    const Element title = NoticeTitle(s);
    const Point n = TextCentre(title);
    const Rect ink = ElementBounds(title);
    scene.elements.push_back(BoxElement({n.x - 170, n.y - 24, 340, 214}, 0x2A2238, 0x3A3048, A(), T(TimedTarget::NoticeBody)));
    scene.elements.push_back(BoxElement({n.x - 170, n.y - 24, 340, 44}, 0x4A3020, 0x5A3C28));
    scene.elements.push_back(title);
    scene.elements.push_back(PictureElement(ink.x - 6, n.y - 2, NoticeMarkerPicture));
    scene.elements.push_back(TextElement(n.x - 150, n.y + 50, body, 0xF0F0F0));
    if (!buttons) return;
    AddButton(scene, {n.x - 78, n.y + 164}, buttons->boss ? "前往挑战" : "知道了", TimedTarget::NoticeLeft);
    AddButton(scene, {n.x + 78, n.y + 164}, "关闭", TimedTarget::NoticeRight);
}

void AddBossInstance(Scene& scene, const GameState& s) {
    const int W = s.width, H = s.height;
    const WorldBoss& b = s.timed.boss;
    scene.elements.push_back(BoxElement({0, 0, W, 60}, 0x1C1824, 0x282230));
    scene.elements.push_back(TextElement(20, 22, "幽冥谷 首领战", 0xE0C0F0));
    scene.elements.push_back(BoxElement({0, 60, W, H - 60}, 0x342C3C, 0x40364A, A(), T(TimedTarget::Ground)));
    scene.elements.push_back(BoxElement({W / 2 - 8, H / 2 - 40, 16, 40}, 0x2850A0, 0x183870));
    if (b.bossShows) {
        const int x = W / 2 + b.distance;
        scene.elements.push_back(BoxElement({x - 30, H / 2 - 70, 60, 70}, 0x702028, 0x501820));
        scene.elements.push_back(PictureElement(x - 3, H / 2 - 86, BossMarkerPictures[b.marker]));
    }
    // The minimap, its boss icon at (W - 100, 190).
    scene.elements.push_back(BoxElement({W - 150, 160, 100, 60}, 0x182018, 0x203020, A(), T(TimedTarget::WindowBody)));
    scene.elements.push_back(BoxElement({W - 106, 184, 12, 12}, 0xC04040, 0xA03030, A(), T(TimedTarget::MinimapBoss)));
    // The damage table.
    scene.elements.push_back(BoxElement({W - 250, 236, 230, 60}, 0x201A14, 0x2C241C, A(), T(TimedTarget::WindowBody)));
    scene.elements.push_back(TextElement(W - 240, 244, "玩家", 0xE0D0A0));
    scene.elements.push_back(TextElement(W - 120, 244, "伤害", 0xE0D0A0));
    scene.elements.push_back(TextElement(W - 240, 268, "我", 0xF8F8F8));
    scene.elements.push_back(TextElement(W - 120, 268, std::to_string(b.damage), 0xF8F8F8));
    if (b.alertShows) {
        const int top = s.timed.bossAlertTop;
        scene.elements.push_back(PictureElement(W / 2 - 60, top, H > TallWindowHeight ? BossAlertWhitePicture : BossAlertRedPicture));
        scene.elements.push_back(TextElement(W / 2 - 50, top - 2, "首领即将释放技能，快跑！", 0xF8F8F8));
    }
    if (!Alive(b)) AddNotice(scene, s, DeathNoticeText, nullptr);
}

Point ChestHelpCentreOf(const GameState& s, Element& help) {
    help = TextElement(s.width - 174, 84, "使用帮助", 0x80C0F8, Underlined);
    return TextCentre(help);
}

// The chest window: its close button at the link's centre + (105, -21), its open button at the
// link's centre + (-227, 283); closing asks for a "确定" in the bottom half.
void AddChestWindow(Scene& scene, const GameState& s) {
    const int W = s.width, H = s.height;
    const ChestWindow& c = s.timed.chest;
    Element help;
    const Point q = ChestHelpCentreOf(s, help);
    scene.elements.push_back(BoxElement({W - 440, 60, 420, 340}, 0x3A2818, 0x4A3420, A(), T(TimedTarget::WindowBody)));
    scene.elements.push_back(TextElement(W - 420, 72, "宝箱", 0xF8E070, Bold));
    scene.elements.push_back(help);
    scene.elements.push_back(BoxElement({q.x + 96, q.y - 30, 18, 18}, 0xA03020, 0x802010, A(), T(TimedTarget::ChestClose)));
    scene.elements.push_back(TextElement(q.x + 102, q.y - 27, "X", 0xF8F8F8, Normal, A(), T(TimedTarget::ChestClose)));
    scene.elements.push_back(BoxElement({W - 300, 170, 120, 90}, c.chestOpened ? 0x806030 : 0xB08030, 0x604018));
    scene.elements.push_back(BoxElement({q.x - 260, q.y + 271, 66, 24}, 0x40A040, 0x308030, A(), T(TimedTarget::ChestOpen)));
    scene.elements.push_back(TextElement(q.x - 245, q.y + 277, c.chestOpened ? "已开启" : "开启", 0xF8F8F8, Normal, A(),
                                         T(TimedTarget::ChestOpen)));
    if (!c.confirming) return;
    scene.elements.push_back(BoxElement({W / 2 - 130, H / 2 + 10, 260, 96}, 0x302820, 0x403428, A(), T(TimedTarget::WindowBody)));
    scene.elements.push_back(TextElement(W / 2 - 110, H / 2 + 26, "是否关闭宝箱界面？", 0xF0F0F0));
    AddButton(scene, {W / 2 - 50, H / 2 + 70}, "确定", TimedTarget::ChestConfirm);
    AddButton(scene, {W / 2 + 50, H / 2 + 70}, "返回", TimedTarget::ChestCancel);
}

Element UseAllCaption(const GameState& s) { return TextElement(s.width / 2 - 280, 240, "全部", 0xF0F0F0); }

void AddBag(Scene& scene, const GameState& s) {
    const int W = s.width, H = s.height;
    const BagGift& bag = s.timed.bag;
    if (bag.prompt) {
        scene.elements.push_back(BoxElement({W - 230, H - 116, 210, 52}, 0x3A2A48, 0x4A3858, A(), T(TimedTarget::BagPrompt)));
        scene.elements.push_back(TextElement(W - 220, H - 108, "在线礼包已送达", 0xE8E8E8));
        scene.elements.push_back(TextElement(W - 220, H - 88, "前往开启", 0xF8D048, Bold));
    }
    if (bag.bagOpen) {
        scene.elements.push_back(BoxElement({W / 2 - 440, 90, 300, 260}, 0x282018, 0x342A20, A(), T(TimedTarget::WindowBody)));
        scene.elements.push_back(TextElement(W / 2 - 420, 100, "背包", 0xF0D890, Bold));
        for (int slot = 0; slot < 4; ++slot)
            scene.elements.push_back(BoxElement({W / 2 - 420 + 60 * slot, 140, 50, 30}, 0x484038, 0x3C342C));
        scene.elements.push_back(PictureElement(W / 2 - 402, 152, BagItemPicture, A(), T(TimedTarget::BagItem)));
    }
    if (bag.useOpen) {
        const Element all = UseAllCaption(s);
        const Point p = TextCentre(all);
        scene.elements.push_back(BoxElement({p.x - 30, p.y - 50, 430, 90}, 0x203040, 0x2A3C50, A(), T(TimedTarget::WindowBody)));
        scene.elements.push_back(TextElement(p.x - 20, p.y - 42, "批量使用", 0xF0E0A0, Bold));
        scene.elements.push_back(all);
        AddButton(scene, {p.x + 350, p.y - 25}, "使用", TimedTarget::UseAll);
    }
}

void AddMapEventLabel(Scene& scene, const GameState& s) {
    const Point t = WorldMapTitleCentre(s);
    const MapEventPlace& event = MapEventPlaces[s.timed.mapEvent.current];
    const WorldPlace& place = WorldPlaces[event.place];
    scene.elements.push_back(TextElement(t.x + place.offset.x + 12, t.y + place.offset.y - 6,
                                         std::string(event.name) + "进行中", 0xF8A040));
}

}  // namespace

void AdvanceTimedEvents(GameState& s, int64_t now) {
    TimedEvents& e = s.timed;
    if (!e.calendar.empty() || e.mapEvents || e.mapEvent.current >= 0) {
        const platform::LocalTime t = platform::LocalNow();
        AdvanceCalendar(s, now, t);
        AdvanceMapEvent(s, now, t);
    }
    AdvanceBoss(s, now);
}

void AddTimedEvents(Scene& scene, const GameState& s) {
    const TimedEvents& e = s.timed;
    if (s.worldMap.open && e.mapEvent.current >= 0) AddMapEventLabel(scene, s);
    if (e.boss.inside) AddBossInstance(scene, s);
    AddBag(scene, s);
    if (e.chest.open) AddChestWindow(scene, s);
    if (!e.boss.inside && !e.notices.empty()) AddNotice(scene, s, e.notices.front().text, &e.notices.front());
}

void TimedEventAction(GameState& s, int target, int64_t now) {
    TimedEvents& e = s.timed;
    WorldBoss& b = e.boss;
    switch (TimedTarget(target)) {
        case TimedTarget::NoticeBody:
        case TimedTarget::WindowBody: break;
        case TimedTarget::NoticeLeft:
        case TimedTarget::NoticeRight: {
            if (e.notices.empty()) break;
            const Notice notice = e.notices.front();
            e.notices.erase(e.notices.begin());
            const bool join = notice.boss && TimedTarget(target) == TimedTarget::NoticeLeft;
            Record(s, now, join ? "notice: join" : "notice closed");
            if (join) EnterInstance(s, now);
            break;
        }
        case TimedTarget::Ground:
            if (!b.inside || !Alive(b)) break;
            if (now < b.speedUntil) {
                b.distance += BossFleeFastStep;
                ++b.fastFlees;
            } else {
                b.distance += BossFleeStep;
            }
            ++b.flees;
            s.autoFight = false;  // walking ends the automatic fight
            break;
        case TimedTarget::MinimapBoss:
            if (!b.inside || !Alive(b)) break;
            b.distance = std::max(BossCloseDistance, b.distance - BossApproachStep);
            s.autoFight = false;
            break;
        case TimedTarget::ChestOpen:
            if (!e.chest.open || e.chest.confirming || e.chest.chestOpened) break;
            e.chest.chestOpened = true;
            s.silver += ChestWindowSilver;
            ++e.chestsOpened;
            Record(s, now, "chest opened");
            break;
        case TimedTarget::ChestClose:
            if (!e.chest.open || e.chest.confirming) break;
            e.chest.confirming = true;
            Record(s, now, "chest close asked");
            break;
        case TimedTarget::ChestConfirm:
            if (!e.chest.confirming) break;
            e.chest = ChestWindow{};
            ++e.chestsClosed;
            Record(s, now, "chest window closed");
            break;
        case TimedTarget::ChestCancel: e.chest.confirming = false; break;
        case TimedTarget::BagPrompt:
            e.bag.prompt = false;
            e.bag.bagOpen = true;
            Record(s, now, "bag opened");
            break;
        case TimedTarget::BagItem:
            if (!e.bag.bagOpen) break;
            e.bag.useOpen = true;
            Record(s, now, "bag item");
            break;
        case TimedTarget::UseAll:
            if (!e.bag.useOpen) break;
            e.bag = BagGift{};
            s.silver += BagGiftSilver;
            ++e.bagGiftsUsed;
            Record(s, now, "bag gift used");
            break;
    }
}

bool TimedEventKeyPress(GameState& s, uint32_t code, int64_t now) {
    TimedEvents& e = s.timed;
    if (code == SpeedSkillKey && e.boss.inside && Alive(e.boss)) {
        e.boss.speedUntil = now + SpeedSkillMs;
        Record(s, now, "speed skill");
        return true;
    }
    if (code == 0x58 && e.mapEvent.current >= 0 && !e.mapEvent.joined && AtEventPlace(s, e.mapEvent.current)) {
        e.mapEvent.joined = true;
        e.mapEvent.pointFrom = now;
        Record(s, now, std::string("joined ") + MapEventPlaces[e.mapEvent.current].name);
        return true;
    }
    return false;
}

Point NoticeTitleCentre(const GameState& s) { return TextCentre(NoticeTitle(s)); }

Point ChestHelpCentre(const GameState& s) {
    Element help;
    return ChestHelpCentreOf(s, help);
}

void AddCalendarEntry(GameState& s, const CalendarEntry& entry) { s.timed.calendar.push_back(entry); }

void StandardCalendar(GameState& s) {
    TimedEvents& e = s.timed;
    e.calendar.clear();
    e.calendar.push_back({9, 0, CalendarKind::Notice, "答题活动即将开始，请做好准备"});
    e.calendar.push_back({10, 0, CalendarKind::Chest});
    e.calendar.push_back({14, 0, CalendarKind::Notice, OtherNoticeText});
    e.calendar.push_back({16, 0, CalendarKind::WorldBoss, "", 20, 0});
    e.calendar.push_back({20, 0, CalendarKind::Chest});
    e.calendar.push_back({22, 30, CalendarKind::WorldBoss, "", 20, 1});
    for (int hour = 8; hour < 24; hour += 2) e.calendar.push_back({hour, 30, CalendarKind::BagGift});
    e.mapEvents = true;
}

void ShowNotice(GameState& s, const std::string& text) { s.timed.notices.push_back({text, false}); }

void AnnounceWorldBoss(GameState& s, int64_t now, const CalendarEntry& boss) {
    s.timed.boss.on = false;
    Fire(s, boss, now);
}

void OpenChestWindow(GameState& s) {
    s.timed.chest = ChestWindow{};
    s.timed.chest.open = true;
}

void OfferBagGift(GameState& s) { s.timed.bag.prompt = true; }

void InWorldBossInstance(GameState& s, int64_t now, const CalendarEntry& boss, int distance) {
    s.timed.boss.on = false;
    StartWorldBoss(s, boss, now);
    EnterInstance(s, now);
    s.timed.boss.distance = distance;
}

}  // namespace sim
