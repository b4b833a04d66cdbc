#include "bench/process_runs.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

extern char** environ;

namespace rvbench {

namespace fs = std::filesystem;

namespace {

void prepareEnvironment() {
    // A real window when there is a display, whatever an earlier benchmark
    // of this process chose for itself (the render benchmarks pick the
    // offscreen driver, where frames are never shown and memory grows
    // differently): every child is measured the same way.
    const char* display = std::getenv("DISPLAY");
    setenv("SDL_VIDEODRIVER", display && *display ? "x11" : "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("MESA_SHADER_CACHE_DIR", (fs::temp_directory_path() / "relicvale-mesa-cache").c_str(), 0);
}

fs::path outputFile() { return fs::temp_directory_path() / ("relicvale-bench-child-" + std::to_string(::getpid()) + ".log"); }

std::optional<pid_t> spawn(const fs::path& program, const std::vector<std::string>& args, bool keepOutput) {
    prepareEnvironment();
    std::vector<std::string> all{program.string()};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string out = keepOutput ? outputFile().string() : "/dev/null";
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed) return std::nullopt;
    return pid;
}

ProcessRun finish(pid_t pid, std::chrono::steady_clock::time_point started, bool keepOutput) {
    ProcessRun run;
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    run.peakRssMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
    run.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                     static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (keepOutput) {
        std::ifstream in(outputFile());
        run.output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        fs::remove(outputFile());
    }
    return run;
}

}  // namespace

fs::path buildFolder() {
    std::error_code ec;
    return fs::read_symlink("/proc/self/exe", ec).parent_path().parent_path();
}
fs::path gameBinary() { return buildFolder() / "game" / "relicvale"; }
fs::path minimalSdlBinary() { return buildFolder() / "bench" / "relicvale-minimal-sdl"; }

ProcessRun runProcess(const fs::path& program, const std::vector<std::string>& args, bool keepOutput) {
    const auto started = std::chrono::steady_clock::now();
    const auto pid = spawn(program, args, keepOutput);
    if (!pid) return {};
    ProcessRun run = finish(*pid, started, keepOutput);
    run.startedAt = std::chrono::duration<double>(started.time_since_epoch()).count();  // steady is the monotonic clock
    return run;
}

ProcessRun measureMemory(const fs::path& program, const std::vector<std::string>& args, bool keepOutput) {
    // A child started straight from this process inherits its peak resident
    // size (the spawn shares this address space until exec), which may be
    // far larger than the child's own. A small parent in between, which
    // reports its child's peak, keeps the figure the child's.
    const fs::path timer = "/usr/bin/time";
    if (!fs::exists(timer)) return runProcess(program, args, keepOutput);
    const fs::path report = fs::temp_directory_path() / ("relicvale-bench-rss-" + std::to_string(::getpid()));
    std::vector<std::string> timed{"-f", "%M", "-o", report.string(), program.string()};
    timed.insert(timed.end(), args.begin(), args.end());
    ProcessRun run = runProcess(timer, timed, keepOutput);
    std::ifstream in(report);
    double kib = 0;
    if (in >> kib) run.peakRssMiB = kib / 1024.0;
    fs::remove(report);
    return run;
}

namespace {

// VmRSS and VmHWM of a live process, in MiB; false once it is gone.
bool readResident(pid_t pid, double& rss, double& peak) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    bool found = false;
    for (std::string line; std::getline(status, line);) {
        double kib = 0;
        if (std::sscanf(line.c_str(), "VmRSS: %lf", &kib) == 1) rss = kib / 1024.0, found = true;
        if (std::sscanf(line.c_str(), "VmHWM: %lf", &kib) == 1) peak = kib / 1024.0;
    }
    return found;
}

}  // namespace

WatchedRun watchMemory(const fs::path& program, const std::vector<std::string>& args, const fs::path& mark) {
    WatchedRun run;
    std::error_code ec;
    fs::remove(mark, ec);
    const auto pid = spawn(program, args, false);
    if (!pid) return run;
    // The high-water mark belongs to the child's own address space (it starts
    // afresh at exec), so reading it from /proc needs no small parent.
    for (;;) {
        int status = 0;
        if (waitpid(*pid, &status, WNOHANG) == *pid) {
            run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
            return run;
        }
        double rss = 0, peak = 0;
        if (readResident(*pid, rss, peak) && rss > 0) {
            run.peakRssMiB = std::max(run.peakRssMiB, peak);
            if (run.rssAtMarkMiB < 0 && fs::exists(mark, ec)) {
                run.rssAtMarkMiB = rss;
                run.peakAtMarkMiB = peak;
            }
        }
        ::usleep(5000);
    }
}

std::vector<std::string> gameArgs(std::vector<std::string> extra) {
    std::vector<std::string> args{"--offline", "--language", "English", "--data-dir",
                                  (fs::temp_directory_path() / "relicvale-bench-data").string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace rvbench
