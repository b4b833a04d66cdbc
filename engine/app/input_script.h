#pragma once
// Scripted touches: a small text format that drives a run without a person.
// The game's --script option and the tests read the same format.
//
//     # comment; blank lines are ignored
//     wait 30                 run 30 frames
//     down 0 960 540          finger 0 touches the screen at (960, 540)
//     move 0 50% 25%          finger 0 moves; a "%" value is a share of the screen size
//     up 0                    finger 0 lifts      (cancel 0: the touch is cancelled)
//     tap 960 540             finger 0 down, one frame, up, one frame
//     back                    the back key: down one frame, up one frame
//     screenshot shots/a.png  write the frame just drawn as PNG (window builds)
//     quit                    end the run
//
// Positions are screen pixels with the origin at the bottom-left, as touches are.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/world.h"

namespace eng {

class ScriptedInput;

struct ScriptCoord {
    float value = 0;
    bool percent = false;
    float resolve(int extent) const { return percent ? value / 100.0f * static_cast<float>(extent) : value; }
};

struct ScriptStep {
    enum class Kind { Wait, Down, Move, Up, Cancel, BackDown, BackUp, Screenshot, Quit };
    Kind kind = Kind::Wait;
    int frames = 0;  // Wait
    int finger = 0;
    ScriptCoord x, y;
    std::string file;  // Screenshot
    int line = 0;      // where it was written, for messages
};

struct InputScript {
    std::vector<ScriptStep> steps;
    std::string error;  // empty when every line was understood
    bool ok() const { return error.empty(); }
};

// All or nothing: the first bad line makes the whole script an error naming the line.
InputScript parseInputScript(std::string_view text);
InputScript loadInputScript(const std::filesystem::path& file);

// What the front-end must do after the steps that are due.
struct ScriptActions {
    std::vector<std::string> screenshots;
    bool quit = false;
};

// Plays a script frame by frame. Call apply() before the first frame and
// after every frame, then frameRan() once per frame that ran:
//
//     player.apply(input, screen);            // steps before the first frame
//     loop: runFrame(); actions = (player.frameRan(), player.apply(input, screen));
class ScriptPlayer {
public:
    explicit ScriptPlayer(std::vector<ScriptStep> steps = {}) : steps_(std::move(steps)) {}

    // Carries out every step up to the next wait that still has frames to run.
    ScriptActions apply(ScriptedInput& input, ScreenSize screen);
    // One frame has run: the current wait (if any) is one frame shorter.
    void frameRan();
    bool finished() const { return next_ >= steps_.size(); }

private:
    std::vector<ScriptStep> steps_;
    std::size_t next_ = 0;
    int waited_ = 0;  // frames already run of the wait at next_
};

}  // namespace eng
