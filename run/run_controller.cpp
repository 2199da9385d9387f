#include "run/run_controller.h"

#include "engine/activity_log.h"
#include "engine/frozen_game.h"
#include "engine/long_miss_watch.h"
#include "engine/pictures.h"
#include "engine/run_control.h"
#include "engine/run_tally.h"
#include "gamewindow/settings_globals.h"
#include "run/button_runs.h"
#include "run/controls.h"
#include "run/routines.h"
#include "run/sight_check.h"
#include "run/task_dispatcher.h"

namespace {

constexpr const char* StartButton = "按钮_开始挂机";
constexpr int StatusTab = 4;  // "挂机状态显示"

// A stopped thread may still be on its way to its next wait: the new thread waits for it first,
// so that two threads never play the same slot at once, and the click itself never blocks.
void RestartSlot(Shared<RunThread>& slot, std::function<void()> body) {
    RunThread previous = slot.get();
    StopRunThread(previous);
    slot.set(StartRunThread([previous, body = std::move(body)]() mutable {
        WaitForRunThread(previous);
        // The picture and digit templates are built by a worker of the window's creation; a run
        // started at once must not read them while they are written.
        PrepareTemplates();
        body();
    }));
}

}  // namespace

int ConfirmBox(const std::string& text, platform::MessageButtons buttons, const std::string& caption,
               platform::WindowHandle owner, int timeoutMs) {
    return platform::ShowMessageBox(owner, text, caption, buttons, timeoutMs) - 1;
}

bool FontCheckPasses() {
    const std::vector<std::string> files = platform::FontFilesMatching("msyh*.ttf");
    if (files.empty()) return true;
    if (ConfirmBox("您的系统中存在雅黑字体会无法使用辅助 点确定将重启删除雅黑字体 或手动删除msyh*.ttf重启",
                   platform::MessageButtons::OkCancel) == 0) {
        for (const std::string& file : files) platform::ScheduleDeletionAtRestart(file);
        if (ConfirmBox("提示 点确定将马上重启", platform::MessageButtons::OkCancel) == 0) platform::RestartSystemForced();
    }
    return false;
}

void StartButtonClick() {
    InDungeonFlag = 0;
    if (!FontCheckPasses()) return;
    OsVariant = 0;
    if (ControlText(StartButton) == StartCaption) {
        ClearActivityLog();
        ResetFrozenGameWatch();
        StartSightWatch();
        ResetRunTally();
        SetControlSelection("高级选项架1", StatusTab);
        RestartSlot(DispatcherThread, [] {
            WatchSearchesOfThisThread();  // the routines' searches: all missing for minutes means blind
            RunTaskList();
        });
        RestartSlot(ShoutThread, [] { Routines().autoShout(); });
        RestartSlot(BossThread, [] { Routines().watchTimedEvents(); });
        SetControlText(StartButton, StopCaption);
    } else {
        StopRunThread(BossThread.get());
        StopRunThread(DispatcherThread.get());
        StopRunThread(ShoutThread.get());
        StopButtonRoutines();
        SetControlText(StartButton, StartCaption);
    }
}
