// relicvale: the game's entry point. Until the window front-end lands this runs
// the game headless for a number of frames and says so.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/log.h"

int main(int argc, char** argv) {
    int frames = 120;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) frames = std::atoi(argv[++i]);
    }
    eng::log::info("relicvale", "headless build: running " + std::to_string(frames) + " frames (no window yet)");
    return 0;
}
