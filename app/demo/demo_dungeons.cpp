// The dungeons of the demo: a player ticks a few dungeons of different kinds on the "副本挑战"
// page (and clears the loop box) and starts; the dispatcher runs each ticked dungeon in turn.
#include "app/core/control_table.h"
#include "app/demo/demo_activities.h"
#include "routines/events/dungeon_runner.h"
#include "run/controls.h"
#include "run/routines.h"
#include "run/task_dispatcher.h"
#include "sim/dungeons.h"

namespace {

const char* const TickedDungeons[] = {
    "选择框_经验副本",    // two counters
    "选择框_冰寒绝境普",  // the chain climb
    "选择框_塔防法阵普",  // chests and the tower skill
    "选择框_情深深组",    // a group dungeon with one counter
    "选择框_星宫遗迹",    // floors, chests and "下一层"
};

}  // namespace

void RunSomeDungeons(sim::Game& game) {
    sim::ChangeGame(game, [](sim::GameState& s) {
        s.quiz.open = false;  // the player closes what an earlier activity left open
        s.dialog.open = false;
        s.dungeon.knobs.fight.deathEveryMs = 4000;  // now and then the character falls
    });
    for (const ControlSpec& control : ControlTable()) {
        ControlState state;
        state.kind = control.kind;
        state.text = control.caption;
        state.radioGroup = control.radioGroup;  // every box cleared, the loop box too
        DefineControl(control.name, state);
    }
    for (const char* box : TickedDungeons) SetTicked(box, true);
    const RoutineTable before = Routines();
    Routines().runDungeon = RunDungeon;
    RunTaskList();
    Routines() = before;
    ClearControls();
}
