/*
 * Runs the game binary as a child process under xvfb-run and turns what it leaves behind into
 * values a test can check. A run owns a temporary folder; Run() writes the script there, blocks
 * until the game exits and returns the log, after which the screenshots and the save can be read
 * from the same folder. The free functions work on those results: they average or count pixels,
 * pick numbers out of a dump or a log, and build script positions. Problems are mostly reported as
 * test failures that let the caller go on, so returned pointers need a check before use.
 */
#include "tests/window/game_run.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <algorithm>
#include <cmath>

#include "engine/core/texture.h"
#include "engine/io/scene_assets.h"

namespace fs = std::filesystem;

namespace rv::test {

const fs::path& GameBinary() {
    static const fs::path binary = RV_BINARY_DIR "/game/relicvale";
    return binary;
}

// A failed ASSERT leaves only this function. Called from SetUp(), it still makes GoogleTest skip
// the test body.
void RequireGameAndXvfb() {
    ASSERT_TRUE(fs::exists(GameBinary())) << "relicvale is not built";
    ASSERT_EQ(std::system("command -v xvfb-run > /dev/null 2>&1"), 0) << "xvfb-run is missing: run tools/install-deps.sh";
}

std::string CurrentTestFileName() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? info->name() : "none";
    // Parameterised tests have a slash in their name, which would otherwise split the folder name
    // into two levels: "Plays/Relic0" becomes "Plays-Relic0".
    for (char& c : name)
        if (c == '/') c = '-';
    return name;
}

GameRun::GameRun(const std::string& tag)
    : _dir(fs::temp_directory_path() / ("relicvale-" + tag + "-" + std::to_string(::getpid()))) {
    // Clears leftovers of an earlier process that had the same id. Two live runs in one process
    // need different tags, or the second would empty the first one's folder here.
    fs::remove_all(_dir);
    fs::create_directories(_dir);
}

GameRun::~GameRun() {
    if (_keepFolder) return;
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    fs::remove_all(_dir, ignored);
}

