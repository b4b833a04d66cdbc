#pragma once
// Helpers for tests of the road map and the game flow around it, on top of
// the game's own scene (LevelWorld started on its start screen).
#include <filesystem>
#include <string>

#include "tests/game/level_world.h"

namespace rv {
class LevelScreen;
class Level;
class User;
}  // namespace rv

namespace rv::test {

// A data folder for the save, shared by the worlds of one test and removed
// after it.
struct DataFolder {
    explicit DataFolder(const std::string& name);
    ~DataFolder();
    std::filesystem::path path;
};

LevelScreen& MapOf(LevelWorld& game);
Level& LevelOf(LevelWorld& game, int levelId);
User& PlayerOf(LevelWorld& game);
std::string StateOf(LevelWorld& game);

// The back key twice: the back buttons ask for a second press.
void PressBack(LevelWorld& game);
// The start button, then the slide up to the map.
void StartToMap(LevelWorld& game);
// Taps the level and runs until its game mode runs (false if it never does).
bool TapLevelUntilItRuns(LevelWorld& game, int levelId);
// Plays the running level to its end by touches: Discovery, Dig, the
// rubbing Clean stage and the Repair stage (a stand-in by its button).
void FinishRunningLevel(LevelWorld& game);

}  // namespace rv::test
