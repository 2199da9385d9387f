/*
 * Runs the daily escort as a phase machine kept in s.escort. EscortGo starts the walk to the
 * giver, EscortAction handles the window's buttons, and AdvanceEscort fires whatever dueAt holds
 * once the clock reaches it. AddEscort draws whichever window the current phase calls for. A dueAt
 * of -1 means nothing is pending. Finish ends a route by crediting the panel entry and the silver,
 * then resets the phase so a new escort can begin.
 */
#include "sim/escort.h"

#include <algorithm>
#include <iterator>

#include "sim/game.h"
#include "sim/interface.h"
#include "sim/scene.h"

namespace sim {
namespace {

constexpr TextStyle Normal{};
constexpr TextStyle Bold14{-14, true, false};
// Counts the legs of EscortRoute, so the "last leg" checks below follow the table. With two legs,
// StageCount - 1 is 1.
constexpr int StageCount = int(std::size(EscortRoute));

// The clamp keeps a grade outside 0..MythicGrade from indexing past the table.
const char* GradeName(int grade) { return EscortGrades[std::clamp(grade, 0, MythicGrade)].name; }

// Looks the entry up by name on every call. A state without the entry gives nullptr, and Finish
// then pays out without counting the day.
PanelEntry* EscortEntry(GameState& s) {
    for (PanelEntry& e : s.dailies)
        if (e.name == EscortEntryName) return &e;
    return nullptr;
}

// Rolls queued by a scenario are used first to last, each clamped. Without them the grade cycles
// below the mythic one, so 2 goes to 3 and 3 goes to 0. A grade already at MythicGrade (4) goes to
// (4 + 1) % 4 = 1.
void Roll(Escort& e) {
    if (!e.rolls.empty()) {
        e.grade = std::clamp(e.rolls.front(), 0, MythicGrade);
        e.rolls.erase(e.rolls.begin());
    } else {
        e.grade = (e.grade + 1) % MythicGrade;  // without luck the mythic grade never comes
    }
    ++e.refreshes;
}

// A refresh with no items left, or with a negative count, does not roll. It only raises the gold
// prompt, and GoldConfirm does the paid roll.
void Refresh(GameState& s, int64_t now) {
    Escort& e = s.escort;
    if (e.refreshItems <= 0) {
        e.goldPrompt = true;
        Record(s, now, "escort gold prompt");
        return;
    }
    --e.refreshItems;
    Roll(e);
    Record(s, now, std::string("escort refresh: ") + GradeName(e.grade));
}

// Caps done at limit, so a repeat Finish cannot push the count past it. The grade is left as it
// was.
void Finish(GameState& s, int64_t at) {
    Escort& e = s.escort;
    PanelEntry* entry = EscortEntry(s);
    if (entry) entry->done = std::min(entry->limit, entry->done + 1);
    s.silver += EscortGrades[std::clamp(e.grade, 0, MythicGrade)].silver;
    Record(s, at, std::string("escort finished: ") + GradeName(e.grade));
    // The phase must be None before the EscortGo below, or EscortGo would treat the escort as
    // still under way and only record it.
    e.phase = EscortPhase::None;
    e.dueAt = -1;
    e.stage = 0;
    // This restart runs only while the day's count is still below the limit. It goes at the
    // finishing time `at`, so the walk to the giver is timed from the route's end and not from the
    // caller's clock.
    if (e.nextAfterRoute && entry && entry->done < entry->limit) EscortGo(s, at);
    e.nextAfterRoute = false;
}

// The giver's window: the grade, the items, the refresh button at q + (106, -80) and the bold
// 14 px "开始护送" at q; the gold prompt hangs above the refresh button, right of q.
void AddGiverWindow(Scene& scene, const GameState& s) {
    const int W = s.width, H = s.height;
    const Escort& e = s.escort;
    // The start text is built first so its measured centre q and bounds sb can anchor every other
    // piece of the window.
    Element start = TextElement(W / 2 + 10, H / 2 + 190, "开始护送", 0xFFF0C0, Bold14, int(Action::Escort),
                                int(EscortButton::Start));
    const Point q = TextCentre(start);
    const Rect sb = ElementBounds(start);
    scene.elements.push_back(BoxElement({q.x - 250, q.y - 220, 420, 250}, 0x2C2418, 0x40341F));
    scene.elements.push_back(TextElement(q.x - 230, q.y - 205, "护送使者", 0xF0C878));
    scene.elements.push_back(TextElement(q.x - 230, q.y - 180, "护送商队平安抵达，可得银币奖励。", 0xE8E0D0));
    Element label = TextElement(q.x - 180, q.y - 60, "品质：", 0xE0D0A0);
    // The grade name starts 4 px right of wherever the label ends, whatever the label's width.
    const int gradeX = TextRight(label) + 4;
    scene.elements.push_back(label);
    const EscortGrade& grade = EscortGrades[std::clamp(e.grade, 0, MythicGrade)];
    scene.elements.push_back(TextElement(gradeX, q.y - 60, grade.name, grade.colour));
    scene.elements.push_back(TextElement(q.x - 180, q.y - 35, "护送令：" + std::to_string(e.refreshItems), 0xE0E0E0));
    const int refresh = int(EscortButton::Refresh);
    // The box spans q.x + 76 to q.x + 136 and q.y - 92 to q.y - 68, so its centre is q + (106,
    // -80). That is the refresh point the comment above gives.
    scene.elements.push_back(BoxElement({q.x + 76, q.y - 92, 60, 24}, 0x3060C0, 0x2048A0, int(Action::Escort), refresh));
    scene.elements.push_back(TextElement(q.x + 94, q.y - 86, "刷新", 0xF8F8F8, Normal, int(Action::Escort), refresh));
    // The orange backing box pads the measured start text by 8 px on each side and 5 px above and
    // below. It carries the same action and index as the text.
    scene.elements.push_back(BoxElement({sb.x - 8, sb.y - 5, sb.w + 16, sb.h + 10}, 0xC06018, 0xA04810, int(Action::Escort),
                                        int(EscortButton::Start)));
    scene.elements.push_back(start);
    if (!e.goldPrompt) return;
    // "不再显示" in {q.x, q.y - 200, 150, 100}.
    scene.elements.push_back(BoxElement({q.x + 5, q.y - 205, 160, 100}, 0x402818, 0x553520));
    scene.elements.push_back(TextElement(q.x + 12, q.y - 198, "道具不足，是否花费", 0xE8E8E8));
    scene.elements.push_back(TextElement(q.x + 12, q.y - 182, std::to_string(EscortGoldPerRefresh) + "金币刷新？", 0xE8E8E8));
    scene.elements.push_back(BoxElement({q.x + 14, q.y - 161, 10, 10}, 0xD0D0D0));
    scene.elements.push_back(TextElement(q.x + 30, q.y - 160, "不再显示", 0xE8E8E8));
    const int confirm = int(EscortButton::GoldConfirm), cancel = int(EscortButton::GoldCancel);
    // Box and label share the action and index, so MouseUp counts a click that goes down on one
    // and comes up on the other.
    scene.elements.push_back(BoxElement({q.x + 14, q.y - 134, 44, 22}, 0x806040, 0, int(Action::Escort), confirm));
    scene.elements.push_back(TextElement(q.x + 24, q.y - 129, "确定", 0xF8F8F8, Normal, int(Action::Escort), confirm));
    scene.elements.push_back(BoxElement({q.x + 94, q.y - 134, 44, 22}, 0x806040, 0, int(Action::Escort), cancel));
    scene.elements.push_back(TextElement(q.x + 104, q.y - 129, "取消", 0xF8F8F8, Normal, int(Action::Escort), cancel));
}

// A stage done: the pop-up with "继续护送" in the centre of the screen.
void AddContinuePopUp(Scene& scene, const GameState& s) {
    const int W = s.width, H = s.height;
    scene.elements.push_back(BoxElement({W / 2 - 110, H / 2 - 60, 220, 110}, 0x2C2418, 0x40341F));
    // The clamp keeps a stage outside the route on its first or last entry.
    const EscortStage& stage = EscortRoute[std::clamp(s.escort.stage, 0, StageCount - 1)];
    scene.elements.push_back(TextElement(W / 2 - 90, H / 2 - 45, std::string("已到达：") + stage.name, 0xE8E0D0));
    const int go = int(EscortButton::Continue);
    scene.elements.push_back(BoxElement({W / 2 - 34, H / 2 + 4, 68, 24}, 0xC06018, 0xA04810, int(Action::Escort), go));
    scene.elements.push_back(TextElement(W / 2 - 24, H / 2 + 10, "继续护送", 0xF8F8F8, Normal, int(Action::Escort), go));
}

}  // namespace

void EscortGo(GameState& s, int64_t now) {
    Escort& e = s.escort;
    // Go is ignored while an escort is in any phase other than None. On the route's last leg it
    // only marks nextAfterRoute, and Finish then starts the next escort.
    if (e.phase != EscortPhase::None) {
        if (e.phase == EscortPhase::OnRoute && e.stage == StageCount - 1) e.nextAfterRoute = true;
        Record(s, now, "escort under way");
        return;
    }
    if (s.dialog.open) {  // the walk to the giver leaves the NPC the character was talking to
        s.dialog = NpcDialog{};
        Record(s, now, "dialog closed: walked away");
    }
    e.phase = EscortPhase::ToGiver;
    // The walk's time passes through AtSpeed before it becomes due. The grade and any gold prompt
    // from the last escort are reset for the new offer.
    e.dueAt = now + AtSpeed(s, EscortWalkMs);
    e.grade = 0;
    e.goldPrompt = false;
    Record(s, now, "escort: to the giver");
}

void EscortAction(GameState& s, int button, int64_t now) {
    Escort& e = s.escort;
    switch (EscortButton(button)) {
        case EscortButton::Refresh:
            if (e.phase == EscortPhase::Offered) Refresh(s, now);
            break;
        case EscortButton::GoldConfirm:
            // A paid refresh needs an open offer, a raised prompt and at least
            // EscortGoldPerRefresh gold. Otherwise the prompt stays up and nothing is spent.
            if (e.phase != EscortPhase::Offered || !e.goldPrompt || s.gold < EscortGoldPerRefresh) break;
            s.gold -= EscortGoldPerRefresh;
            e.goldPrompt = false;
            Roll(e);
            Record(s, now, std::string("escort refresh with gold: ") + GradeName(e.grade));
            break;
        case EscortButton::GoldCancel:
            // Cancel checks only the prompt, not the phase.
            if (!e.goldPrompt) break;
            e.goldPrompt = false;
            Record(s, now, "escort gold prompt cancelled");
            break;
        case EscortButton::Start:
            if (e.phase != EscortPhase::Offered) break;
            // Each missed start uses up one press. The escort stays Offered, so a later press can
            // still start it.
            if (e.missedStarts > 0) {
                --e.missedStarts;
                Record(s, now, "escort start missed");
                break;
            }
            e.phase = EscortPhase::OnRoute;
            e.stage = 0;
            e.dueAt = now + AtSpeed(s, EscortRoute[0].ms);
            e.goldPrompt = false;
            Record(s, now, std::string("escort started: ") + GradeName(e.grade));
            break;
        case EscortButton::Continue:
            if (e.phase != EscortPhase::WaitContinue) break;
            Record(s, now, "escort continued");
            // With two legs, continuing from leg 0 moves on to leg 1 and walks it. Finish runs
            // here only when the stage already stood on the last leg.
            if (++e.stage >= StageCount) {
                Finish(s, now);
                break;
            }
            e.phase = EscortPhase::OnRoute;
            e.dueAt = now + AtSpeed(s, EscortRoute[e.stage].ms);
            break;
    }
}

void AdvanceEscort(GameState& s, int64_t now) {
    Escort& e = s.escort;
    // The loop catches up on every event that fell due since the last call. A finish followed by a
    // restarted walk can open the next window in the same call if now is far enough ahead.
    while (e.dueAt >= 0 && e.dueAt <= now) {
        const int64_t at = e.dueAt;
        // dueAt is cleared before the phase is handled, so a phase that sets no new time ends the
        // loop.
        e.dueAt = -1;
        if (e.phase == EscortPhase::ToGiver) {
            e.phase = EscortPhase::Offered;
            Record(s, at, "escort window");
        } else if (e.phase == EscortPhase::OnRoute) {
            // Not clamped, so stage must be inside the route whenever the phase is OnRoute.
            const EscortStage& stage = EscortRoute[e.stage];
            Record(s, at, std::string("escort stage done: ") + stage.name);
            if (stage.waitsForContinue) {
                e.phase = EscortPhase::WaitContinue;
            } else if (e.stage + 1 < StageCount) {
                ++e.stage;
                // The next leg is timed from `at`, the moment the last one ended, so a late call
                // does not stretch the route.
                e.dueAt = at + AtSpeed(s, EscortRoute[e.stage].ms);
            } else {
                Finish(s, at);
            }
        }
    }
}

void AddEscort(Scene& scene, const GameState& s) {
    const Escort& e = s.escort;
    // The phases exclude one another, so at most one of these three pieces is drawn.
    if (e.phase == EscortPhase::OnRoute) {
        const EscortStage& stage = EscortRoute[std::clamp(e.stage, 0, StageCount - 1)];
        scene.elements.push_back(TextElement(s.width / 2 - 60, 64, std::string("护送中：") + stage.name, 0xF8E070));
    }
    if (e.phase == EscortPhase::Offered) AddGiverWindow(scene, s);
    if (e.phase == EscortPhase::WaitContinue) AddContinuePopUp(scene, s);
}

void EscortOffered(GameState& s, int grade, int refreshItems, std::vector<int> rolls) {
    Escort& e = s.escort;
    // Resets the whole Escort first, so refreshes, missedStarts and nextAfterRoute left from
    // earlier are cleared.
    e = Escort{};
    e.phase = EscortPhase::Offered;
    e.grade = std::clamp(grade, 0, MythicGrade);
    e.refreshItems = refreshItems;
    e.rolls = std::move(rolls);
}

void EscortOnRoute(GameState& s, int grade, int64_t nowMs) {
    Escort& e = s.escort;
    e = Escort{};
    e.phase = EscortPhase::OnRoute;
    e.grade = std::clamp(grade, 0, MythicGrade);
    e.dueAt = nowMs + AtSpeed(s, EscortRoute[0].ms);
}

void EscortWaitingToContinue(GameState& s, int grade) {
    Escort& e = s.escort;
    e = Escort{};
    e.phase = EscortPhase::WaitContinue;
    e.grade = std::clamp(grade, 0, MythicGrade);
    // No dueAt is set, so only Continue moves on, to stage 1.
    e.stage = 0;
}

}  // namespace sim
