// The fairy's escort of the level-37 story. The fairy's window is the daily escort giver's (grade,
// refresh items, "开始护送"); once started, the story takes the escort over: the fairy follows the
// character for a while, no "继续护送" on the way, and "护送完成" with its "确定" at the end.
#include "sim/escort.h"
#include "sim/game.h"
#include "sim/scene.h"
#include "sim/story_parts.h"

namespace sim {

void OfferStoryEscort(GameState& s, int64_t now) {
    Story& story = s.story;
    if (story.escortOffered || story.escortEnd >= 0 || story.escortDonePopUp) return;
    if (s.escort.phase != EscortPhase::None) return;  // a daily escort under way
    EscortOffered(s, 0, s.escort.refreshItems, s.escort.rolls);
    story.escortOffered = true;
    Record(s, now, "story escort offered");
}

void AdvanceStoryEscort(GameState& s, int64_t now) {
    Story& story = s.story;
    Escort& e = s.escort;
    if (story.escortOffered && e.phase != EscortPhase::Offered) {
        story.escortOffered = false;
        if (e.phase == EscortPhase::OnRoute || e.phase == EscortPhase::WaitContinue) {
            // Started: when the escort's first leg would have begun.
            const int64_t started = e.phase == EscortPhase::OnRoute && e.stage == 0 ? e.dueAt - AtSpeed(s, EscortRoute[0].ms) : now;
            Escort left;
            left.refreshItems = e.refreshItems;
            left.rolls = e.rolls;
            e = left;
            story.escortEnd = started + AtSpeed(s, story.knobs.escortMs);
            Record(s, started, "story escort started");
        }
    }
    if (story.escortEnd >= 0 && story.escortEnd <= now) {
        Record(s, story.escortEnd, "story escort arrived");
        story.escortEnd = -1;
        story.escortDonePopUp = true;
    }
}

void AddStoryEscort(Scene& scene, const GameState& s) {
    const Story& story = s.story;
    const int W = s.width, H = s.height;
    if (story.escortEnd >= 0) scene.elements.push_back(TextElement(W / 2 - 60, 64, "护送仙女中", 0xF8E070));
    if (!story.escortDonePopUp) return;
    const int done = int(StoryButton::EscortDone);
    scene.elements.push_back(BoxElement({W / 2 - 110, H / 2 - 60, 220, 110}, 0x2C2418, 0x40341F));
    scene.elements.push_back(TextElement(W / 2 - 70, H / 2 - 45, "护送完成，仙女已安全抵达", 0xE8E0D0));
    scene.elements.push_back(BoxElement({W / 2 - 26, H / 2 + 4, 52, 24}, 0xC06018, 0xA04810, int(Action::Story), done));
    scene.elements.push_back(TextElement(W / 2 - 12, H / 2 + 10, "确定", 0xF8F8F8, {}, int(Action::Story), done));
}

}  // namespace sim
