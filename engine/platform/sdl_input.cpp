/*
 * Keeps a list of mouse and touch contacts that fills up between frames. handleEvent only changes
 * that list and the back-key flags; sample then copies them out and drops the contacts that are no
 * longer down. An ended contact therefore stays listed until the next sample, which reports its
 * final state once. Positions are converted when an event arrives, so setWindowSize must be
 * current before events are handled.
 */
#include "engine/platform/sdl_input.h"

#include <SDL.h>

#include <algorithm>

namespace eng {

// Skips contacts that have ended but wait to be sampled, so a quick second press under the same
// SDL id becomes a new entry. The pointer is good only until fingers_ grows or shrinks.
SdlInputSource::Finger* SdlInputSource::find(std::int64_t sdlId) {
    for (auto& f : fingers_)
        if (f.sdlId == sdlId && f.state == FingerState::Down) return &f;
    return nullptr;
}

int SdlInputSource::freeId() const {
    // Takes the lowest id no entry holds: with 0 and 2 in the list it returns 1. Ended but
    // unsampled fingers still count, so one sample never carries the same id twice.
    for (int id = 0;; ++id)
        if (std::none_of(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.id == id; })) return id;
}

void SdlInputSource::press(std::int64_t sdlId, Vec2 position) {
    if (Finger* f = find(sdlId)) {
        f->position = position;  // a second press without a lift: keep the finger
        return;
    }
    fingers_.push_back({sdlId, freeId(), position, FingerState::Down});
}

void SdlInputSource::move(std::int64_t sdlId, Vec2 position) {
    // Motion with nothing down, such as a hovering mouse, is dropped here.
    if (Finger* f = find(sdlId)) f->position = position;
}

void SdlInputSource::lift(std::int64_t sdlId, FingerState how) {
    if (Finger* f = find(sdlId)) f->state = how;
}

void SdlInputSource::handleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            // Touches also arrive as synthetic mouse events; they are handled as fingers.
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                press(kMouse, fromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID)
                move(kMouse, fromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) lift(kMouse, FingerState::Lifted);
            break;
        case SDL_FINGERDOWN:
            // SDL gives touch positions as fractions of the window, so they are scaled to pixels
            // before y is flipped. In a 1280 by 720 window, (0.5, 0.25) becomes (640, 180) and
            // then (640, 540).
            press(e.tfinger.fingerId, fromWindow(e.tfinger.x * static_cast<float>(width_), e.tfinger.y * static_cast<float>(height_)));
            break;
        case SDL_FINGERMOTION:
            move(e.tfinger.fingerId, fromWindow(e.tfinger.x * static_cast<float>(width_), e.tfinger.y * static_cast<float>(height_)));
            break;
        case SDL_FINGERUP:
            lift(e.tfinger.fingerId, FingerState::Lifted);
            break;
        case SDL_KEYDOWN:
            if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) backDown_ = true;
            break;
        case SDL_KEYUP:
            // A release counts only if its press was seen here.
            if ((e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) && backDown_) {
                backDown_ = false;
                backTapPending_ = true;
            }
            break;
        case SDL_WINDOWEVENT:
            // A window that loses focus loses its pointer: no finger stays stuck down.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                for (auto& f : fingers_)
                    if (f.state == FingerState::Down) f.state = FingerState::Cancelled;
            break;
        default:
            break;
    }
}

InputSample SdlInputSource::sample() {
    InputSample s;
    for (const auto& f : fingers_) s.fingers.push_back({f.id, f.position, f.state});
    std::erase_if(fingers_, [](const Finger& f) { return f.state != FingerState::Down; });
    // A press and release between two frames still shows as one frame held
    // and one released.
    s.backKeyDown = backDown_ || backTapPending_;
    backTapPending_ = false;
    return s;
}

}  // namespace eng
