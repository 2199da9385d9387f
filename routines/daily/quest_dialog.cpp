// The NPC quest dialog: the bold "任务" option, and the reward upgrade offered beside it.
#include "engine/engine.h"
#include "gamewindow/settings_globals.h"
#include "routines/daily/quest_panel.h"
#include "routines/daily/screen_regions.h"

namespace {

// Rings 10 and 20 of the daily loop, read from the ring count in the dialog's header.
bool AtUpgradeRing(Point s) {
    const Rect header = RectAt(OffsetPoint(s, 1, 300, 200), 100, 50);
    Point at;
    return FindText(header, "10/", false, at) || FindText(header, "20/", false, at);
}

bool RichnessBelowThreshold(Point s) {
    return ReadNumber(MakeRect(s.x - 82, s.y - 62, 20, 20), 3) < RewardThreshold.load();
}

bool WantsUpgrade(Point s, const RewardUpgradeRule& rule, const std::string& key, bool ItemsExhausted) {
    if (RewardUpgradeMode.load() == RewardUpgrade::Rings) return rule.rings && key == "日" && AtUpgradeRing(s);
    return rule.threshold && !ItemsExhausted && RichnessBelowThreshold(s);
}

// Clicks "提升奖励"; when the game then asks for gold (no upgrade item left), cancels that.
void UpgradeReward(Point t, Point s, const RewardUpgradeRule& rule, bool& ItemsExhausted) {
    ClickAt(s, 100, 0, 0);
    AppendLog("提升奖励");
    Delay(500);
    Point g;
    if (!FindText(MakeRect(t.x, t.y - 200, 200, 200), "提升奖励", false, g)) return;
    ClickAt(g, 100, 44, 87);  // the prompt's cancel button
    AppendLog(rule.goldPromptLine);
    ItemsExhausted = true;
    Delay(800);
}

}  // namespace

bool AnswerQuestDialog(const std::vector<Rect>& areas, const RewardUpgradeRule& rule, const std::string& key,
                       bool& ItemsExhausted) {
    Point t;
    bool found = false;
    for (const Rect& area : areas)
        if ((found = FindBoldText(area, "任务", false, t))) break;
    if (!found) return false;

    Point s;  // the "提升奖励" button, by its first character
    if ((rule.rings || rule.threshold) && FindBoldText(MakeRect(t.x + 150, t.y - 80, 100, 80), "提", false, s) &&
        WantsUpgrade(s, rule, key, ItemsExhausted))
        UpgradeReward(t, s, rule, ItemsExhausted);

    ClickAt(t, 100, 0, 0);
    AppendLog("接受完成任务");
    return true;
}
