#pragma once
// Runs of the game binary and of the minimal SDL program as child processes,
// for the benchmarks that compare the two: wall time to exit, peak resident
// memory and CPU time. Under Xvfb (DISPLAY set) the children open real
// windows; without a display they use SDL's offscreen driver.
#include <sys/resource.h>
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace rvbench {

std::filesystem::path buildFolder();
std::filesystem::path gameBinary();
std::filesystem::path minimalSdlBinary();

struct ProcessRun {
    double seconds = 0;       // spawn to exit
    double startedAt = 0;     // the spawn, in seconds on the monotonic clock
    double peakRssMiB = 0;    // the child's maximum resident set
    double cpuSeconds = 0;    // user + system
    bool ok = false;          // exited with status 0
    std::string output;       // stdout and stderr, when asked for
};

// Starts `program` with `args` and waits for it to end.
ProcessRun runProcess(const std::filesystem::path& program, const std::vector<std::string>& args,
                      bool keepOutput = false);

// The same, with `peakRssMiB` the child's own peak (through /usr/bin/time).
ProcessRun measureMemory(const std::filesystem::path& program, const std::vector<std::string>& args,
                         bool keepOutput = false);

// Resident memory of a child while it runs, read from /proc every few
// milliseconds: the peak so far, and the resident size at the moment a file
// the child writes (a script's screenshot, say) first appears.
struct WatchedRun {
    bool ok = false;
    double peakRssMiB = 0;      // the child's own high-water mark, last read before it ended
    double rssAtMarkMiB = -1;   // resident when `mark` appeared (-1: it never did)
    double peakAtMarkMiB = -1;  // the high-water mark at that moment
};
WatchedRun watchMemory(const std::filesystem::path& program, const std::vector<std::string>& args,
                       const std::filesystem::path& mark);

// The game's usual arguments for a benchmark run: scratch data folder, offline, English.
std::vector<std::string> gameArgs(std::vector<std::string> extra);

double median(std::vector<double> values);

}  // namespace rvbench
