// relicvale: the game's entry point. Reads the command line, builds the world
// with every engine system, loads the main scene (whose entry component
// starts the game) and runs it in a window, or headless with --headless.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/app/device_services.h"
#include "engine/app/engine_setup.h"
#include "engine/app/headless_app.h"
#include "engine/app/headless_run.h"
#include "engine/app/input_script.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/io/asset_system.h"
#include "engine/io/scene_loader.h"
#include "engine/io/scene_types.h"
#include "engine/platform/heap_arenas.h"
#include "engine/platform/command_line.h"
#include "engine/app/desktop_device_services.h"
#include "engine/platform/window_front_end.h"
#include "engine/skeleton/skeleton_system.h"
#include "game/app/game_types.h"
#include "game/app/level_launch.h"
#include "game/app/shell/language.h"
#include "game/app/shell/localization.h"
#include "game/app/shell/translation_records.h"
#include "game/data/cultural_relic_center.h"
#include "game/data/stage_templates.h"
#include "game/framework/loaded_world.h"
#include "game/restoration/clean_materials.h"
#include "game/restoration/dirt_material.h"
#include "game/services/service_settings.h"
#include "game/services/services_scene_types.h"

namespace {

constexpr int kDefaultHeadlessFrames = 120;
constexpr const char* kMainScene = "scenes/main.json";

struct ContentPaths {
    std::filesystem::path content = RV_CONTENT_DIR;  // authored files
    std::filesystem::path art = RV_ART_DIR;          // pictures cooked at build time
    std::filesystem::path sounds = RV_SOUND_DIR;     // sounds rendered at build time
};

// With --level, asks the game flow to open that relic's level; false (with
// the valid range) when the catalogue has no such relic.
bool requestLevel(eng::World& world, const eng::LaunchOptions& options) {
    if (options.level < 0) return true;
    const auto* center = world.findComponent<rv::CulturalRelicCenter>();
    const int count = center ? center->GetCulturalRelicsCount() : 0;
    if (options.level >= count) {
        if (count == 0)
            std::fprintf(stderr, "relicvale: --level %d: the game has no levels\n", options.level);
        else
            std::fprintf(stderr, "relicvale: --level %d: there is no such level; the levels are 0 to %d\n",
                         options.level, count - 1);
        return false;
    }
    const rv::ELaunchStage stage = rv::ParseLaunchStage(options.stage).value_or(rv::ELaunchStage::Discovery);
    world.addSystem<rv::LevelLaunch>(options.level, stage);
    return true;
}

// Each launch draws a new series (the gate asks other questions); --seed repeats one.
void seedRandom(eng::World& world, const eng::LaunchOptions& options) {
    const std::uint64_t seed = options.seed ? *options.seed : (std::uint64_t(std::random_device{}()) << 32) ^ std::random_device{}();
    world.random().setSeed(seed);
    eng::log::debug("relicvale", "random seed " + std::to_string(seed));
}

// Everything a world needs before its first frame; false when the main scene does not load.
bool prepareWorld(eng::World& world, const eng::LaunchOptions& options, const ContentPaths& paths) {
    eng::EngineSetup setup;
    setup.contentFolder = paths.content;
    setup.artFolder = paths.art;
    setup.renderedSoundFolder = paths.sounds;
    eng::installEngineSystems(world, setup);
    rv::AddDirtMaterial(world.system<eng::AssetSystem>()->library());
    rv::AddCleanMaterials(world.system<eng::AssetSystem>()->library());
    eng::DesktopDeviceConfig device;
    device.language = options.language;
    device.dataFolder = options.dataDir;
    device.offline = options.offline;
    rv::ServiceSettings services;
    services.promotionBaseAddress = options.promotionBase;
    services.promotionSiteRoot = options.promotionSite;
    // Online means the cross-promotion service answers, when one is set.
    if (const auto endpoint = services.ServiceEndpoint(); !endpoint.host.empty()) {
        device.probeHost = endpoint.host;
        device.probePort = endpoint.port;
    }
    world.addSystem<eng::DesktopDeviceServices>(device);
    rv::InstallDesktopServices(world, services);
    rv::LoadTranslationFolder(paths.content / "localization", rv::Localization::Of(world));
    seedRandom(world, options);
    // Scene singletons are looked up in this world, already while the scene wakes up.
    rv::LoadedWorld::Set(&world);
    const eng::SceneTypes types = rv::MakeSceneTypes();
    // Relic stages load from their own files when a level first needs them.
    world.addSystem<rv::StageTemplates>(types, paths.content);
    const eng::SceneLoader loader(types, world.system<eng::AssetSystem>()->library(), paths.content);
    const eng::SceneLoadResult scene = loader.load(world, kMainScene);
    if (!scene) {
        std::fprintf(stderr, "relicvale: the main scene does not load: %s\n", scene.error.c_str());
        return false;
    }
    return requestLevel(world, options);
}

// Also spells the language the way the game names it.
std::optional<std::string> checkOptions(eng::LaunchOptions& options) {
    if (!options.language.empty()) {
        const auto language = rv::ParseLanguageIgnoringCase(options.language);
        if (!language) return "--language expects one of " + rv::LanguageNames() + "; got " + options.language;
        options.language = std::string(rv::ToString(*language));
    }
    if (const auto folder = std::filesystem::path(options.screenshot).parent_path();
        !options.screenshot.empty() && !folder.empty() && !std::filesystem::is_directory(folder))
        return "--screenshot: the folder " + folder.string() + " does not exist";
    for (const std::string* address : {&options.promotionBase, &options.promotionSite})
        if (!address->empty() && !eng::isWebLink(*address))
            return "--promotion-base and --promotion-site expect an http or https address, got " + *address;
    if (!options.stage.empty() && options.level < 0) return "--stage needs --level";
    if (!options.stage.empty() && !rv::ParseLaunchStage(options.stage))
        return "--stage expects discovery, dig, clean or repair, got " + options.stage;
    if (options.headless && !options.screenshot.empty())
        return "--screenshot needs a window (it cannot be combined with --headless)";
    return std::nullopt;
}

int runHeadless(const eng::LaunchOptions& options, const eng::InputScript* script, const ContentPaths& paths) {
    eng::HeadlessApp app;
    if (!prepareWorld(app.world(), options, paths)) return 1;
    const int frames = options.frames > 0 ? options.frames : script ? -1 : kDefaultHeadlessFrames;
    const eng::HeadlessRunResult result = eng::runHeadless(app, script, frames);
    eng::log::info("relicvale", "headless: ran " + std::to_string(result.frames) + " frames" +
                                    (result.stoppedBySignal ? " (stopped by a signal)" : ""));
    return 0;
}

int runWindowed(const eng::LaunchOptions& options, std::optional<eng::InputScript> script, const ContentPaths& paths) {
    eng::FrontEndOptions frontEndOptions;
    frontEndOptions.window.width = options.windowWidth;
    frontEndOptions.window.height = options.windowHeight;
    frontEndOptions.window.fullscreen = options.fullscreen;
    frontEndOptions.frames = options.frames;
    frontEndOptions.screenshot = options.screenshot;
    frontEndOptions.script = std::move(script);
    frontEndOptions.contentFolder = paths.content;
    frontEndOptions.cookedContentFolder = paths.art.parent_path();
    // The window opens first and the scene loads after it: the driver's set-up
    // then no longer runs between loading the scene and the first frame, which
    // starts every screen on what was just loaded instead of on a cold cache.
    std::unique_ptr<eng::WindowFrontEnd> frontEnd = eng::WindowFrontEnd::open(std::move(frontEndOptions));
    if (!frontEnd) {
        std::fprintf(stderr, "relicvale: no window could be opened (use --headless to run without one)\n");
        return 1;
    }
    eng::World world;  // destroyed before the window
    if (!prepareWorld(world, options, paths)) return 1;
    // The characters' skeleton files are read on workers, and loading ends
    // when they are in: the first frame builds the characters from them.
    if (auto* skeletons = world.system<eng::SkeletonSystem>()) {
        skeletons->prefetchNamedIn(world);
        skeletons->finishPrefetches();
    }
    return frontEnd->run(world);
}

}  // namespace

int main(int argc, char** argv) {
    eng::shareOneHeapAcrossThreads();
    const std::vector<std::string> args(argv + 1, argv + argc);
    const eng::LaunchParseResult parsed = eng::parseLaunchOptions(args);
    const std::string usage = eng::launchUsage("relicvale");
    if (!parsed.ok()) {
        std::fprintf(stderr, "relicvale: %s\n%s", parsed.error.c_str(), usage.c_str());
        return 2;
    }
    eng::LaunchOptions options = parsed.options;
    if (options.verbose) eng::log::setMinimumLevel(eng::LogLevel::Debug);
    if (options.help) {
        std::fputs(usage.c_str(), stdout);
        return 0;
    }
    if (auto problem = checkOptions(options)) {
        std::fprintf(stderr, "relicvale: %s\n", problem->c_str());
        return 2;
    }
    std::optional<eng::InputScript> script;
    if (!options.script.empty()) {
        script = eng::loadInputScript(options.script);
        if (!script->ok()) {
            std::fprintf(stderr, "relicvale: %s\n", script->error.c_str());
            return 2;
        }
    }
    const ContentPaths paths;
    if (options.headless) return runHeadless(options, script ? &*script : nullptr, paths);
    return runWindowed(options, std::move(script), paths);
}
