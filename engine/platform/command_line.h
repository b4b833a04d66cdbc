#pragma once
// The game's command line: how a person, a script or a test starts it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace eng {

struct LaunchOptions {
    bool help = false;
    std::string language;      // empty: take the system locale
    std::string dataDir;       // empty: the platform's data folder
    bool offline = false;      // treat the internet as unreachable
    bool fullscreen = false;
    int windowWidth = 1280;
    int windowHeight = 720;
    int frames = -1;           // > 0: run that many frames, then quit
    std::string screenshot;    // write the last frame as PNG here
    std::string script;        // scripted touches to play back
    bool headless = false;     // no window, no audio device
    std::optional<std::uint64_t> seed;  // none: seeded from the system at start-up
    bool verbose = false;      // debug lines in the log too
    std::string promotionBase;  // the cross-promotion service; empty: none
    std::string promotionSite;  // its pictures' site root; empty: the base
    int level = -1;            // >= 0: open this relic's level directly
    std::string stage;         // with level: the stage to open at (empty: the first)
};

struct LaunchParseResult {
    LaunchOptions options;
    std::string error;  // empty when the command line was understood
    bool ok() const { return error.empty(); }
};

LaunchParseResult parseLaunchOptions(const std::vector<std::string>& args);
std::string launchUsage(const std::string& program);

}  // namespace eng
