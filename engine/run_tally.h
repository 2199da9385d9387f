// What the routines did in the current run, counted where they do it, for the summary line at the
// run's end. Safe from any thread.
#pragma once

#include <string>

enum class Tally {
    Escort,        // an escort run set off
    TradeRun,      // a trade run finished
    DungeonVisit,  // a dungeon visit done ("刷完")
    PetStage,      // a pet-paradise stage done
    StoryStep,     // the story quest followed from the tracker
    TimedEvent,    // a timed event run
    QuizAnswer,    // a quiz answer clicked
    WindowLost,    // problems:
    FrozenGame,
    DeathLimit,
};

void CountInRun(Tally what);
// A ring of the quest chain of that key ("日", "周", "珍", ...) handed in.
void CountRing(const std::string& chainKey);
int TallyOf(Tally what);
int RingsOf(const std::string& chainKey);
// The run's start: everything back to 0.
void ResetRunTally();
// One line, e.g. "本次挂机小结: 环数 日20 周10; 护送3次; 跑商2次; 问题: 游戏卡死1次".
std::string RunSummaryLine();
