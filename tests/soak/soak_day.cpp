#include "soak/soak_day.h"

#include <algorithm>

#include "run/task_dispatcher.h"
#include "sim/dungeons.h"
#include "sim/escort.h"
#include "sim/pet_paradise.h"
#include "sim/story.h"
#include "sim/trade.h"

namespace soak {
namespace {

bool Overlap(const Stretch& a, const Stretch& b) { return a.from < b.to && b.from < a.to; }

int Minutes(const Stretch& s) { return std::max(0, s.to - s.from); }

int MinutesAway(const DayRecord& day) {
    int away = 0;
    for (const Stretch& s : day.away)
        away += Minutes({std::max(s.from, day.span.from), std::min(s.to, day.span.to)});
    return away;
}

// The dungeons the dispatcher plays (the soak ticks every row) that the character's level opens.
int DungeonRunsLeft(const sim::GameState& s, int level) {
    int left = 0;
    for (const sim::PanelEntry& e : s.dungeons) {
        const int k = sim::DungeonIndex(e.name);
        const bool played = std::any_of(DungeonTable.begin(), DungeonTable.end(),
                                        [&](const DungeonRow& row) { return e.name == row.name; });
        if (k >= 0 && played && level >= sim::Dungeons[k].level) left += std::max(0, e.limit - e.done);
    }
    return left;
}

// Pet paradise's hero stages the level opens and today has not cleared; page two is played only
// when more than one stage of page one was.
int PetStagesLeft(const sim::GameState& s, int level) {
    constexpr int Hero = 1;
    int pages[2] = {0, 0};
    for (int stage = 0; stage < sim::PetStageCount; ++stage)
        if (level >= sim::PetStageLevel(Hero, stage) && !s.petParadise.cleared[Hero][size_t(stage)])
            pages[stage / sim::PetStagesPerPage] += 1;
    return pages[0] + (pages[0] > 1 ? pages[1] : 0);
}

bool StoryAtItsWall(const sim::GameState& s) { return s.story.quest >= sim::StoryQuestCount - 1; }

// The level is the one the day ended at: the story, first of the day's routines, raises it
// before the dungeons and pet paradise come round.
void AddLimits(const DayRecord& day, std::vector<Owed>& out) {
    const sim::GameState& s = day.start;
    const int level = day.end.level;
    for (const sim::PanelEntry& e : s.dailies) {
        const int left = std::max(0, e.limit - e.done);
        if (e.name == sim::EscortEntryName) {
            out.push_back({e.name, left, day.done.escorts});
            continue;
        }
        const auto made = day.done.rings.find(e.name);
        out.push_back({e.name, left, made == day.done.rings.end() ? 0 : made->second});
    }
    out.push_back({"跑商", std::max(0, sim::TradeDailyLimit - s.trade.doneToday), day.done.tradeRuns});
    out.push_back({"日常副本", DungeonRunsLeft(s, level), day.done.dungeons});
    out.push_back({"宠物天堂", PetStagesLeft(s, level), day.done.petStages});
    if (s.story.quest >= 0) out.push_back({"主线到等级墙", StoryAtItsWall(s) ? 0 : 1, StoryAtItsWall(day.end) ? 1 : 0});
}

const char* OfferName(OfferKind kind) {
    switch (kind) {
        case OfferKind::WorldBoss: return "世界boss";
        case OfferKind::MapEvent: return "地图活动";
        case OfferKind::Chest: return "宝箱界面";
        case OfferKind::BagGift: return "背包礼物";
        case OfferKind::Quiz: return "答题";
    }
    return "";
}

int DoneOf(OfferKind kind, const Figures& f) {
    switch (kind) {
        case OfferKind::WorldBoss: return f.bossesJoined;
        case OfferKind::MapEvent: return f.mapEventsJoined;
        case OfferKind::Chest: return f.chestsClosed;
        case OfferKind::BagGift: return f.bagGiftsUsed;
        case OfferKind::Quiz: return f.quizAnswers;
    }
    return 0;
}

// The watcher takes nothing else while it runs a map event (to its hour's end) or fights a world
// boss: a chest window or a bag gift offered meanwhile has its time after that.
Stretch WindowOf(const Offer& o, const DayRecord& day) {
    Stretch window = o.window;
    if (o.kind != OfferKind::Chest && o.kind != OfferKind::BagGift) return window;
    for (const Offer& busy : day.offers)
        if ((busy.kind == OfferKind::MapEvent || busy.kind == OfferKind::WorldBoss) && Overlap(busy.window, o.window))
            window.to = std::max(window.to, busy.window.to + Minutes(o.window));
    return window;
}

void AddOffers(const DayRecord& day, std::vector<Owed>& out) {
    for (OfferKind kind : {OfferKind::WorldBoss, OfferKind::MapEvent, OfferKind::Chest, OfferKind::BagGift, OfferKind::Quiz}) {
        int owed = 0;
        bool offered = false;
        for (const Offer& o : day.offers) {
            if (o.kind != kind) continue;
            offered = true;
            const Stretch window = WindowOf(o, day);
            const bool inSpan = window.from >= day.span.from && window.to <= day.span.to;
            const bool away = std::any_of(day.away.begin(), day.away.end(), [&](const Stretch& s) { return Overlap(s, window); });
            if (inSpan && !away) owed += o.count;
        }
        if (offered) out.push_back({OfferName(kind), owed, DoneOf(kind, day.done)});
    }
}

}  // namespace

std::vector<Owed> DayOwes(const DayRecord& day) {
    std::vector<Owed> out;
    const int minutesThere = Minutes(day.span) - MinutesAway(day);
    if (minutesThere >= DayPlayMinutes) AddLimits(day, out);
    AddOffers(day, out);
    if (day.shoutEverySeconds > 0)
        out.push_back({"自动喊话", std::max(0, minutesThere) * 60 / day.shoutEverySeconds / 2, day.done.shouts});
    return out;
}

}  // namespace soak
