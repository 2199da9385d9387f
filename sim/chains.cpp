/*
 * Adds the quest-chain rules to the simulated world. It spots a repeated route click while the
 * character already walks to, fights at or talks at the same quest's spot, draws and handles the
 * guild chain's accept button, and builds and resolves the bounty board's five offers. Handing in
 * a guild or bounty ring sends the quest back to its giver, and the bounty board then swaps any
 * open NPC dialog for its offers at once. Accepting at the guild or choosing an offer closes the
 * dialog and moves the quest to its step through SetStep.
 */
#include "sim/chains.h"

#include "sim/game.h"
#include "sim/quests.h"

namespace sim {
namespace {

constexpr int BountyOffers = 5;
// One name per offer index; the same index also picks the offer's silver in BountySilver.
const char* const BountyNames[BountyOffers] = {"缉拿逃犯", "护送商队", "剿灭山贼", "寻回失物", "探查敌情"};

// The open dialog's quest as found by QuestById, or null when no dialog is open.
TrackedQuest* DialogQuest(GameState& s) { return s.dialog.open ? QuestById(s, s.dialog.quest) : nullptr; }

void BackToGiver(TrackedQuest& q) {
    SetReturnToGiver(q);
    q.stage = QuestStage::ToGiver;
}

void ShowBountyOffers(GameState& s, const TrackedQuest& q, int64_t now) {
    // The NPC dialog is reset before the offers open, so the offers replace it.
    s.dialog = NpcDialog{};
    s.offers = OfferDialog{};
    s.offers.open = true;
    s.offers.quest = q.id;
    for (int j = 0; j < BountyOffers; ++j) s.offers.offers.push_back({BountyNames[j], q.tag, BountySilver(q.ring, j)});
    Record(s, now, "bounty offers ring " + std::to_string(q.ring));
}

}  // namespace

// A teleport always counts as a fresh start. Walking matches only the same quest heading to the
// same point. Fighting and talking also require the character to stand at `to` already.
bool AlreadyUnderWay(const GameState& s, const TrackedQuest& q, Point to, bool teleport) {
    if (teleport) return false;
    const bool walking = s.travelling && s.travelQuest == q.id && s.travelTo == to;
    const bool fighting = s.fightEnd >= 0 && s.fightQuest == q.id && s.position == to;
    const bool talking = !s.travelling && s.dialog.open && s.dialog.quest == q.id && s.position == to;
    return walking || fighting || talking;
}

bool ArrivedWhereQuestIs(const TrackedQuest& q, Point position) {
    // During the step stage the quest happens at its place; in every other stage it happens at its
    // giver.
    return position == (q.stage == QuestStage::Step ? q.place : q.giver);
}

bool StartNextRing(GameState& s, TrackedQuest& q, int64_t now) {
    if (q.tag == "公") {
        BackToGiver(q);
        return true;
    }
    if (q.tag == "悬") {
        BackToGiver(q);
        ShowBountyOffers(s, q, now);
        return true;
    }
    return false;
}

bool DialogShowsTask(const TrackedQuest& q) {
    if (q.tag == "悬") return false;  // the board's orange button leads to its offers instead
    return !(q.tag == "公" && q.stage == QuestStage::ToGiver);
}

void AddChainDialogPieces(Scene& scene, const GameState& s, const TrackedQuest& q, Point t) {
    if (q.tag != "公" || q.stage != QuestStage::ToGiver) return;
    // The accept button sits 20 px above the centre of the "接受次数" line.
    Element count = TextElement(t.x - 40, t.y - 100, "接受次数", 0xE0D0A0);
    const Point a = TextCentre(count);
    scene.elements.push_back(count);
    // With no daily entry of the quest's tag, the line shows 0 done and the quest's own limit; if
    // several entries match, the last one wins.
    int done = 0, limit = q.limit;
    for (const PanelEntry& e : s.dailies)
        if (e.tag == q.tag) done = e.done, limit = e.limit;
    scene.elements.push_back(TextElement(a.x + 28, t.y - 100, std::to_string(done) + "/" + std::to_string(limit), 0xF8D040));
    scene.elements.push_back(BoxElement({a.x - 25, a.y - 30, 50, 20}, 0x3C8040, 0x2C6030, int(Action::GuildAccept)));
    scene.elements.push_back(TextElement(a.x - 12, a.y - 26, "接受", 0xF8F8F8, {}, int(Action::GuildAccept)));
}

void GuildAccept(GameState& s, int64_t now) {
    TrackedQuest* q = DialogQuest(s);
    if (!q || q->tag != "公" || q->stage != QuestStage::ToGiver) return;
    s.dialog = NpcDialog{};
    Record(s, now, "accepted " + q->name + " ring " + std::to_string(q->ring));
    SetStep(*q);
}

bool IsBountyDialog(const GameState& s, QuestStage stage) {
    if (!s.dialog.open) return false;
    for (const TrackedQuest& q : s.tracker)
        if (q.id == s.dialog.quest) return q.tag == "悬" && q.stage == stage;
    return false;
}

void OpenBountyOffers(GameState& s, int64_t now) {
    if (TrackedQuest* q = DialogQuest(s)) ShowBountyOffers(s, *q, now);
}

bool ChooseBountyOffer(GameState& s, int index, int64_t now) {
    // A negative quest id on the offers dialog means no bounty quest is waiting for a choice.
    if (s.offers.quest < 0) return false;
    // The offer is copied out before s.offers is reset, because that reset also clears the vector
    // it came from.
    const Offer offer = s.offers.offers[size_t(index)];
    TrackedQuest* q = QuestById(s, s.offers.quest);
    s.offers = OfferDialog{};
    // If the quest is no longer tracked, the click still counts as handled and the offers stay
    // closed.
    if (!q) return true;
    Record(s, now, "chose " + offer.name + " silver " + std::to_string(offer.silver));
    SetStep(*q);
    return true;
}

// Example: ring 1, offer 0 gives 37 % 17 = 3, so 35000; offer 1 gives 90 % 17 = 5, so 45000. The
// result ranges from 20000 to 100000.
int64_t BountySilver(int ring, int offer) {
    // Repeats now and then, so that equal offers occur in a day's run.
    return 20000 + int64_t((ring * 37 + offer * 53) % 17) * 5000;
}

}  // namespace sim
