/*
 * Runs a headless app frame by frame, with the script's due steps applied before the first frame
 * and again after each one. The loop ends on the frame count, the script's end, a quit or a
 * signal.
 */
#include "engine/app/headless_run.h"

#include "engine/app/device_services.h"
#include "engine/app/stop_signals.h"
#include "engine/core/log.h"

namespace eng {

HeadlessRunResult runHeadless(HeadlessApp& app, const InputScript* script, int frames) {
    HeadlessRunResult result;
    const StopSignals stop;
    ScriptPlayer player(script ? script->steps : std::vector<ScriptStep>{});
    bool running = true;
    auto play = [&] {
        const ScriptActions actions = player.apply(app.input(), app.world().screenSize());
        for (const auto& file : actions.screenshots) log::info("app", "headless: no picture for the screenshot " + file);
        if (actions.quit) running = false;
    };
    play();
    log::debug("app", "headless: running; SIGINT or SIGTERM stops the run");
    // A positive count wins over the script's length: 100 frames with a 10-frame script still runs
    // 100. With neither count nor script, no frame runs.
    auto more = [&] { return frames > 0 ? result.frames < frames : script && !player.finished(); };
    while (running && more()) {
        app.runFrame();
        ++result.frames;
        // Must come before play(), or a wait would end one frame late.
        player.frameRan();
        play();
        if (auto* device = DeviceServices::of(app.world()); device && device->quitRequested()) {
            result.quitByGame = true;
            break;
        }
        if (stop.requested()) {
            result.stoppedBySignal = true;
            break;
        }
    }
    return result;
}

}  // namespace eng
