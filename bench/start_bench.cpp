// The game as a process beside the minimal SDL program (same renderer, one
// cleared frame): time from start to the first frame shown, peak memory after
// the first frame and after a tour of every screen. Both programs run in the same benchmark, alternating,
// so a busy machine slows both alike; run under
// xvfb-run -a -s "-screen 0 1920x1080x24" for real windows.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "bench/process_runs.h"

namespace {

namespace fs = std::filesystem;
using rvbench::gameArgs;
using rvbench::median;
using rvbench::ProcessRun;
using rvbench::runProcess;

bool binariesMissing(benchmark::State& state) {
    if (!fs::exists(rvbench::gameBinary())) return state.SkipWithError("relicvale is not built next to the benchmarks"), true;
    if (!fs::exists(rvbench::minimalSdlBinary())) return state.SkipWithError("relicvale-minimal-sdl is not built"), true;
    return false;
}

// Milliseconds from the spawn to the first frame presented, as the program
// reported it on the monotonic clock; negative when it did not.
double firstPresentMs(const ProcessRun& run) {
    std::smatch match;
    static const std::regex reported(R"(first frame presented at monotonic ([0-9.]+) s)");
    if (!std::regex_search(run.output, match, reported)) return -1;
    return (std::stod(match[1].str()) - run.startedAt) * 1000;
}

// Start to exit after one frame presented (the exit is quick in both), and
// start to the first frame presented.
void BM_Start_FirstPresent(benchmark::State& state) {
    if (binariesMissing(state)) return;
    setenv("RV_REPORT_FIRST_PRESENT", "1", 1);  // the minimal program says when its frame went out
    std::vector<double> game, minimal, gamePresent, minimalPresent;
    for (auto _ : state) {
        const bool gameFirst = game.size() % 2 == 0;
        ProcessRun g, m;
        if (!gameFirst) m = runProcess(rvbench::minimalSdlBinary(), {}, true);
        g = runProcess(rvbench::gameBinary(), gameArgs({"--frames", "1", "--verbose"}), true);
        if (gameFirst) m = runProcess(rvbench::minimalSdlBinary(), {}, true);
        if (!g.ok || !m.ok) return state.SkipWithError("a program failed");
        game.push_back(g.seconds * 1000);
        minimal.push_back(m.seconds * 1000);
        gamePresent.push_back(firstPresentMs(g));
        minimalPresent.push_back(firstPresentMs(m));
        state.SetIterationTime(g.seconds);
    }
    state.counters["game_ms"] = median(game);
    state.counters["minimal_ms"] = median(minimal);
    state.counters["ratio"] = median(game) / median(minimal);
    state.counters["game_first_present_ms"] = median(gamePresent);
    state.counters["minimal_first_present_ms"] = median(minimalPresent);
    state.counters["first_present_ratio"] = median(gamePresent) / median(minimalPresent);
}
BENCHMARK(BM_Start_FirstPresent)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// The gate asks the same question in every run with the same seed: learn its answer.
std::string gateAnswer(const fs::path& folder) {
    std::ofstream(folder / "ask.txt") << "wait 40\ntap 92.7% 87.0%\nwait 10\nquit\n";
    const ProcessRun run = runProcess(rvbench::gameBinary(), gameArgs({"--seed", "7", "--script", (folder / "ask.txt").string(), "--verbose"}), true);
    std::smatch match;
    static const std::regex question(R"(question: \d [+-] \d = (\d))");
    return std::regex_search(run.output, match, question) ? match[1].str() : "1";
}

// Start, the gate, the settings (through the right answer), back to the
// start screen, then play: the title music gives way to the map's.
fs::path writeTour(const fs::path& folder) {
    const int digit = std::stoi(gateAnswer(folder));
    const double x = (360.0 + (digit - 1) * 150.0) / 1920.0 * 100.0;
    std::ofstream(folder / "tour.txt") << "wait 40\ntap 92.7% 87.0%\nwait 10\ntap " << x
                                       << "% 32.4%\nwait 30\ntap 6.8% 88.0%\nwait 5\ntap 6.8% 88.0%\nwait 30\n"
                                          "tap 50% 32.6%\nwait 120\nquit\n";
    return folder / "tour.txt";
}

void BM_Start_PeakRss(benchmark::State& state) {
    if (binariesMissing(state)) return;
    const fs::path folder = fs::temp_directory_path() / "relicvale-bench-tour";
    fs::create_directories(folder);
    const fs::path tour = writeTour(folder);
    std::vector<double> first, toured, minimal;
    std::string frameLogic;
    for (auto _ : state) {
        const ProcessRun m = rvbench::measureMemory(rvbench::minimalSdlBinary(), {});
        const ProcessRun f = rvbench::measureMemory(rvbench::gameBinary(), gameArgs({"--frames", "1"}));
        const ProcessRun t = rvbench::measureMemory(rvbench::gameBinary(), gameArgs({"--seed", "7", "--script", tour.string()}), true);
        if (!m.ok || !f.ok || !t.ok) return state.SkipWithError("a program failed");
        minimal.push_back(m.peakRssMiB);
        first.push_back(f.peakRssMiB);
        toured.push_back(t.peakRssMiB);
        if (const auto at = t.output.find("frame logic: "); at != std::string::npos)
            frameLogic = t.output.substr(at + 13, t.output.find('\n', at) - at - 13);
    }
    state.counters["minimal_MiB"] = median(minimal);
    state.counters["first_frame_MiB"] = median(first);
    state.counters["tour_MiB"] = median(toured);
    state.counters["first_above_MiB"] = median(first) - median(minimal);
    state.counters["tour_above_MiB"] = median(toured) - median(minimal);
    // The tour's main-thread frame times, as the game logged them.
    state.SetLabel("tour frame logic: " + frameLogic);
    fs::remove_all(folder);
}
BENCHMARK(BM_Start_PeakRss)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
