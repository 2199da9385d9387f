/*
 * Tallies what the routines did in a run and builds the one-line summary from it. Each function
 * takes the mutex of a single Counts that is never destroyed. CountInRun adds to an array indexed
 * by the Tally value, and CountRing adds to an ordered list of chain keys. ResetRunTally clears
 * both, and RunSummaryLine reads both under the same lock.
 */
#include "engine/run_tally.h"

#include <array>
#include <mutex>
#include <utility>
#include <vector>

namespace {

struct TallyName {
    Tally what;
    const char* name;
    bool problem;
};
// The summary lists counts in this table's order, and entries marked as problems go after the
// problem label.
constexpr std::array<TallyName, 10> Names = {{
    {Tally::Escort, "护送", false},
    {Tally::TradeRun, "跑商", false},
    {Tally::DungeonVisit, "副本", false},
    {Tally::PetStage, "宠物天堂关卡", false},
    {Tally::StoryStep, "主线步骤", false},
    {Tally::TimedEvent, "定时活动", false},
    {Tally::QuizAnswer, "答题", false},
    {Tally::WindowLost, "游戏窗口丢失", true},
    {Tally::FrozenGame, "游戏卡死", true},
    {Tally::DeathLimit, "副本死亡达上限", true},
}};

struct Counts {
    std::mutex lock;
    std::array<int, Names.size()> counts{};
    std::vector<std::pair<std::string, int>> rings;  // in the order the chains were first seen
};

Counts& State() {
    static auto* counts = new Counts;  // run threads may count while the program ends
    return *counts;
}

}  // namespace

void CountInRun(Tally what) {
    std::lock_guard<std::mutex> hold(State().lock);
    State().counts[size_t(what)] += 1;
}

// A linear search keeps the chains in first-seen order for the summary, and a key not seen yet
// starts at 1.
void CountRing(const std::string& chainKey) {
    std::lock_guard<std::mutex> hold(State().lock);
    for (auto& [key, rings] : State().rings)
        if (key == chainKey) {
            rings += 1;
            return;
        }
    State().rings.emplace_back(chainKey, 1);
}

int TallyOf(Tally what) {
    std::lock_guard<std::mutex> hold(State().lock);
    return State().counts[size_t(what)];
}

int RingsOf(const std::string& chainKey) {
    std::lock_guard<std::mutex> hold(State().lock);
    for (const auto& [key, rings] : State().rings)
        if (key == chainKey) return rings;
    return 0;
}

void ResetRunTally() {
    std::lock_guard<std::mutex> hold(State().lock);
    State().counts = {};
    State().rings.clear();
}

// For example, with one chain at 20 rings, Escort at 3 and FrozenGame at 1, the line is the
// heading, then " 环数 日20;", then " 护送3次;", then " 问题: 游戏卡死1次".
std::string RunSummaryLine() {
    std::lock_guard<std::mutex> hold(State().lock);
    const Counts& c = State();
    std::string line = "本次挂机小结:";
    std::string rings;
    for (const auto& [key, count] : c.rings) rings += " " + key + std::to_string(count);
    std::string done;
    std::string problems;
    for (const TallyName& n : Names) {
        const int count = c.counts[size_t(n.what)];
        if (count == 0) continue;
        (n.problem ? problems : done) += std::string(" ") + n.name + std::to_string(count) + "次";
    }
    // A run with no rings and no done activity still reports its problems, or the no-problem text.
    if (rings.empty() && done.empty()) line += " 未完成任何活动";
    if (!rings.empty()) line += " 环数" + rings + ";";
    if (!done.empty()) line += done + ";";
    line += problems.empty() ? " 无问题" : " 问题:" + problems;
    return line;
}