std::string GameRun::Run(const std::string& script, const GameRunOptions& options) const {
    // The temporary stream closes at the end of this statement, so the script is fully written
    // before the game starts. Script and log are replaced by each call, but the data folder stays,
    // which lets a second call act as a restart with the saved state.
    std::ofstream(_dir / "script.txt") << script;
    // The shader cache lives in the run's folder: a cache shared between
    // runs is written from a driver thread while the game exits.
    const std::string command = options.environment + " xvfb-run -a -s \"-screen 0 1920x1080x24\" env MESA_SHADER_CACHE_DIR=" +
                                (_dir / "mesa").string() + " SDL_AUDIODRIVER=dummy LSAN_OPTIONS=suppressions=" RV_SOURCE_DIR
                                "/tools/lsan.supp " + GameBinary().string() + " --window " + options.window +
                                (options.offline ? " --offline" : "") + " --language English " + options.arguments +
                                " --data-dir " + (_dir / "data").string() + " --script " + (_dir / "script.txt").string() +
                                " > " + (_dir / "log").string() + " 2>&1";
    const int status = std::system(command.c_str());
    // system() returns a wait status, not the exit code: an exit with 1 arrives as 256 on Linux,
    // hence the macros. The expectation is not fatal, so the log is still returned after a failed
    // run.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    std::ifstream in(_dir / "log");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string GameRun::Screenshot(const std::string& name) const { return "screenshot " + (_dir / name).string() + "\n"; }

std::shared_ptr<eng::Texture> GameRun::Shot(const std::string& name) const {
    auto picture = eng::decodePngFile(_dir / name);
    EXPECT_NE(picture, nullptr) << name;
    return picture;
}

void GameRun::Keep(const std::string& name) const {
    // Without the variable nothing is copied, and a failed copy is ignored, so keeping pictures
    // can't change a test's result.
    if (const char* keep = std::getenv("RV_KEEP_SCREENSHOTS")) {
        std::error_code ignored;
        fs::copy_file(_dir / name, fs::path(keep) / name, fs::copy_options::overwrite_existing, ignored);
    }
}

std::string GameRun::DumpSave() const {
    const fs::path save = _dir / "data" / "relic_vale_save.dat";
    EXPECT_TRUE(fs::exists(save)) << "no save file in " << _dir;
    const fs::path dump = _dir / "dump.txt";
    // Error output goes into the dump too, so the tool's message is in the returned text when it
    // fails.
    const std::string command = RV_BINARY_DIR "/tools/relicvale-save dump " + save.string() + " > " + dump.string() + " 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream in(dump);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

float DumpedValue(const std::string& dump, const std::string& key) {
    // The added space stops a key from matching the start of a longer one. The search takes the
    // first hit anywhere in the text, so pass the full key with its user and record.
    const std::size_t at = dump.find(key + " ");
    if (at == std::string::npos) {
        ADD_FAILURE() << "no " << key << " in\n" << dump;
        return 0;
    }
    // stof stops at the first character that is no part of a number: from "-635 (0x...)" it reads
    // -635.
    return std::stof(dump.substr(at + key.size() + 1));
}

double ShareAround(const eng::Texture& picture, LayoutPoint p, float half, const std::function<bool(eng::Color32)>& keep) {
    int count = 0, kept = 0;
    // Scales layout units to the picture's real size. At 960x540 both factors are 0.5, so a box
    // with half = 20 around {-590, -280} covers columns 175 to 194 and rows 120 to 139. The box is
    // not clipped, so it has to lie within the picture.
    const float sx = picture.width() / 1920.0f, sy = picture.height() / 1080.0f;
    for (int y = static_cast<int>((540 + p.y - half) * sy); y < static_cast<int>((540 + p.y + half) * sy); ++y)
        for (int x = static_cast<int>((960 + p.x - half) * sx); x < static_cast<int>((960 + p.x + half) * sx); ++x) {
            kept += keep(picture.pixel(x, y)) ? 1 : 0;
            ++count;
        }
    return count ? static_cast<double>(kept) / count : 0;
}

// Green must lead red by more than 20 but blue by any amount: (90, 120, 100) passes, (110, 120,
// 100) does not.
bool CauldronBronze(eng::Color32 c) { return c.g > c.r + 20 && c.g > c.b; }

double MeanColour::distance(const MeanColour& o) const {
    // The largest channel difference counts, so one channel that is far off isn't averaged away by
    // two that match.
    return std::max({std::abs(r - o.r), std::abs(g - o.g), std::abs(b - o.b)});
}

MeanColour MeanOf(const eng::Texture& picture, double x0, double y0, double x1, double y1, MeanColour under) {
    MeanColour mean;
    int count = 0;
    // Shares are cut down to whole pixels and the end is left out: 0.02 to 0.08 of 540 rows means
    // rows 10 to 42.
    for (int y = static_cast<int>(y0 * picture.height()); y < static_cast<int>(y1 * picture.height()); ++y)
        for (int x = static_cast<int>(x0 * picture.width()); x < static_cast<int>(x1 * picture.width()); ++x) {
            const eng::Color32 c = picture.pixel(x, y);
            const double a = c.a / 255.0;
            // Blends by alpha: at alpha 51 (a = 0.2) a red of 200 over 100 adds 40 + 80 = 120.
            mean.r += c.r * a + under.r * (1 - a);
            mean.g += c.g * a + under.g * (1 - a);
            mean.b += c.b * a + under.b * (1 - a);
            ++count;
        }
    // An empty region skips the division and yields black.
    if (count > 0) mean.r /= count, mean.g /= count, mean.b /= count;
    return mean;
}

std::string GateDigitButton(int digit) {
    // The nine answer buttons stand in one row, 150 units apart, on the 1920×1080 canvas.
    std::ostringstream out;
    // Digit 1 is centred at x = 360, so digit 5 gives 960 of 1920, or 50%. The digit's range is
    // not checked.
    out << (360.0 + (digit - 1) * 150.0) / 1920.0 * 100.0 << "% 32.4%";
    return out.str();
}

std::vector<int> GateAnswers(const std::string& log) {
    // Each operand and the answer is one digit; group 4 is the answer, so "question: 3 + 4 = 7"
    // yields 7.
    static const std::regex question(R"(question: (\d) ([+-]) (\d) = (\d))");
    std::vector<int> answers;
    for (auto it = std::sregex_iterator(log.begin(), log.end(), question); it != std::sregex_iterator(); ++it)
        answers.push_back(std::stoi((*it)[4]));
    return answers;
}

}  // namespace rv::test
