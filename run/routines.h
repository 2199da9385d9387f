// The one table through which the dispatcher, the run controller and the buttons call the
// activity routines. An activity whose routine is not in this build has an entry that only logs
// that it is not available, so a run with its box ticked goes on with the next step.
#pragma once

#include <functional>
#include <string>

struct RoutineTable {
    std::function<void(bool escortFairy)> mainQuest;  // argument: "选择框_主线护送仙女"
    std::function<bool()> escortRun;                  // true once the day's three escorts are done
    std::function<void()> petParadise;
    std::function<void()> tradeRuns;
    std::function<void()> allDailies;
    std::function<void()> dailyTreasure;
    std::function<void()> dailyDemonHunt;
    std::function<void()> dailyStudy;
    std::function<void()> dailyLoop;
    std::function<void()> dailyGuild;
    std::function<void()> weeklyLoop;
    std::function<void()> dailyBounty;
    std::function<void(const std::string& name, int runs)> runDungeon;
    std::function<void()> autoShout;          // body of ShoutThread
    std::function<void()> watchTimedEvents;  // body of BossThread
    std::function<void()> chainClimb;        // "寒冰一键爬链子"
    std::function<void()> pirateTrials;      // "海贼闯关"
    std::function<void()> bossAlreadyInside;  // "已在boss副本内"
    std::function<void()> loadQuestionBank;  // "加载题库"
    std::function<void()> answerQuiz;        // "自动答题"
};

// Every entry logs "<activity>" + NotAvailableSuffix once per call and returns.
constexpr const char* NotAvailableSuffix = "：此版本暂未提供该功能";
RoutineTable UnavailableRoutines();

// The table in use. Set it before a run starts; the run's threads read it.
RoutineTable& Routines();
