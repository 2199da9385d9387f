#include "routines/daily/trade_runs.h"

#include "engine/engine.h"
#include "gamewindow/settings_globals.h"
#include "routines/daily/trade_steps.h"

namespace {

constexpr int RunsPerCall = 6;

// Up to the start of a run, or to a run already under way. False when the run stalled.
bool StartOrTakeUpRun(TradeCall& call, TradeProgress& progress) {
    Point at;
    if (!FindText(GameRect.get(), "今天跑商次数", false, at)) {
        AppendLog("未发现跑商界面 前去寻路..");
        return ReachTradeNpc(call, progress);
    }
    // The count shows in the NPC's greeting too: without a run under way, talk to him.
    return TradeRunShows() || TalkToTradeNpc(progress);
}

}  // namespace

int32_t TradeMoneyTarget() { return TradeLimitFlag.load() ? 240000 : 120000; }

TradeProgress::TradeProgress() : lastMs(ActiveMs()) {}
void TradeProgress::Made() { lastMs = ActiveMs(); }
bool TradeProgress::Stalled() const { return ActiveMs() - lastMs >= TradeStallMs; }

void TradeRuns() {
    TradeCall call;
    for (int run = 0; run < RunsPerCall; ++run) {
        TradeProgress progress;
        if (!StartOrTakeUpRun(call, progress)) {
            AppendLog("跑商长时间没有进展 结束跑商" + MissPicture());
            return;
        }
        Point at;
        if (!FindText(GameRect.get(), "跑商次数", false, at)) {
            AppendLog("未知错误 结束跑商" + MissPicture());
            return;
        }
        if (FindText(TopHalfRect(), "场景地图", false, at)) ClickAt(at, 100, 653, -26);  // closes the scene map
        switch (VisitMerchants(progress)) {
            case MerchantLoopEnd::DayDone: return;
            case MerchantLoopEnd::Stalled: AppendLog("跑商长时间没有进展 结束跑商" + MissPicture()); return;
            case MerchantLoopEnd::HandedIn: break;
        }
        Delay(1000);
        AppendLog("结束一次跑商");
        CountInRun(Tally::TradeRun);
    }
}
