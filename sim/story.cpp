// The story's quests: taking them, their steps, handing them in, and what the player does with
// what they hand out.
#include "sim/story.h"

#include <algorithm>

#include "sim/game.h"
#include "sim/quests.h"
#include "sim/story_parts.h"

namespace sim {
namespace {

// Silver that a Collect step puts in the bag when it is taken; OpenBag moves it into s.silver and
// completes the step.
constexpr int64_t CollectStepReward = 1000;

// The tracker's step line of the story quest.
void ShowStep(TrackedQuest& q, const std::string& kind, const std::string& target) {
    q.stepKind = kind;
    q.target = target;
}

// Used both for Talk steps at once and for any finished step: the quest then waits to be handed in
// at its giver.
void BackToGiver(GameState& s, TrackedQuest& q) {
    const StoryQuest& quest = StoryQuests[s.story.quest];
    q.stage = QuestStage::HandIn;
    ShowStep(q, "找到", quest.giver);
}

// Removes the story's previous tracker entry by its id, then puts quest index at the tracker's top
// and scrolls there. An index past the chain ends the story: after the last quest, HandIn passes
// StoryQuestCount, quest becomes -1 and StoryTracked returns null from then on.
void PutInTracker(GameState& s, int index, int64_t now) {
    Story& story = s.story;
    const int old = story.trackedId;
    s.tracker.erase(std::remove_if(s.tracker.begin(), s.tracker.end(), [&](const TrackedQuest& t) { return t.id == old; }),
                    s.tracker.end());
    story.quest = index;
    story.trackedId = -1;
    story.dialogOpen = false;
    if (index < 0 || index >= StoryQuestCount) {
        story.quest = -1;
        Record(s, now, "story finished");
        return;
    }
    const StoryQuest& quest = StoryQuests[index];
    TrackedQuest q = NewQuest(s, "主", quest.name, 1, 1);
    q.giver = quest.giverAt;
    q.place = quest.place;
    q.stage = QuestStage::ToGiver;
    ShowStep(q, "找到", quest.giver);
    story.trackedId = q.id;
    s.tracker.insert(s.tracker.begin(), q);
    s.trackerScroll = 0;
}

// Runs when the giver's dialog closes on a ToGiver quest. Equip, Use and Skill steps queue their
// target for the matching pop-up, and Collect adds silver to the bag. Kill, Gather, Dungeon and
// Escort only change the tracker line; their end comes through StepDoneIf or StoryStepDone.
void TakeStep(GameState& s, TrackedQuest& q, int64_t now) {
    Story& story = s.story;
    const StoryQuest& quest = StoryQuests[story.quest];
    Record(s, now, std::string("story accepted ") + quest.name);
    q.stage = QuestStage::Step;
    switch (quest.step) {
        case StoryStep::Talk: BackToGiver(s, q); break;
        case StoryStep::Kill: ShowStep(q, "击杀", quest.target); break;
        case StoryStep::Gather: ShowStep(q, "采集", quest.target); break;
        case StoryStep::Dungeon: ShowStep(q, "通关", quest.target); break;
        case StoryStep::Equip:
            story.gearWaiting.push_back(quest.target);
            ShowStep(q, "穿戴", quest.target);
            break;
        case StoryStep::Use:
            story.itemsWaiting.push_back(quest.target);
            ShowStep(q, "服用", quest.target);
            break;
        case StoryStep::Skill:
            story.skillsWaiting.push_back(quest.target);
            ShowStep(q, "领悟", quest.target);
            break;
        case StoryStep::Collect:
            story.rewardWaiting += CollectStepReward;
            ShowStep(q, "领取", quest.target);
            break;
        case StoryStep::Escort: ShowStep(q, "护送", quest.target); break;
    }
}

void HandIn(GameState& s, int64_t now) {
    Story& story = s.story;
    const int index = story.quest;
    const StoryQuest& quest = StoryQuests[index];
    Record(s, now, std::string("story handed in ") + quest.name);
    // Hand-ins only ever raise the level: at level 20, handing in a quest with levelAfter 19
    // leaves 20.
    s.level = std::max(s.level, quest.levelAfter);
    if (*quest.gear) story.gearWaiting.push_back(quest.gear);
    if (*quest.item) story.itemsWaiting.push_back(quest.item);
    // The skill is named after the quest's own index, so quest 2 hands out "秘技2".
    if (quest.skill) story.skillsWaiting.push_back(std::string("秘技") + std::to_string(index));
    story.fruits += quest.fruits;
    story.rewardWaiting += quest.reward;
    if (quest.cutScene) {
        story.cutSceneEnd = now + story.knobs.cutSceneMs;
        Record(s, now, "story cut-scene");
    }
    PutInTracker(s, index + 1, now);
}

int DialogPages(const TrackedQuest& q) { return q.stage == QuestStage::ToGiver ? 2 : 1; }

void TurnDialogPage(GameState& s, int64_t now) {
    Story& story = s.story;
    TrackedQuest* q = StoryTracked(s);
    if (!story.dialogOpen || !q) return;
    // Example: a ToGiver dialog needs two clicks, page 0 to 1 and then 2, which closes it and
    // takes the step; a HandIn dialog closes on the first click.
    if (++story.dialogPage < DialogPages(*q)) return;
    story.dialogOpen = false;
    story.dialogPage = 0;
    if (q->stage == QuestStage::ToGiver) TakeStep(s, *q, now);
    else if (q->stage == QuestStage::HandIn) HandIn(s, now);
}

void Equip(GameState& s, int64_t now) {
    Story& story = s.story;
    if (story.gearWaiting.empty()) return;
    // Gear is put on oldest first, and the step completes only when the worn piece is its target.
    // If 布衣 from the first hand-in is still waiting when 铁剑 is queued, the first click puts on 布衣
    // and only the second finishes the step.
    const std::string gear = story.gearWaiting.front();
    story.gearWaiting.erase(story.gearWaiting.begin());
    story.equipped.push_back(gear);
    Record(s, now, "equipped " + gear);
    StepDoneIf(s, StoryStep::Equip, gear, now);
}

void Use(GameState& s, int64_t now) {
    Story& story = s.story;
    if (story.itemsWaiting.empty()) return;
    const std::string item = story.itemsWaiting.front();
    story.itemsWaiting.erase(story.itemsWaiting.begin());
    story.used.push_back(item);
    Record(s, now, "used " + item);
    StepDoneIf(s, StoryStep::Use, item, now);
}

// The skill window's button does what its caption says: upgrade while points are left, else learn.
void ConfirmSkill(GameState& s, int64_t now) {
    Story& story = s.story;
    if (!story.skillWindowOpen) return;
    // Points from eaten fruits are spent before any waiting skill is learned, so the button learns
    // only once the points are gone.
    if (story.skillPoints > 0) {
        --story.skillPoints;
        ++story.upgrades;
        Record(s, now, "skill upgraded");
        return;
    }
    if (story.skillsWaiting.empty()) return;
    const std::string skill = story.skillsWaiting.front();
    story.skillsWaiting.erase(story.skillsWaiting.begin());
    story.skills.push_back(skill);
    Record(s, now, "learned " + skill);
    StepDoneIf(s, StoryStep::Skill, skill, now);
}

void OpenBag(GameState& s, int64_t now) {
    Story& story = s.story;
    story.bagOpen = true;
    // The bag opens even with nothing waiting. Any positive amount counts as one collection, and
    // the empty target matches whichever Collect step is current.
    if (story.rewardWaiting <= 0) return;
    s.silver += story.rewardWaiting;
    story.rewardWaiting = 0;
    ++story.collected;
    Record(s, now, "rewards collected");
    StepDoneIf(s, StoryStep::Collect, "", now);
}

}  // namespace

TrackedQuest* StoryTracked(GameState& s) { return s.story.quest < 0 ? nullptr : QuestById(s, s.story.trackedId); }

const TrackedQuest* StoryTracked(const GameState& s) {
    // The const overload searches the tracker itself; both give null while story.quest is -1.
    if (s.story.quest < 0) return nullptr;
    for (const TrackedQuest& q : s.tracker)
        if (q.id == s.story.trackedId) return &q;
    return nullptr;
}

void StepDoneIf(GameState& s, StoryStep step, const std::string& target, int64_t now) {
    const TrackedQuest* q = StoryTracked(s);
    // Only a quest in its Step stage can complete, and an empty target matches any target of the
    // right step kind.
    if (!q || q->stage != QuestStage::Step) return;
    const StoryQuest& quest = StoryQuests[s.story.quest];
    if (quest.step == step && (target.empty() || target == quest.target)) StoryStepDone(s, now);
}

void StoryStepDone(GameState& s, int64_t now) {
    TrackedQuest* q = StoryTracked(s);
    // Unlike StepDoneIf, no step kind or target is checked, so whatever step is current ends.
    if (!q || q->stage != QuestStage::Step) return;
    Record(s, now, std::string("story step done ") + StoryQuests[s.story.quest].name);
    BackToGiver(s, *q);
}

bool StoryArrival(GameState& s, TrackedQuest& q, int64_t now) {
    Story& story = s.story;
    // Returns false for any quest that is not the story's tracked one, including every quest after
    // the story ends.
    if (story.quest < 0 || q.id != story.trackedId) return false;
    if (q.stage != QuestStage::Step) {
        // Arriving again while the dialog is already open keeps its page.
        if (!story.dialogOpen) {
            story.dialogOpen = true;
            story.dialogPage = 0;
            Record(s, now, std::string("story dialog ") + StoryQuests[story.quest].giver);
        }
        return true;
    }
    const StoryQuest& quest = StoryQuests[story.quest];
    if (quest.step == StoryStep::Kill || quest.step == StoryStep::Gather) {
        // The world's own fight: a second click on the route does not restart it.
        s.fightEnd = now + AtSpeed(s, FightMs);
        s.fightQuest = q.id;
    } else if (quest.step == StoryStep::Escort) {
        OfferStoryEscort(s, now);
    }
    return true;
}

void StoryAction(GameState& s, int index, int64_t now) {
    Story& story = s.story;
    // While a cut-scene plays, every click is logged and dropped, whatever its button.
    if (story.cutSceneEnd >= 0) {
        Record(s, now, "click on the cut-scene");
        return;
    }
    switch (StoryButton(index)) {
        case StoryButton::DialogNext: TurnDialogPage(s, now); break;
        case StoryButton::CutScene: break;
        case StoryButton::Equip: Equip(s, now); break;
        case StoryButton::Use: Use(s, now); break;
        case StoryButton::EatFruit:
            if (story.fruits <= 0) break;
            --story.fruits;
            ++story.skillPoints;
            Record(s, now, "ate a skill fruit");
            break;
        case StoryButton::SkillArrow:
            story.skillWindowOpen = true;
            Record(s, now, "skill window");
            break;
        case StoryButton::SkillConfirm: ConfirmSkill(s, now); break;
        case StoryButton::SkillClose: story.skillWindowOpen = false; break;
        case StoryButton::BagButton: OpenBag(s, now); break;
        case StoryButton::BagClose: story.bagOpen = false; break;
        case StoryButton::PetDeploy:
            if (!story.petOut) Record(s, now, "pet out");
            story.petOut = true;
            break;
        case StoryButton::PetClose: story.petWindowOpen = false; break;
        case StoryButton::EscortDone:
            if (!story.escortDonePopUp) break;
            story.escortDonePopUp = false;
            StoryStepDone(s, now);
            break;
        default:
            // Indices PetSlot to PetSlot + 2 open the egg in that slot if one is there; anything
            // else, from Portal on, goes to the dungeon's actions.
            if (index >= int(StoryButton::PetSlot) && index < int(StoryButton::PetSlot) + 3) {
                const size_t k = size_t(index - int(StoryButton::PetSlot));
                if (!story.eggs[k]) break;
                story.eggs[k] = false;
                ++story.pets;
                Record(s, now, "egg opened " + std::to_string(k));
                break;
            }
            StoryDungeonAction(s, index, now);
            break;
    }
}

void AdvanceStory(GameState& s, int64_t now) {
    Story& story = s.story;
    if (story.cutSceneEnd >= 0 && story.cutSceneEnd <= now) {
        // The end is recorded at its own time, not at the later tick that notices it.
        Record(s, story.cutSceneEnd, "story cut-scene over");
        story.cutSceneEnd = -1;
    }
    if (TrackedQuest* q = StoryTracked(s)) {
        const StoryQuest& quest = StoryQuests[story.quest];
        const bool walled = s.level < quest.level;
        // This is refreshed on every tick, so the level wall text gives way to the giver as soon
        // as the level is reached.
        if (walled && q->stage == QuestStage::ToGiver) ShowStep(*q, LevelWallText(quest.level), "");  // no link to follow
        else if (q->stage == QuestStage::ToGiver) ShowStep(*q, "找到", quest.giver);
        // The world's fight sends a quest back to the village's giver; the story's have their own.
        if (q->stage == QuestStage::HandIn) ShowStep(*q, "找到", quest.giver);
    }
    if (story.knobs.onlineRewardEveryMs > 0) {
        if (story.nextOnlineRewardAt < 0) story.nextOnlineRewardAt = now + story.knobs.onlineRewardEveryMs;
        // Catches up on every period passed. Example: with 60000 ms and a first call at 0, the
        // next reward is set to 60000; a call at 185000 then adds 100 three times and sets the
        // next to 240000.
        for (; story.nextOnlineRewardAt <= now; story.nextOnlineRewardAt += story.knobs.onlineRewardEveryMs)
            story.rewardWaiting += 100;
    }
    AdvanceStoryEscort(s, now);
    AdvanceStoryDungeon(s, now);
}

void TogglePetWindow(GameState& s, int64_t now) {
    s.story.petWindowOpen = !s.story.petWindowOpen;
    Record(s, now, s.story.petWindowOpen ? "pet window" : "pet window closed");
}

bool CloseStoryWindow(GameState& s, int64_t now) {
    Story& story = s.story;
    // One thing closes per press, in this order: cut-scene, skill window, bag, pet window. The
    // quest dialog is not among them.
    if (story.cutSceneEnd >= 0) {
        story.cutSceneEnd = -1;
        Record(s, now, "story cut-scene skipped");
    } else if (story.skillWindowOpen) {
        story.skillWindowOpen = false;
    } else if (story.bagOpen) {
        story.bagOpen = false;
    } else if (story.petWindowOpen) {
        story.petWindowOpen = false;
    } else {
        return false;
    }
    return true;
}

std::string LevelWallText(int level) { return "等级达到" + std::to_string(level) + "级"; }

void FreshCharacter(GameState& s) {
    s.level = 1;
    // Story{} resets the knobs too, unlike StoryAt, which keeps them.
    s.story = Story{};
    PutInTracker(s, 0, 0);
}

void StoryAt(GameState& s, int index, int level) {
    const StoryKnobs knobs = s.story.knobs;
    s.story = Story{};
    s.story.knobs = knobs;
    // The clamp keeps the level lookup inside the table even for an index past the chain, which
    // PutInTracker then treats as the story's end. Example: index 20 sets level 38 and leaves no
    // quest.
    s.level = level > 0 ? level : StoryQuests[std::clamp(index, 0, StoryQuestCount - 1)].level;
    PutInTracker(s, index, 0);
    // The tick at time 0 sets the tracker line, showing the level wall when the given level is
    // below the quest's.
    AdvanceStory(s, 0);
}

void StoryQuestTaken(GameState& s, int index) {
    StoryAt(s, index);
    TrackedQuest* q = StoryTracked(s);
    if (!q) return;
    TakeStep(s, *q, 0);
    // TakeStep sends a Talk quest straight to HandIn, so only other steps move the character to
    // the step's place.
    if (q->stage == QuestStage::Step) s.position = q->place;
}

}  // namespace sim
