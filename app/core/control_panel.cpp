#include "app/core/control_panel.h"

#include <array>
#include <map>
#include <mutex>

#include "app/core/control_table.h"
#include "app/core/day_end.h"
#include "app/core/log_file.h"
#include "app/core/run_end.h"
#include "app/core/schedule.h"
#include "app/core/settings_file.h"
#include "app/core/startup.h"
#include "app/core/startup_config.h"
#include "app/core/support_link.h"
#include "engine/activity_log.h"
#include "engine/capture_test_button.h"
#include "engine/click_helpers.h"
#include "engine/pictures.h"
#include "engine/recognition_pictures.h"
#include "engine/run_control.h"
#include "gamewindow/background.h"
#include "gamewindow/settings_globals.h"
#include "gamewindow/window_globals.h"
#include "gamewindow/window_search.h"
#include "run/button_runs.h"
#include "run/controls.h"
#include "run/routines.h"
#include "run/run_controller.h"
#include "run/sight_check.h"
#include "run/task_dispatcher.h"

namespace {

// Set or cleared by "选择框_一键选择所有", in this order; the two higher material dungeons come
// again at the end.
constexpr std::array<const char*, 17> SelectAllBoxes = {
    "选择框_经验副本", "选择框_金钱宝库", "选择框_时装幻街", "选择框_宠物仙境", "选择框_羽翼神域",
    "选择框_星宫遗迹", "选择框_磨练之塔", "选择框_冰寒绝境难", "选择框_冰寒绝境精", "选择框_冰寒绝境普",
    "选择框_塔防法阵普", "选择框_塔防法阵精", "选择框_塔防法阵难", "选择框_连斩之王", "选择框_初级材料",
    "选择框_中级材料", "选择框_高级材料",
};
constexpr std::array<const char*, 2> SelectAllRepeated = {"选择框_中级材料", "选择框_高级材料"};

// Greyed while "选择框_完成所有日常" is ticked.
constexpr std::array<const char*, 7> SevenDailyBoxes = {
    "选择框_每日珍品", "选择框_每日屠魔", "选择框_每日进修", "选择框_每日循环",
    "选择框_每日公会", "选择框_每周循环", "选择框_每日悬赏",
};

void SelectAllChanged() {
    const bool ticked = IsTicked("选择框_一键选择所有");
    for (const char* box : SelectAllBoxes) SetTicked(box, ticked);
    for (const char* box : SelectAllRepeated) SetTicked(box, ticked);
}

void AllDailiesChanged() {
    const bool ticked = IsTicked("选择框_完成所有日常");
    for (const char* box : SevenDailyBoxes) SetControlEnabled(box, !ticked);
}

void DeathLimitChanged() {
    DeathLimit = ControlInteger("编辑框_副死次");
    AppendLog("副本死亡最大次数设置为:" + std::to_string(DeathLimit.load()));
}

void RewardThresholdChanged() {
    RewardThreshold = ControlInteger("编辑框_丰厚度");
    AppendLog("提示奖励代码段设置开关:" + std::to_string(RewardThreshold.load()));
}

void RingsModeChanged() {
    if (IsTicked("单选框_每日循环提升")) RewardUpgradeMode = RewardUpgrade::Rings;
}
void ThresholdModeChanged() {
    if (IsTicked("单选框1")) RewardUpgradeMode = RewardUpgrade::Threshold;
}
void TradeLimitChanged() { TradeLimitFlag = IsTicked("单选框_24万"); }
void AutoShoutChanged() { AutoShoutFlag = IsTicked("选择框_自动喊话"); }
void ShoutTextChanged() { ShoutText.set(ControlText("编辑框_喊话内容1")); }
void ReportOnlyChanged() { ReportOnlyFlag = IsTicked("选择框1"); }
void FlyingBootsChanged() { 选择框_无限飞 = IsTicked("选择框_无限飞"); }
void ForegroundChanged() { ForegroundFlag = IsTicked("选择框4"); }
void BackgroundBrowserChanged() { 选择框_后台浏览器 = IsTicked("选择框_后台浏览器"); }
void StayOnlineChanged() { 选择框_保持在线_Click(IsTicked("选择框_保持在线")); }
void DockChanged() { 选择框_靠边_Click(IsTicked("选择框_靠边")); }
void RecognitionPicturesChanged() { SetRecognitionPictures(IsTicked("选择框_保存识别截图")); }

void CaptureTestClick() {
    const CaptureTestResult result = RunCaptureTest(LogFileFolder());  // beside the settings file
    SetControlText("按钮_测试", result.caption);
    if (!result.picturePath.empty()) AppendLog("截图已保存:" + result.picturePath);
    if (!result.binarisedPath.empty()) AppendLog("二值图已保存:" + result.binarisedPath);
}

struct ControlEvent {
    const char* name;
    void (*changed)();
};

// The events of clicks and content changes. The radio buttons of the trade limit share one
// event: either click changes which one is selected.
constexpr ControlEvent ControlEvents[] = {
    {"编辑框_副死次", DeathLimitChanged},
    {"编辑框_丰厚度", RewardThresholdChanged},
    {"选择框_一键选择所有", SelectAllChanged},
    {"选择框_完成所有日常", AllDailiesChanged},
    {"单选框_每日循环提升", RingsModeChanged},
    {"单选框1", ThresholdModeChanged},
    {"单选框_24万", TradeLimitChanged},
    {"单选框2", TradeLimitChanged},
    {"选择框_自动喊话", AutoShoutChanged},
    {"编辑框_喊话内容1", ShoutTextChanged},
    {"选择框1", ReportOnlyChanged},
    {"选择框_无限飞", FlyingBootsChanged},
    {"选择框4", ForegroundChanged},
    {"选择框_后台浏览器", BackgroundBrowserChanged},
    {"选择框_保持在线", StayOnlineChanged},
    {"选择框_靠边", DockChanged},
    {"选择框_保存识别截图", RecognitionPicturesChanged},
};

void RunEvent(const std::string& name) {
    for (const ControlEvent& event : ControlEvents)
        if (name == event.name) event.changed();
}

// The quiz and the question bank run on threads of their own, so the window stays usable. They
// are button routines: the bot's stop and closing the program stop them too, and a second click
// while one still runs starts no second one.
void OnOwnThread(const std::string& button, void (*start)()) { RunButtonRoutine(button, start); }

std::mutex& ActionsLock() {
    static auto* lock = new std::mutex;
    return *lock;
}
std::map<std::string, std::function<void()>>& ButtonActions() {
    static auto* actions = new std::map<std::string, std::function<void()>>;
    return *actions;
}

std::function<void()> PanelButtonAction(const std::string& name) {
    static const std::map<std::string, std::function<void()>> own = {
        {"按钮_开始挂机", StartButtonClick},
        {"按钮3", [] { RunStoppableHere(OneClickFill); }},  // on the UI thread: closing the window stops it
        {"按钮1", [] { RunButtonRoutine("按钮1", [] { Routines().chainClimb(); }); }},
        {"按钮4", [] { RunButtonRoutine("按钮4", [] { Routines().pirateTrials(); }); }},
        {"按钮2", [] { RunButtonRoutine("按钮2", [] { Routines().bossAlreadyInside(); }); }},
        {"无延时加载", [] { OnOwnThread("无延时加载", [] { Routines().loadQuestionBank(); }); }},
        {"答题", [] { OnOwnThread("答题", [] {
             PrepareTemplates();  // built by a worker of the window's creation: the quiz waits for them
             Routines().answerQuiz();
         }); }},
        {"超文本浏览框_技术支持", [] { OpenSupportLink(ControlText("超文本浏览框_技术支持")); }},
        {"按钮_后台", ToggleBackground},
        {"按钮_重新获取游戏窗口", [] { 按钮_重新获取游戏窗口_Click(); }},
        {"按钮_测试", CaptureTestClick},
        // On a thread of its own: it captures and searches, with or without a run.
        {"按钮_识别自检", [] { RunButtonRoutine("按钮_识别自检", [] {
             PrepareTemplates();
             RunSightSelfCheck(LogFileFolder());
         }); }},
    };
    {
        std::lock_guard<std::mutex> hold(ActionsLock());
        auto set = ButtonActions().find(name);
        if (set != ButtonActions().end()) return set->second;
    }
    auto found = own.find(name);
    return found == own.end() ? std::function<void()>() : found->second;
}

}  // namespace

