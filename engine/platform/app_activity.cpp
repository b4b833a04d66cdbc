/*
 * Folds SDL window and app lifecycle events into three flags that together decide the pause, and
 * separately turns clock readings into bounded frame times; the two classes share no state, so the
 * caller has to restart() the clock after a pause.
 */
#include "engine/platform/app_activity.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/log.h"

namespace eng {

namespace {
constexpr float kFirstFrame = 1.0f / 60;
constexpr float kLongestFrame = 0.25f;
}  // namespace

bool AppActivity::handleEvent(const SDL_Event& e) {
    const bool before = paused();
    switch (e.type) {
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED: minimised_ = true; break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED: minimised_ = false; hidden_ = false; break;
                case SDL_WINDOWEVENT_HIDDEN: hidden_ = true; break;
                case SDL_WINDOWEVENT_SHOWN: hidden_ = false; break;
                default: break;
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND: background_ = true; break;
        case SDL_APP_WILLENTERFOREGROUND:
        case SDL_APP_DIDENTERFOREGROUND: background_ = false; break;
        default: break;
    }
    // Compares the combined state, so hiding an already minimised window returns false, and
    // showing it again leaves it paused until it is restored.
    if (paused() == before) return false;
    log::info("app", paused() ? "paused (in the background)" : "resumed");
    return true;
}

float FrameClock::tick(double now) {
    if (fixedStep_) return *fixedStep_;
    // Without an earlier tick, at the start or after restart(), the frame counts as 1/60 s rather
    // than zero.
    const double previous = last_.value_or(now - kFirstFrame);
    last_ = now;
    // A stall (a window drag, a debugger) is not worth more than a short frame.
    return static_cast<float>(std::clamp(now - previous, 0.0, double(kLongestFrame)));
}

}  // namespace eng
