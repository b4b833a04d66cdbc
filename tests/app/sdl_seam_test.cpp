// The SDL seam stays closed: only the front-ends (engine/platform and the
// game's entry point, game/main.cpp) may see SDL or engine/platform. The game's
// libraries and the rest of the engine build without SDL (RV_WITH_SDL=OFF);
// this check keeps them that way in every build, SDL or not.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

bool isSource(const fs::path& file) {
    const std::string ext = file.extension().string();
    return ext == ".h" || ext == ".cpp";
}

// "path:line: text" for every include of SDL or engine/platform in `file`.
std::vector<std::string> forbiddenIncludes(const fs::path& file, const fs::path& root) {
    std::vector<std::string> found;
    std::ifstream in(file);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        const auto hash = line.find_first_not_of(" \t");
        if (hash == std::string::npos || line.compare(hash, 8, "#include") != 0) continue;
        const std::string target = line.substr(hash + 8);
        if (target.find("SDL") != std::string::npos || target.find("engine/platform/") != std::string::npos)
            found.push_back(fs::relative(file, root).string() + ":" + std::to_string(number) + ": " + line);
    }
    return found;
}

TEST(SdlSeam, NoGameOrNonPlatformEngineSourceIncludesSdlOrThePlatformFolder) {
    const fs::path root = RV_SOURCE_DIR;
    const fs::path frontEnds[] = {root / "engine" / "platform", root / "game" / "main.cpp"};
    std::vector<std::string> offenders;
    std::size_t checked = 0;
    for (const char* top : {"engine", "game", "tools", "tests/support"}) {
        for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
            const fs::path& file = entry.path();
            if (!entry.is_regular_file() || !isSource(file)) continue;
            bool frontEnd = false;
            for (const fs::path& allowed : frontEnds) {
                const std::string a = allowed.string(), f = file.string();
                frontEnd = frontEnd || f == a || f.starts_with(a + "/");
            }
            if (frontEnd) continue;
            ++checked;
            for (std::string& o : forbiddenIncludes(file, root)) offenders.push_back(std::move(o));
        }
    }
    EXPECT_GT(checked, 100u) << "the source tree was not found under " << root;
    for (const std::string& o : offenders) ADD_FAILURE() << o;
}

TEST(SdlSeam, NoGameModuleLinksTheSdlFrontEnd) {
    // Game modules are rv_module(...) lines; only the relicvale target links rv_platform.
    std::ifstream in(fs::path(RV_SOURCE_DIR) / "game" / "CMakeLists.txt");
    std::string line, module;
    bool sawModule = false;
    while (std::getline(in, line)) {
        if (line.starts_with("rv_module(")) module = line, sawModule = true;
        else if (!line.starts_with(" ")) module.clear();
        else if (!module.empty()) module += line;  // a continued DEPS list
        if (!module.empty() && (module.find("rv_platform") != std::string::npos || module.find("SDL2") != std::string::npos))
            ADD_FAILURE() << module;
    }
    EXPECT_TRUE(sawModule);
}

TEST(SdlSeam, TheBuildCanLeaveSdlOut) {
    // The option that proves the seam is documented where a builder looks.
    const fs::path root = RV_SOURCE_DIR;
    for (const fs::path& file : {root / "CMakeLists.txt", root / "README.md"}) {
        std::ifstream in(file);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_NE(text.find("RV_WITH_SDL"), std::string::npos) << file;
    }
}

}  // namespace
