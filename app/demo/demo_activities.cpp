#include "app/demo/demo_activities.h"

#include "engine/activity_log.h"
#include "engine/click_helpers.h"
#include "engine/engine.h"
#include "gamewindow/settings_globals.h"
#include "quiz/question_bank.h"
#include "quiz/quiz_answering.h"
#include "routines/daily/main_quest.h"
#include "routines/daily/pet_paradise.h"
#include "routines/daily/quest_chains.h"
#include "routines/daily/trade_runs.h"
#include "routines/escort/escort_run.h"
#include "routines/escort/start_escort.h"
#include "sim/escort.h"
#include "sim/scenarios.h"
#include "sim/story.h"
#include "sim/trade.h"

namespace {

std::string At(Point p) { return "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")"; }

void LogFound(const std::string& caption, bool found, Point at) {
    AppendLog(found ? "找到 " + caption + " " + At(at) : "没有找到 " + caption);
}

// Capture the game window and look for the captions of the top bar, the activity panel and the
// quest tracker.
void LookAtTheGame(sim::Game&) {
    Rect area{};
    PixelImage picture;
    if (!CaptureImage(GameWindow, area, picture)) {
        AppendLog("游戏窗口截图失败");
        return;
    }
    AppendLog("游戏窗口截图 " + std::to_string(picture.width) + "x" + std::to_string(picture.height));
    const Rect g = GameRect.get();
    ClickAt({g.w - 228, 27}, 100, 0, 0);
    Delay(600);
    Point anchor;
    const bool panel = FindText(TopHalfRect(), "活跃度", false, anchor);
    LogFound("活跃度", panel, anchor);
    if (!panel) return;
    for (const char* tab : {"日常任务", "日常副本"}) {
        Point at;
        LogFound(tab, FindText(TopHalfRect(), tab, false, at), at);
    }
    for (const char* entry : {"每日循环", "每日珍品", "每周循环"}) {
        Point at;
        LogFound(entry, FindTextOnBrightPixels({anchor.x, anchor.y, 200, 380}, entry, false, at), at);
    }
    ClickAt(anchor, 100, 687, -26);
    Delay(500);
}

// Follow the daily loop for a few turns: click its tracker entry, watch the position read-out
// until the character stands still, and answer the quest giver when its dialog shows.
void FollowTheDailyLoop(sim::Game&) {
    const Rect g = GameRect.get();
    for (int turn = 0; turn < 6; ++turn) {
        if (!ClickQuestTrackerEntry("日")) {
            AppendLog("任务栏没有每日循环");
            return;
        }
        int lastX = -1, lastY = -1;
        for (int i = 0; i < 30; ++i) {
            Delay(1000);
            const int x = ReadNumber({g.w - 150, 130, 40, 25}, 4);
            const int y = ReadNumber({g.w - 103, 130, 40, 25}, 4);
            AppendLog("坐标 " + std::to_string(x) + "," + std::to_string(y));
            if (x == lastX && y == lastY) break;
            lastX = x;
            lastY = y;
        }
        Point task;
        if (FindBoldText(BottomHalfRect(), "任务", false, task)) {
            ClickAt(task, 100, 0, 0);
            AppendLog("接受完成任务");
        } else {
            AppendLog("战斗中");
            Delay(3500);  // the fight at the quest's step
        }
    }
}

// The player opens the quiz window with 65 questions of the bank, each answer among three
// others, and presses the quiz button.
void AnswerTheQuiz(sim::Game& game) {
    LoadQuestionBank("");
    if (BankLoadedFlag == 0) return;
    const std::vector<sim::QuizQuestion> questions =
        sim::QuizQuestionsFromBank(QuestionTexts, AnswerTexts, 1, QuizQuestionCount, [](int k) { return k % 4; });
    sim::ChangeGame(game, [&](sim::GameState& s) { sim::OpenQuiz(s, questions); });
    AnswerQuiz();
}

// A fresh day: the daily study chain from the activity panel to its tenth ring.
void RunTheStudyChain(sim::Game& game) {
    sim::ChangeGame(game, [](sim::GameState& s) { sim::SetDailyDone(s, "修", 0); });
    DailyStudy();
}

// The day's escorts from the activity panel, trying for the mythic grade: the player holds three
// refresh items and the game's luck brings the mythic grade on the third refresh; the later
// escorts find the items gone. Each run ends at the route's first "继续护送"; the game walks the
// rest, and a fourth run finds the day's three done.
void RunTheDaysEscorts(sim::Game& game) {
    sim::ChangeGame(game, [](sim::GameState& s) {
        sim::SetDailyDone(s, "护", 0);
        s.escort.refreshItems = 3;
        s.escort.rolls = {1, 3, sim::MythicGrade};
    });
    SetEscortRadioReader([](const std::string& name) { return name == "单选框_刷出神话"; });
    for (int run = 0; run < 4 && !RunEscort(); ++run) Delay(sim::EscortRoute[1].ms + 1000);
    SetEscortRadioReader(nullptr);
}

// The day's six trade runs to 240,000 silver each, from wherever the character is: over the world
// map to the trade city, the NPC, and the ring of merchants; then the scene map closed as the
// dispatcher closes it.
void RunTheDaysTrade(sim::Game& game) {
    sim::ChangeGame(game, [](sim::GameState& s) { sim::TradeDayDone(s, 0); });
    TradeLimitFlag = true;
    TradeRuns();
    Point p;
    if (FindText(TopHalfRect(), "场景地图", false, p)) ClickAt(p, 100, 653, -26);
}

// A new character's main story from level 1: dialogs, fights, cut-scenes, the three story
// dungeons, gear, items, skills, rewards and the fairy's escort, up to the level wall at 37.
void PlayTheMainStory(sim::Game& game) {
    sim::ChangeGame(game, [](sim::GameState& s) { sim::FreshCharacter(s); });
    MainQuest(true);
}

// The hero stages of pet paradise the character's level opens, then the panel closed as the
// dispatcher closes it.
void RunPetParadise(sim::Game&) {
    PetParadise();
    Delay(700);
    Point h;
    if (FindText(TopHalfRect(), "英雄", false, h)) ClickAt(h, 100, 581, -25);
}

const std::vector<DemoActivity> Activities = {
    {"look", "capture the game window and find the panel and tracker captions", true, LookAtTheGame},
    {"daily-loop", "follow the daily loop in the quest tracker and answer its quest giver", true, FollowTheDailyLoop},
    {"study-chain", "run the daily study chain from the activity panel to its limit of 10 rings", true, RunTheStudyChain},
    {"escort", "the day's three escorts from the activity panel, refreshing for the mythic grade", true, RunTheDaysEscorts},
    {"trade", "the day's six trade runs: world map, trade NPC, the ring of six merchants to 240,000 silver", true, RunTheDaysTrade},
    {"quiz", "open the quiz window and answer it from the question bank (65 questions, a few seconds)", true, AnswerTheQuiz},
    {"dungeons", "five dungeons of different kinds ticked on the dungeon page and run by the dispatcher", true, RunSomeDungeons},
    {"main-quest", "a new character's main story from level 1 to the level wall at 37, the fairy's escort included", true, PlayTheMainStory},
    {"pet-paradise", "the hero stages of pet paradise that the character's level opens, stage by stage", true, RunPetParadise},
};

}  // namespace

const std::vector<DemoActivity>& DemoActivities() { return Activities; }

const DemoActivity* FindDemoActivity(const std::string& name) {
    for (const DemoActivity& a : Activities)
        if (name == a.name) return &a;
    return nullptr;
}
