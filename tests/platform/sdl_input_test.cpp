/*
 * Feeds hand-made SDL events to SdlInputSource and checks what the next sample() reports, without
 * opening a window. Events pile up between samples, and a sample consumes the one-off parts, such
 * as a lift or a tapped key, so the number and place of the sample() calls is part of each test.
 * The last test passes the samples on to eng::Input and checks the touch phases it derives from
 * them.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "engine/platform/sdl_input.h"

namespace {

SDL_Event mouseButton(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = 0;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// SDL gives touch positions as fractions of the window from 0 to 1, not in pixels as for the
// mouse.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event key(Uint32 type, SDL_Keycode sym) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    return e;
}

}  // namespace

TEST(SdlInput, MouseIsOneFingerWithYUp) {
    eng::SdlInputSource in;
    in.setWindowSize(800, 600);
    in.handleEvent(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 50));
    auto s = in.sample();
    ASSERT_EQ(s.fingers.size(), 1u);
    // SDL counts y from the top: 600 - 50 = 550 from the bottom.
    EXPECT_EQ(s.fingers[0].position, (eng::Vec2{100, 550}));
    in.handleEvent(mouseButton(SDL_MOUSEBUTTONUP, 100, 50));
    s = in.sample();
    ASSERT_EQ(s.fingers.size(), 1u);
    EXPECT_EQ(s.fingers[0].state, eng::FingerState::Lifted);
    // A lifted finger is reported in one sample and gone from the next.
    EXPECT_TRUE(in.sample().fingers.empty());
}

TEST(SdlInput, TouchFingersKeepSmallStableIdsAndSyntheticMouseIsIgnored) {
    eng::SdlInputSource in;
    in.setWindowSize(1000, 1000);
    in.handleEvent(finger(SDL_FINGERDOWN, 9001, 0.1f, 0.1f));
    in.handleEvent(finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f));
    SDL_Event synthetic = mouseButton(SDL_MOUSEBUTTONDOWN, 100, 100);
    synthetic.button.which = SDL_TOUCH_MOUSEID;
    in.handleEvent(synthetic);
    auto s = in.sample();
    ASSERT_EQ(s.fingers.size(), 2u);
    EXPECT_EQ(s.fingers[0].fingerId, 0);
    EXPECT_EQ(s.fingers[1].fingerId, 1);
    in.handleEvent(finger(SDL_FINGERUP, 9001, 0.1f, 0.1f));
    // This sample reports the lift; only after it is id 0 free for the next finger.
    in.sample();
    in.handleEvent(finger(SDL_FINGERDOWN, 5, 0.2f, 0.2f));
    s = in.sample();
    ASSERT_EQ(s.fingers.size(), 2u);
    EXPECT_EQ(s.fingers[0].fingerId, 1);  // the second finger keeps its id
    EXPECT_EQ(s.fingers[1].fingerId, 0);  // the new one reuses the freed id
}

TEST(SdlInput, EscapeTappedBetweenFramesIsStillSeen) {
    eng::SdlInputSource in;
    in.handleEvent(key(SDL_KEYDOWN, SDLK_ESCAPE));
    in.handleEvent(key(SDL_KEYUP, SDLK_ESCAPE));
    // The press is latched until a sample reads it, even though the key is already up.
    EXPECT_TRUE(in.sample().backKeyDown);
    EXPECT_FALSE(in.sample().backKeyDown);
}

namespace {

// "id:phase" of every touch the engine reports after one sample of `in`.
std::string phasesAfterSample(eng::SdlInputSource& in, eng::Input& input, double& time) {
    input.apply(in.sample(), time += 0.1);
    // Indexed by the phase's numeric value, so the order must match the enum's.
    static const char* const names[] = {"began", "moved", "stationary", "ended", "cancelled"};
    std::string out;
    for (const eng::Touch& t : input.touches())
        out += (out.empty() ? "" : " ") + std::to_string(t.fingerId) + ":" + names[static_cast<int>(t.phase)];
    return out;
}

}  // namespace

TEST(SdlInput, ALiftAndAPressOfOneFingerEndOneTouchAndBeginAnother) {
    struct Case {
        const char* what;
        bool mouse;
        bool sameFrame;
        const char* afterLift;
        const char* afterPress;
    };
    // When both events fall before one frame, the ended touch still occupies id 0, so the new
    // press gets id 1 and keeps it in the next frame, where it is stationary.
    const Case cases[] = {
        {"mouse, press in the frame after the lift", true, false, "0:ended", "0:began"},
        {"mouse, lift and press before one frame", true, true, "0:ended 1:began", "1:stationary"},
        {"touch, press in the frame after the lift", false, false, "0:ended", "0:began"},
        {"touch, lift and press before one frame", false, true, "0:ended 1:began", "1:stationary"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::SdlInputSource in;
        in.setWindowSize(1000, 1000);
        eng::Input input;
        double time = 0;
        const auto press = [&] {
            in.handleEvent(c.mouse ? mouseButton(SDL_MOUSEBUTTONDOWN, 500, 500) : finger(SDL_FINGERDOWN, 42, 0.5f, 0.5f));
        };
        const auto lift = [&] {
            in.handleEvent(c.mouse ? mouseButton(SDL_MOUSEBUTTONUP, 500, 500) : finger(SDL_FINGERUP, 42, 0.5f, 0.5f));
        };
        press();
        EXPECT_EQ(phasesAfterSample(in, input, time), "0:began");
        lift();
        if (c.sameFrame) press();
        EXPECT_EQ(phasesAfterSample(in, input, time), c.afterLift);
        if (!c.sameFrame) press();
        EXPECT_EQ(phasesAfterSample(in, input, time), c.afterPress);
    }
}
