/*
 * Builds the routine table in one place. It starts from UnavailableRoutines and replaces each
 * routine this build links with its function. It then hands several routine modules callbacks that
 * read or change named controls, and only after that stores the whole table into Routines(). Any
 * routine not assigned here keeps what UnavailableRoutines gave it.
 */
#include "app/core/installed_routines.h"

#include "platform/platform.h"
#include "quiz/question_bank.h"
#include "quiz/quiz_answering.h"
#include "routines/daily/main_quest.h"
#include "routines/daily/pet_paradise.h"
#include "routines/daily/quest_chains.h"
#include "routines/daily/trade_runs.h"
#include "routines/escort/escort_run.h"
#include "routines/escort/start_escort.h"
#include "routines/events/dungeon_runner.h"
#include "routines/events/special_runs.h"
#include "routines/events/timed_events.h"
#include "run/controls.h"
#include "run/routines.h"

void InstallRoutines() {
    RoutineTable table = UnavailableRoutines();

    // The player's own "题库.txt" stands next to the program, as the settings file does.
    table.loadQuestionBank = [] { LoadQuestionBank(platform::ProgramFolder()); };
    table.answerQuiz = AnswerQuiz;
    table.mainQuest = MainQuest;
    table.petParadise = PetParadise;
    table.allDailies = AllDailies;
    table.dailyTreasure = DailyTreasure;
    table.dailyDemonHunt = DailyDemonHunt;
    table.dailyStudy = DailyStudy;
    table.dailyLoop = DailyLoop;
    table.dailyGuild = DailyGuild;
    table.weeklyLoop = WeeklyLoop;
    table.dailyBounty = DailyBounty;
    table.escortRun = RunEscort;
    table.tradeRuns = TradeRuns;
    table.chainClimb = ClimbChain;
    table.pirateTrials = RunPirateTrials;
    table.autoShout = AutoShout;
    table.runDungeon = RunDungeon;
    table.watchTimedEvents = WatchTimedEvents;
    table.bossAlreadyInside = FightWorldBossFromButton;
    // The shout interval is read from its edit box at each call, so a changed value takes effect
    // without reinstalling.
    SetSpecialRunControls({[](const std::string& button, const std::string& caption) { SetControlText(button, caption); },
                           [] { return int(ControlInteger("编辑框_喊话时间间隔")); }});
    SetTimedEventControls({[](const std::string& box) { return IsTicked(box); },
                           [](const std::string& box) { return ControlInteger(box); }});
    SetEscortRadioReader([](const std::string& name) { return IsTicked(name); });
    SetBankLoadControls({[](bool on) { SetControlEnabled("无延时加载", on); },
                         [](bool on) { SetControlEnabled("答题", on); },
                         [](bool on) { SetControlVisible("加载题库", on); }});

    // Assigned last, after the control callbacks are set, so each routine in the table finds its
    // callbacks in place.
    Routines() = table;
}
