#pragma once
// Runs a world in a window: SDL events become touches, the back key, resizes
// and pauses; every frame the world runs one frame and the scene renderer
// draws it. Sound goes to the audio device (silent when there is none).
//
//     auto frontEnd = eng::WindowFrontEnd::open(options);
//     if (frontEnd) return frontEnd->run(world);
//
// With a frame count or a script the frames take a fixed 1/60 s, so a run
// is the same every time; otherwise they take real time.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/app/input_script.h"
#include "engine/platform/frame_times.h"
#include "engine/platform/scene_renderer.h"
#include "engine/platform/window.h"

namespace eng {

class World;

struct FrontEndOptions {
    WindowConfig window;
    int frames = -1;          // > 0: stop after that many frames
    std::string screenshot;   // written from the last frame drawn
    std::optional<InputScript> script;  // scripted touches instead of mouse and touch
    bool audio = true;
    // Authored content and its cooked pictures (see SceneRenderer::setCookedContent).
    std::filesystem::path contentFolder, cookedContentFolder;
};

class WindowFrontEnd {
public:
    static std::unique_ptr<WindowFrontEnd> open(FrontEndOptions options);
    ~WindowFrontEnd();

    // Runs until the window closes, the game quits, the script says so or
    // the frame count is reached. Returns the process exit code.
    int run(World& world);

    Window& window() { return *window_; }
    SceneRenderer& renderer() { return *renderer_; }
    long long framesShown() const { return framesShown_; }
    // Frames that reached the screen; a still screen is not presented again.
    long long framesPresented() const { return framesPresented_; }
    // Main-thread time of each frame's logic so far.
    const FrameTimes& frameTimes() const { return frameTimes_; }

private:
    explicit WindowFrontEnd(FrontEndOptions options) : options_(std::move(options)) {}
    void attachAudio(World& world);
    void detachAudio(World& world);

    FrontEndOptions options_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<SceneRenderer> renderer_;  // before the window goes
    long long framesShown_ = 0;
    long long framesPresented_ = 0;
    FrameTimes frameTimes_;
};

}  // namespace eng
