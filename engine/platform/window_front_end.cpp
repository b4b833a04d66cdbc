#include "engine/platform/window_front_end.h"

#include <SDL.h>

#include <cstdio>
#include <ctime>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/app/audio_output.h"
#include "engine/app/device_services.h"
#include "engine/audio/sound_library.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/app_activity.h"
#include "engine/platform/sdl_audio_sink.h"
#include "engine/platform/sdl_input.h"

namespace eng {

namespace {

constexpr float kFixedStep = 1.0f / 60;
constexpr double kFrameBudget = 1.0 / 60;
// A still screen is shown again at least this often, in case the window
// system lost what was shown without saying so.
constexpr double kIdleRedrawInterval = 5.0;

double secondsNow() { return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency()); }

// Events after which what the window shows must be drawn again.
bool needsRedraw(const SDL_Event& e) {
    if (e.type == SDL_RENDER_TARGETS_RESET || e.type == SDL_RENDER_DEVICE_RESET) return true;
    return e.type == SDL_WINDOWEVENT &&
           (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
            e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
            e.window.event == SDL_WINDOWEVENT_RESIZED);
}

bool isResize(const SDL_Event& e) {
    return e.type == SDL_WINDOWEVENT &&
           (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED);
}

// Decoded pictures and rendered clips are large buffers that live a short
// while (a picture's texels until upload). The C library's own threshold for
// giving such buffers straight back to the system rises with the first one
// freed, after which later ones stay in the heap: fix it, so a screen's
// pictures leave the process when they are released.
void returnLargeBuffersToTheSystem() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
}

// On the monotonic clock, which a launcher measuring start-up shares.
void logFirstPresent() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    char text[64];
    std::snprintf(text, sizeof text, "first frame presented at monotonic %.6f s", double(now.tv_sec) + double(now.tv_nsec) / 1e9);
    log::debug("app", text);
}

void saveFrame(Window& window, const std::string& file) {
    if (!file.empty()) writePng(file, window.readPixels());
}

}  // namespace

std::unique_ptr<WindowFrontEnd> WindowFrontEnd::open(FrontEndOptions options) {
    returnLargeBuffersToTheSystem();
    std::unique_ptr<WindowFrontEnd> frontEnd(new WindowFrontEnd(std::move(options)));
    // Counted and scripted runs go as fast as they can; people get vsync.
    const bool paced = frontEnd->options_.frames <= 0 && !frontEnd->options_.script;
    WindowConfig config = frontEnd->options_.window;
    config.vsync = config.vsync || paced;
    frontEnd->window_ = Window::open(config);
    if (!frontEnd->window_) return nullptr;
    frontEnd->renderer_ = std::make_unique<SceneRenderer>(frontEnd->window_->renderer());
    if (!frontEnd->options_.contentFolder.empty())
        frontEnd->renderer_->setCookedContent(frontEnd->options_.contentFolder, frontEnd->options_.cookedContentFolder);
    return frontEnd;
}

WindowFrontEnd::~WindowFrontEnd() { renderer_.reset(); }

void WindowFrontEnd::attachAudio(World& world) {
    auto* output = world.system<AudioOutput>();
    if (!output || !options_.audio) return;
    auto sink = SdlAudioSink::open(output->mixer());
    if (!sink) return;  // silent: the null sink stays
    SdlAudioSink* device = sink.get();
    output->setSink(std::move(sink), [device](bool paused) { device->setPaused(paused); });
}

void WindowFrontEnd::detachAudio(World& world) {
    if (auto* output = world.system<AudioOutput>()) output->setSink(nullptr);
}

int WindowFrontEnd::run(World& world) {
    const bool scripted = options_.script.has_value();
    SdlInputSource* mouse = nullptr;  // owned by world.input()
    ScriptedInput* script = nullptr;  // likewise
    if (scripted) {
        auto input = std::make_unique<ScriptedInput>();
        script = input.get();
        world.input().setSource(std::move(input));
    } else {
        auto input = std::make_unique<SdlInputSource>();
        mouse = input.get();
        world.input().setSource(std::move(input));
    }
    auto fitToWindow = [&] {
        const ScreenSize size = window_->outputSize();
        world.setScreenSize(size);
        if (mouse) mouse->setWindowSize(size.width, size.height);
    };
    fitToWindow();

    ScriptPlayer player(scripted ? options_.script->steps : std::vector<ScriptStep>{});
    if (script) player.apply(*script, world.screenSize());  // steps before the first frame
    FrameClock clock(options_.frames > 0 || scripted ? std::optional<float>(kFixedStep) : std::nullopt);
    AppActivity activity;
    auto* audio = world.system<AudioOutput>();
    bool running = true;
    // People's runs show a still screen without drawing it again every
    // frame; counted and scripted runs draw every frame (their screenshots
    // read what was drawn last).
    renderer_->setSkipUnchanged(!clock.isFixed());
    // No frame waits for the synthesiser: music renders on a worker thread.
    if (auto* sounds = world.system<SoundLibrary>()) sounds->setBackgroundRendering(true);
    double lastShown = secondsNow();

    while (running) {
        for (SDL_Event e; SDL_PollEvent(&e);) {
            if (e.type == SDL_QUIT) running = false;
            if (isResize(e)) fitToWindow();
            if (needsRedraw(e)) renderer_->invalidate();
            if (activity.handleEvent(e)) {
                if (audio) audio->setPaused(activity.paused());
                clock.restart();
            }
            if (mouse) mouse->handleEvent(e);
        }
        if (!running) break;
        if (activity.paused()) {
            SDL_WaitEventTimeout(nullptr, 100);
            continue;
        }
        const double start = secondsNow();
        world.runFrame(clock.tick(start));
        const double logic = secondsNow() - start;
        frameTimes_.add(logic);
        if (logic > 0.001)
            log::debug("app", "frame " + std::to_string(framesShown_ + 1) + ": " + std::to_string(logic * 1000) + " ms of logic");
        if (start - lastShown >= kIdleRedrawInterval) renderer_->invalidate();
        const bool drawn = renderer_->draw(world);
        if (drawn) lastShown = start;
        ++framesShown_;

        if (script) {
            player.frameRan();
            const ScriptActions actions = player.apply(*script, world.screenSize());
            for (const auto& file : actions.screenshots) saveFrame(*window_, file);
            if (actions.quit) running = false;
        }
        const bool lastFrame = !running || (options_.frames > 0 && framesShown_ >= options_.frames) ||
                               (DeviceServices::of(world) && DeviceServices::of(world)->quitRequested());
        if (lastFrame) {
            saveFrame(*window_, options_.screenshot);
            running = false;
        }
        if (drawn) {
            window_->present();
            if (++framesPresented_ == 1) logFirstPresent();
        }
        // Opening a sound device can take a tenth of a second of probing
        // drivers; the first picture does not wait for it.
        if (framesShown_ == 1 && running) attachAudio(world);
        if (!clock.isFixed()) {
            const double spent = secondsNow() - start;
            if (spent < kFrameBudget) SDL_Delay(static_cast<Uint32>((kFrameBudget - spent) * 1000));
        }
    }
    detachAudio(world);
    log::info("app", "frame logic: " + frameTimes_.summary());
    log::info("app", "stopped after " + std::to_string(framesShown_) + " frames (" + std::to_string(framesPresented_) +
                         " presented)");
    return 0;
}

}  // namespace eng