void SetButtonAction(const std::string& name, std::function<void()> action) {
    std::lock_guard<std::mutex> hold(ActionsLock());
    ButtonActions()[name] = std::move(action);
}

void ApplyMirroredSettings() {
    DeathLimit = ControlInteger("编辑框_副死次");
    RewardThreshold = ControlInteger("编辑框_丰厚度");
    RewardUpgradeMode = IsTicked("单选框1") ? RewardUpgrade::Threshold : RewardUpgrade::Rings;
    TradeLimitChanged();
    AutoShoutChanged();
    ShoutTextChanged();
    ReportOnlyChanged();
    FlyingBootsChanged();
    ForegroundChanged();
    BackgroundBrowserChanged();
    AllDailiesChanged();
    RecognitionPicturesChanged();
    if (IsTicked("选择框_保持在线")) StayOnlineChanged();
}

void CreateControlPanel() {
    ClearControls();
    for (const ControlSpec& control : ControlTable()) {
        ControlState state;
        state.kind = control.kind;
        state.text = control.caption;
        state.ticked = control.ticked;
        state.radioGroup = control.radioGroup;
        DefineControl(control.name, state);
    }
    SetControlText("超文本浏览框_技术支持", SupportPageAddress());
    ConnectActivityLog();
    LoadSettings();
    ApplyMirroredSettings();
    ResetSchedule();
    ResetRunEndWatch();
    ResetDayEnd();
}

void ClickControl(const std::string& name) {
    const ControlState state = ControlStateOf(name);
    if (!HasControl(name) || !state.enabled) return;
    switch (state.kind) {
        case ControlKind::CheckBox:
            SetTicked(name, !state.ticked);
            break;
        case ControlKind::RadioButton:
            SetTicked(name, true);
            break;
        case ControlKind::Button:
        case ControlKind::WebView:
            if (std::function<void()> action = PanelButtonAction(name)) action();
            return;
        default:
            return;
    }
    RunEvent(name);
}

void EditControlText(const std::string& name, const std::string& text) {
    if (!HasControl(name) || ControlStateOf(name).kind != ControlKind::EditBox) return;
    SetControlText(name, text);
    RunEvent(name);
}

void ControlWindowCloseRequest() {
    // Closing ends the program: whatever runs is stopped first (a held key released on its way
    // out), so that nothing goes on playing once the window is gone.
    const bool running = ControlText("按钮_开始挂机") == StopCaption;
    StopButtonRoutines();
    StopEveryRunThread(CloseStopWaitMs);
    // Nor does any other worker go on while the program is taken down.
    EndLifelongWorkers(CloseStopWaitMs);
    if (running) AppendLog("关闭程序,已停止挂机");
    SaveSettings();
}
