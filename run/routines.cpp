/*
 * Builds the fallback RoutineTable, whose every entry only logs the activity's name followed by
 * NotAvailableSuffix. It also keeps the one shared table, which starts as that fallback and is
 * read by the run.
 */
#include "run/routines.h"

#include "engine/activity_log.h"

namespace {

// Captures the activity name by value, so the closure stays valid after the caller's string is
// gone.
std::function<void()> Unavailable(const std::string& activity) {
    return [activity] { AppendLog(activity + NotAvailableSuffix); };
}

}  // namespace

RoutineTable UnavailableRoutines() {
    RoutineTable table;
    table.mainQuest = [](bool) { AppendLog(std::string("主线任务") + NotAvailableSuffix); };
    // Reporting the escorts done keeps the escort block from asking again and again.
    table.escortRun = [] {
        AppendLog(std::string("护送") + NotAvailableSuffix);
        return true;
    };
    table.petParadise = Unavailable("宠物天堂");
    table.tradeRuns = Unavailable("跑商");
    table.allDailies = Unavailable("稳定完成所有日常");
    table.dailyTreasure = Unavailable("每日珍品");
    table.dailyDemonHunt = Unavailable("每日屠魔");
    table.dailyStudy = Unavailable("每日进修");
    table.dailyLoop = Unavailable("每日循环");
    table.dailyGuild = Unavailable("每日公会");
    table.weeklyLoop = Unavailable("每周循环");
    table.dailyBounty = Unavailable("每日悬赏");
    // The dungeon's name goes into the line, and the run count is ignored.
    table.runDungeon = [](const std::string& name, int) { AppendLog("副本" + name + NotAvailableSuffix); };
    table.autoShout = Unavailable("自动喊话");
    table.watchTimedEvents = Unavailable("定时活动");
    table.chainClimb = Unavailable("寒冰一键爬链子");
    table.pirateTrials = Unavailable("海贼闯关");
    table.bossAlreadyInside = Unavailable("世界boss");
    table.loadQuestionBank = Unavailable("加载题库");
    table.answerQuiz = Unavailable("自动答题");
    return table;
}

RoutineTable& Routines() {
    // Built on the first call and never deleted, so the returned reference stays valid for the
    // program's whole life.
    static auto* table = new RoutineTable(UnavailableRoutines());
    return *table;
}
