#pragma once
// The headless way to run a game world: fixed frames, touches from a script.
#include "engine/app/headless_app.h"
#include "engine/app/input_script.h"

namespace eng {

struct HeadlessRunResult {
    long long frames = 0;
    bool quitByGame = false;  // the device services were asked to quit
    bool stoppedBySignal = false;  // SIGINT or SIGTERM arrived
};

// Runs `frames` frames (> 0), or while the script has steps left (with a
// script and no count), or stops earlier when the script or the game quits.
// Screenshots in the script are skipped with a note: there is no picture.
// SIGINT and SIGTERM end the run after the frame in progress.
HeadlessRunResult runHeadless(HeadlessApp& app, const InputScript* script, int frames);

}  // namespace eng
