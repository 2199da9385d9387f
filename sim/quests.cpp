/*
 * Looks up quest kinds by tag in a fixed table, and builds and advances tracked quests from them;
 * the tracker and the daily panel are searched by id and by tag.
 */
#include "sim/quests.h"

namespace sim {
namespace {

const QuestKind Kinds[] = {
    {"主", "村长", {300, 120}, "野狼", "草药", {340, 180}},
    {"日", "循环使者", {180, 95}, "山贼头目", "灵芝草", {420, 260}},
    {"周", "周环使者", {220, 60}, "沙漠蝎王", "沙晶石", {610, 330}},
    {"屠", "屠魔将军", {150, 140}, "千年树妖", "妖丹", {520, 410}},
    {"珍", "珍宝商人", {260, 90}, "盗宝贼", "古玉", {380, 300}},
    {"公", "公会管事", {200, 200}, "叛徒", "矿石", {450, 220}},
    {"修", "进修导师", {240, 150}, "木桩", "典籍", {300, 240}},
    {"悬", "悬赏官", {170, 110}, "通缉犯", "赃物", {560, 380}},
};

}  // namespace

const QuestKind& QuestKindOf(const std::string& tag) {
    for (const QuestKind& kind : Kinds)
        if (tag == kind.tag) return kind;
    // Unknown tags fall back to the first entry, 主.
    return Kinds[0];
}

TrackedQuest NewQuest(GameState& state, const std::string& tag, const std::string& name, int ring, int limit) {
    TrackedQuest q;
    q.id = state.nextQuestId++;
    q.tag = tag;
    q.name = name;
    q.ring = ring;
    q.limit = limit;
    q.giver = QuestKindOf(tag).giverAt;
    q.place = QuestKindOf(tag).stepAt;
    // Sets the giver as the target; the stage it sets is then overwritten with ToGiver.
    SetReturnToGiver(q);
    q.stage = QuestStage::ToGiver;
    return q;
}

void SetStep(TrackedQuest& q) {
    const QuestKind& kind = QuestKindOf(q.tag);
    // Ring 3 of 日 kills 山贼头目, and ring 4 gathers 灵芝草.
    const bool kill = q.ring % 2 == 1;
    q.stage = QuestStage::Step;
    q.stepKind = kill ? "击杀" : "采集";
    q.target = kill ? kind.killTarget : kind.gatherTarget;
}

void SetReturnToGiver(TrackedQuest& q) {
    q.stage = QuestStage::HandIn;
    q.stepKind = "找到";
    q.target = QuestKindOf(q.tag).giver;
}

// The pointer points into the tracker vector and goes stale when that vector grows.
TrackedQuest* QuestById(GameState& state, int id) {
    for (TrackedQuest& q : state.tracker)
        if (q.id == id) return &q;
    return nullptr;
}

PanelEntry* PanelEntryForTag(GameState& state, const std::string& tag) {
    for (PanelEntry& e : state.dailies)
        if (e.tag == tag) return &e;
    return nullptr;
}

}  // namespace sim
