/*
 * Scenario helpers that write a wanted situation straight into the game state: the daily panel,
 * tracked quests, a quest-giver dialog, offers, a quiz, a cut scene or death.
 */
#include "sim/scenarios.h"

#include <algorithm>

#include "sim/quests.h"

namespace sim {
namespace {

const PanelEntry DailyList[] = {
    {"每日珍品", "珍", 0, 20}, {"每日屠魔", "屠", 0, 20}, {"每日进修", "修", 0, 10}, {"每日循环", "日", 0, 20},
    {"每周循环", "周", 0, 100}, {"每日悬赏", "悬", 0, 20}, {"每日公会", "公", 0, 10},
    {"每日护送", "护", 0, 3},
};

}  // namespace

void StandardPanel(GameState& s) {
    // Replaces the whole daily list and the whole dungeon list.
    s.dailies.assign(std::begin(DailyList), std::end(DailyList));
    s.dungeons = StandardDungeonList();
}

void MorningOfTheDay(GameState& s) {
    StandardPanel(s);
    DailyLoopAccepted(s, 3, 20, 2);
    TrackQuest(s, "主", "主线任务", 1, 1);
    SetDailyDone(s, "珍", 20);
}

void SetDailyDone(GameState& s, const std::string& tag, int done) {
    // The standard panel is filled in first if the list is empty; a tag not on it changes nothing.
    if (s.dailies.empty()) StandardPanel(s);
    if (PanelEntry* entry = PanelEntryForTag(s, tag)) entry->done = done;
}

int TrackQuest(GameState& s, const std::string& tag, const std::string& name, int ring, int limit, QuestStage stage) {
    TrackedQuest q = NewQuest(s, tag, name, ring, limit);
    if (stage == QuestStage::Step) SetStep(q);
    if (stage == QuestStage::HandIn) SetReturnToGiver(q);
    // Set last so the requested stage wins over the one NewQuest left.
    q.stage = stage;
    s.tracker.push_back(q);
    return q.id;
}

int DailyLoopAccepted(GameState& s, int ring, int limit, int upgradeItems) {
    if (s.dailies.empty()) StandardPanel(s);
    if (PanelEntry* entry = PanelEntryForTag(s, "日")) {
        // Accepting ring 3 means two rings are done.
        entry->done = ring - 1;
        entry->limit = limit;
    }
    s.upgradeItems = upgradeItems;
    return TrackQuest(s, "日", "每日循环", ring, limit, QuestStage::Step);
}

void AtQuestGiver(GameState& s, int questId) {
    TrackedQuest* q = QuestById(s, questId);
    if (!q) return;
    // A quest in its step is turned to hand-in so the dialog names the giver.
    if (q->stage == QuestStage::Step) SetReturnToGiver(*q);
    s.position = q->giver;
    s.travelling = false;
    s.dialog = NpcDialog{};
    s.dialog.open = true;
    s.dialog.quest = q->id;
    s.dialog.npc = q->target;
    // Ranges from 30 to 69; ring 3 gives 30 + 21 = 51.
    s.dialog.richness = 30 + (q->ring * 7) % 40;
}

void ShowOffers(GameState& s, const std::vector<Offer>& offers, const std::vector<OfferSlot>& slots) {
    s.offers.open = true;
    s.offers.offers = offers;
    s.offers.slots = slots;
}

void OpenQuiz(GameState& s, const std::vector<QuizQuestion>& questions) {
    s.quiz = Quiz{};
    s.quiz.open = true;
    s.quiz.questions = questions;
}

std::vector<QuizQuestion> QuizQuestionsFromBank(std::span<const std::string> questions,
                                                std::span<const std::string> answers, int first, int count,
                                                const std::function<int(int slot)>& answerAt) {
    std::vector<QuizQuestion> out;
    const int slots = int(std::min(questions.size(), answers.size()));
    // The banks hold one question per block of ten slots: slot k holds the question and its right
    // answer, and k + 1 to k + 3 hold the wrong ones; an empty question skips its block.
    for (int k = first; k + 3 < slots && int(out.size()) < count; k += 10) {
        if (questions[size_t(k)].empty()) continue;
        QuizQuestion q;
        q.question = questions[size_t(k)];
        for (int other = 1; other <= 3; ++other) q.choices.push_back(answers[size_t(k + other)]);
        q.answer = answerAt(k);
        // answerAt gives the right answer's position among four and must be 0 to 3: 2 yields
        // wrong, wrong, right, wrong.
        q.choices.insert(q.choices.begin() + q.answer, answers[size_t(k)]);
        out.push_back(q);
    }
    return out;
}

void PlayCutScene(GameState& s, int64_t nowMs, int ms) { s.cutSceneEnd = nowMs + ms; }

// Also ends any travel and any fight, with -1 marking none.
void KillCharacter(GameState& s) {
    s.dead = true;
    s.travelling = false;
    s.travelQuest = -1;
    s.fightEnd = -1;
    s.fightQuest = -1;
}

}  // namespace sim
