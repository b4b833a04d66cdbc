// One run of the real game in a window under Xvfb, driven by a touch script:
// a folder of its own for the data folder, the script, the log and the
// screenshots, removed again when the run is dropped.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/color.h"
#include "tests/window/touch_script.h"

namespace eng {
class Texture;
}

namespace rv::test {

// How the game is started, beyond the options every run has (window size,
// English texts, the run's data folder and script).
struct GameRunOptions {
    std::string window = "960x540";
    bool offline = true;        // no cross-promotion requests
    std::string arguments;      // further options for the game, e.g. "--level 1 --stage clean"
    std::string environment;    // put before xvfb-run, e.g. "PATH=...:$PATH"

    static GameRunOptions WithArguments(std::string arguments) {
        GameRunOptions options;
        options.arguments = std::move(arguments);
        return options;
    }
};

class GameRun {
public:
    // `tag` names the run's folder (with the process id), so runs of
    // different tests never share one.
    explicit GameRun(const std::string& tag);
    ~GameRun();
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    const std::filesystem::path& dir() const { return _dir; }
    // The failing test's folder is left for a person to look at.
    void KeepFolder() { _keepFolder = true; }

    // Runs the game with the script; expects it to exit with 0 and returns its log.
    std::string Run(const std::string& script, const GameRunOptions& options = {}) const;

    // The script line that writes a screenshot into the run's folder.
    std::string Screenshot(const std::string& name) const;
    // A screenshot the run wrote, decoded (a failed expectation when missing).
    std::shared_ptr<eng::Texture> Shot(const std::string& name) const;
    // Copies a screenshot to the folder RV_KEEP_SCREENSHOTS names, if it names one.
    void Keep(const std::string& name) const;
    // The run's save file as the save tool dumps it (a failed expectation
    // when the file is missing or the tool refuses it).
    std::string DumpSave() const;

private:
    std::filesystem::path _dir;
    bool _keepFolder = false;
};

// The game binary's path; fails the calling test when it or xvfb-run is missing.
void RequireGameAndXvfb();
const std::filesystem::path& GameBinary();

// The name of the running test, usable in a file name.
std::string CurrentTestFileName();

// A fixture around one run folder: the game and Xvfb are checked before the
// test, and a failed test's folder is left behind for a person to look at.
template <class Base = ::testing::Test>
class GameRunTest : public Base {
protected:
    explicit GameRunTest(const std::string& prefix) : game(prefix + "-" + CurrentTestFileName()), dir(game.dir()) {}
    void SetUp() override { RequireGameAndXvfb(); }
    void TearDown() override {
        if (this->HasFailure()) game.KeepFolder();
    }

    std::string Run(const std::string& script, const GameRunOptions& options = {}) { return game.Run(script, options); }
    std::string Screenshot(const std::string& name) const { return game.Screenshot(name); }
    std::shared_ptr<eng::Texture> Shot(const std::string& name) const { return game.Shot(name); }
    void Keep(const std::string& name) const { game.Keep(name); }
    std::string DumpSave() const { return game.DumpSave(); }

    GameRun game;
    const std::filesystem::path dir;
};

// The mean colour of a region of a screenshot, given in shares of the
// picture; transparent texels count as `under`.
struct MeanColour {
    double r = 0, g = 0, b = 0;
    double brightness() const { return (r + g + b) / 3; }
    double distance(const MeanColour& o) const;
};
MeanColour MeanOf(const eng::Texture& picture, double x0, double y0, double x1, double y1, MeanColour under = {});

// The share of pixels in a box (half its side in canvas units) around a
// point of the 1920x1080 layout that `keep` accepts.
double ShareAround(const eng::Texture& picture, LayoutPoint p, float half, const std::function<bool(eng::Color32)>& keep);

// The green bronze of relic 0, the cauldron.
bool CauldronBronze(eng::Color32 c);

// The number on a save-tool dump line, e.g. "user 0 record 0 position.x"
// in "user 0 record 0 position.x -635 (0x...)" (a failed expectation when missing).
float DumpedValue(const std::string& dump, const std::string& key);

// Where the parental gate's answer button for `digit` (1..9) sits, as a script position.
std::string GateDigitButton(int digit);

// The answers of the questions the parental gate asked, in order (from a --verbose log).
std::vector<int> GateAnswers(const std::string& log);

}  // namespace rv::test
