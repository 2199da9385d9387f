// The simulation benchmark: what one minute of game time of a fixed busy scenario costs, the
// busy day of tests/support/busy_day.h (the daily loop to its limit, the study chain and an
// escort, the bot's searches included), as a ratio to the baseline measured in the same run: a
// memcpy of a 1440 x 840 picture, as the recognition benchmarks use. Beside it, how many times
// faster than real time the game runs.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "support/busy_day.h"

namespace {

constexpr int Width = 1440, Height = 840;
constexpr double Goal = 700;  // x baseline per game minute: about a thousand times real time

void BM_Baseline(benchmark::State& state) {
    std::vector<uint32_t> picture(size_t(Width) * Height), copy(picture.size());
    for (size_t i = 0; i < picture.size(); ++i) picture[i] = uint32_t(i * 2654435761u) & ColourMask;
    for (auto _ : state) {
        std::memcpy(copy.data(), picture.data(), picture.size() * sizeof(uint32_t));
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
}

int64_t GameMsPerDay = 0;

void BM_BusyDay(benchmark::State& state) {
    busy_day::PlayBusyDay();  // the first day draws every caption and glyph once: not timed
    for (auto _ : state) {
        const busy_day::Record record = busy_day::PlayBusyDay();
        GameMsPerDay = record.gameMs;
        benchmark::DoNotOptimize(record.log.data());
    }
}

// Processor time per iteration, as the recognition benchmarks keep it.
class Collector : public benchmark::BenchmarkReporter {
public:
    std::map<std::string, double> seconds;
    std::map<std::string, std::string> errors;
    bool ReportContext(const Context&) override { return true; }
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const std::string name = run.run_name.function_name;
            if (run.error_occurred) errors[name] = run.error_message;
            else if (run.iterations > 0) seconds[name] = run.cpu_accumulated_time / double(run.iterations);
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("baseline-memcpy", BM_Baseline)->MinTime(0.3);
    benchmark::RegisterBenchmark("simulation-minute", BM_BusyDay)->MinTime(2.0);
    benchmark::Initialize(&argc, argv);
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);

    const double baseline = collector.seconds.count("baseline-memcpy") ? collector.seconds["baseline-memcpy"] : 0;
    if (collector.errors.count("simulation-minute") || !collector.seconds.count("simulation-minute") || baseline <= 0 ||
        GameMsPerDay <= 0) {
        std::printf("simulation-minute: failed: %s\n",
                    collector.errors.count("simulation-minute") ? collector.errors["simulation-minute"].c_str()
                                                                : "no game time was measured");
        return 1;
    }
    const double perGameMinute = collector.seconds["simulation-minute"] * 60000.0 / double(GameMsPerDay);
    const double ratio = perGameMinute / baseline;
    std::printf("simulation-minute: %.2fx baseline (goal <= %gx), %.0f times real time (%.1f ms a game minute)\n",
                ratio, Goal, 60.0 / perGameMinute, perGameMinute * 1e3);
    return ratio <= Goal ? 0 : 1;
}
