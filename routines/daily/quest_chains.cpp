#include "routines/daily/quest_chains.h"

#include "engine/engine.h"
#include "gamewindow/geometry_watch.h"
#include "routines/daily/screen_regions.h"

namespace {

constexpr int MissesBeforeSearch = 8;
constexpr const char* GoldPromptLine = "取消金币提示,不在使用道具";

const std::array<QuestChainKind, 7> Chains = {{
    {"珍", "每日珍品", FindTextOnBrightPixels, "20/", 3, 3, {BottomRightQuarterRect, BottomCentreRect}, false, false,
     AfterDialog::DialogButton, 500, "刷完20次每日珍品", "珍品已经跑完 嘿嘿!", ""},
    {"屠", "每日屠魔", FindTextOnBrightPixels, "20/", 3, 3, {BottomHalfRect}, false, false, AfterDialog::Nothing, 500,
     "刷完20次每日屠魔", "每日屠魔执行完了", ""},
    {"修", "每日进修", FindTextOnBrightPixels, "10/", 3, 3, {BottomRightQuarterRect, BottomCentreRect}, false, false,
     AfterDialog::Nothing, 500, "刷完10次每日进修", "每日进修执行完了", ""},
    {"日", "每日循环", FindText, "20/", 3, 3, {BottomCentreRect, BottomRightQuarterRect}, true, true,
     AfterDialog::Nothing, 500, "刷完20次每日循环 ", "每日循环执行完了", GoldPromptLine},
    {"公", "", nullptr, "", 3, 3, {BottomHalfRect}, false, true, AfterDialog::Nothing, 500, "", "每日公会执行完了",
     "没有道具，不在尝试，取消金币提示"},
    {"周", "每周循环", FindTextOnBrightPixels, "100/", 1, 5, {BottomHalfRect}, false, true, AfterDialog::Nothing, 500,
     "已经刷完100次每周循环", "周环已经跑完 哈哈", GoldPromptLine},
    {"悬", "每日悬赏", FindTextOnBrightPixels, "20/", 3, 3, {}, false, false, AfterDialog::DialogButtonThenOffers, 0,
     "刷完20次每日悬赏", "每日悬赏执行完了", ""},
}};

enum class ChainStart { Started, AtLimit, PanelNotOpen };

// The chain's quest is in the tracker (and clicked), or freshly taken from the activity panel.
ChainStart StartChain(const QuestChainKind& chain) {
    if (chain.panelEntry.empty() || FindTrackerQuest(chain.key, false)) return ChainStart::Started;
    const Point anchor = OpenActivityPanel("日常任务");
    const bool started = StartPanelQuest(anchor, chain.panelEntry, chain.limitText, chain.entrySearch);
    // A panel that never showed its "活跃度" leaves the anchor at {0, 0}: nothing was read, so
    // nothing may be claimed about today's count.
    if (!started && anchor.x == 0 && anchor.y == 0) return ChainStart::PanelNotOpen;
    return started ? ChainStart::Started : ChainStart::AtLimit;
}

// A game window that gives no picture (lost, closed with its browser, minimised, squeezed to
// nothing) hides the panel and the tracker alike. The window itself is asked: no picture is taken.
bool GameWindowIsThere() { return WindowHasClientArea(GameWindow.load()); }

// Why the chain could not be played, when that was not the game's own answer: a lost window, or a
// panel that did not open (a hung game, a window over it).
void LogNotPlayed(const QuestChainKind& chain) {
    if (!GameWindowIsThere()) {
        AppendLog(GameWindowLostLine);
        CountInRun(Tally::WindowLost);
    } else {
        AppendLog("活跃度界面没有打开 跳过" + chain.panelEntry + MissPicture());
    }
}

// The guild NPC's accept button sits just above its "接受次数" line.
void AcceptGuildQuest() {
    Point a;
    if (FindText(BottomRightQuarterRect(), "接受次数", false, a)) ClickAt({a.x, a.y - 20}, 100, 0, 0);
}

void AfterTheDialog(AfterDialog after) {
    if (after == AfterDialog::Nothing) return;
    PressDialogButton();
    if (after != AfterDialog::DialogButtonThenOffers) return;
    Delay(200);
    SelectOfferedQuest();
}

}  // namespace

const std::array<QuestChainKind, 7>& QuestChainKinds() { return Chains; }

const QuestChainKind& QuestChainByKey(const std::string& key) {
    for (const QuestChainKind& chain : Chains)
        if (chain.key == key) return chain;
    return Chains[0];
}

void RunQuestChain(const QuestChainKind& chain) {
    switch (StartChain(chain)) {
        case ChainStart::Started: break;
        case ChainStart::AtLimit: AppendLog(chain.limitLine + MissPicture()); return;
        case ChainStart::PanelNotOpen: LogNotPlayed(chain); return;
    }
    const RewardUpgradeRule rule{chain.ringsUpgrade, chain.thresholdUpgrade, chain.goldPromptLine};
    std::vector<Rect> areas;
    bool ItemsExhausted = false;
    int misses = 0;  // turns without a successful tracker click
    int lost = 0;    // failed tracker searches in a row
    for (int turn = 0;; ++turn) {
        const bool clicked = turn % chain.trackerEvery == 0 && ClickQuestTrackerEntry(chain.key);
        if (!clicked) ++misses;
        if (misses > MissesBeforeSearch) {
            if (FindTrackerQuest(chain.key, false)) {
                misses = 0;
                lost = 0;
            } else if (++lost > chain.lostLimit) {
                // Without a picture the tracker was never seen: the chain is not done.
                if (!GameWindowIsThere()) {
                    AppendLog(GameWindowLostLine);
                    CountInRun(Tally::WindowLost);
                    return;
                }
                AppendLog("未在任务栏找到任务" + MissPicture());
                AppendLog(chain.lostLine);
                return;
            }
        }
        if (chain.key == "公") AcceptGuildQuest();
        if (!chain.dialogAreas.empty()) {
            areas.clear();
            for (Rect (*area)() : chain.dialogAreas) areas.push_back(area());
            if (AnswerQuestDialog(areas, rule, chain.key, ItemsExhausted)) CountRing(chain.key);
        }
        AfterTheDialog(chain.after);
        Delay(chain.turnWaitMs);
    }
}

void DailyTreasure() { RunQuestChain(QuestChainByKey("珍")); }
void DailyDemonHunt() { RunQuestChain(QuestChainByKey("屠")); }
void DailyStudy() { RunQuestChain(QuestChainByKey("修")); }
void DailyLoop() { RunQuestChain(QuestChainByKey("日")); }
void DailyGuild() { RunQuestChain(QuestChainByKey("公")); }
void WeeklyLoop() { RunQuestChain(QuestChainByKey("周")); }
void DailyBounty() { RunQuestChain(QuestChainByKey("悬")); }

void AllDailies() {
    static const char* const Keys[] = {"日", "周", "屠", "珍", "公", "修"};
    std::string current = "日";
    bool ItemsExhausted = false;
    for (;;) {
        if (!ClickQuestTrackerEntry(current) && !FindTrackerQuest(current, true)) {
            for (const char* key : Keys)
                if (ClickQuestTrackerEntry(key)) {
                    current = key;
                    break;
                }
        }
        const RewardUpgradeRule rule{current == "日", true, GoldPromptLine};
        if (AnswerQuestDialog({BottomHalfRect(), BottomHalfRect()}, rule, current, ItemsExhausted)) CountRing(current);
        SelectOfferedQuest();
        Delay(0);
    }
}
