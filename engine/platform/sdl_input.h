#pragma once
// Turns SDL's mouse, touch and key events into the engine's input samples.
// The mouse's left button is one finger; every real touch is another. Finger
// ids are small numbers, kept while the finger is down and reused after.
#include <cstdint>
#include <vector>

#include "engine/core/input.h"

union SDL_Event;

namespace eng {

class SdlInputSource final : public InputSource {
public:
    // Window size in pixels: SDL's y runs down, the engine's runs up.
    void setWindowSize(int width, int height) { width_ = width; height_ = height; }
    void handleEvent(const SDL_Event& event);
    InputSample sample() override;

private:
    struct Finger {
        std::int64_t sdlId;  // kMouse for the mouse
        int id;
        Vec2 position;
        FingerState state;
    };
    static constexpr std::int64_t kMouse = -1;

    Finger* find(std::int64_t sdlId);
    int freeId() const;
    void press(std::int64_t sdlId, Vec2 position);
    void move(std::int64_t sdlId, Vec2 position);
    void lift(std::int64_t sdlId, FingerState how);
    Vec2 fromWindow(float x, float y) const { return {x, static_cast<float>(height_) - y}; }

    std::vector<Finger> fingers_;
    int width_ = 1, height_ = 1;
    bool backDown_ = false;
    bool backTapPending_ = false;
};

}  // namespace eng
