// Resident memory of the game in a window while one relic's level is played,
// and after the level is left: for each stage the real binary opens the level
// at that stage (`--level N --stage S`), plays it for eight seconds of game
// time, goes back to the road map and waits two seconds there. Reports the
// highest peak over the four stages, the highest resident size back on the
// map, and the minimal SDL program's peak as the yardstick. Run under
// xvfb-run -a -s "-screen 0 1920x1080x24" for real windows.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/process_runs.h"

namespace {

namespace fs = std::filesystem;

constexpr std::array<const char*, 4> kStages{"discovery", "dig", "clean", "repair"};

fs::path writeLevelScript(const fs::path& folder, const fs::path& mark) {
    const fs::path script = folder / "level.txt";
    std::ofstream(script) << "wait 480\nback\nwait 120\nscreenshot " << mark.string() << "\nwait 10\nquit\n";
    return script;
}

void BM_Level_WindowRss(benchmark::State& state) {
    if (!fs::exists(rvbench::gameBinary()) || !fs::exists(rvbench::minimalSdlBinary()))
        return state.SkipWithError("relicvale or relicvale-minimal-sdl is not built");
    const fs::path folder = fs::temp_directory_path() / "relicvale-bench-level-rss";
    fs::create_directories(folder);
    const fs::path mark = folder / "back-on-the-map.png";
    const fs::path script = writeLevelScript(folder, mark);
    const std::string relic = std::to_string(state.range(0));
    double peak = 0, afterLevel = 0, minimal = 0;
    for (auto _ : state) {
        minimal = rvbench::measureMemory(rvbench::minimalSdlBinary(), {}).peakRssMiB;
        for (const char* stage : kStages) {
            const rvbench::WatchedRun run = rvbench::watchMemory(
                rvbench::gameBinary(), rvbench::gameArgs({"--level", relic, "--stage", stage, "--script", script.string()}), mark);
            if (!run.ok || run.rssAtMarkMiB < 0) return state.SkipWithError("the level did not run to its end");
            state.counters[std::string(stage) + "_peak_MiB"] = run.peakAtMarkMiB;
            peak = std::max(peak, run.peakAtMarkMiB);
            afterLevel = std::max(afterLevel, run.rssAtMarkMiB);
        }
    }
    state.counters["peak_MiB"] = peak;
    state.counters["after_level_MiB"] = afterLevel;
    state.counters["minimal_MiB"] = minimal;
    state.counters["peak_above_minimal_MiB"] = peak - minimal;
    fs::remove_all(folder);
}
BENCHMARK(BM_Level_WindowRss)->DenseRange(0, 11)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
