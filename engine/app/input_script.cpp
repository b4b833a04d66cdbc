/*
 * Turns script text into a flat list of steps and plays that list against scripted input. Parsing
 * expands the short commands into plain steps and waits, so the player knows no tap or back. The
 * player keeps its position and the frames already waited between calls: apply() carries out steps
 * until a wait holds it, and frameRan() moves that wait on.
 */
#include "engine/app/input_script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/input.h"
#include "engine/core/log.h"

namespace eng {

namespace {

std::vector<std::string> splitWords(std::string_view line) {
    std::vector<std::string> words;
    std::istringstream in{std::string(line)};
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

bool parseInt(const std::string& text, int& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // The whole word must be used up, so "12x" fails, as does a number too large for int.
    return ec == std::errc() && ptr == end;
}

bool parseCoord(std::string text, ScriptCoord& out) {
    // For "50%" the sign is removed and 50 is kept; the share is worked out only when the step is
    // played. A lone "%" leaves no text and is refused.
    out.percent = !text.empty() && text.back() == '%';
    if (out.percent) text.pop_back();
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out.value);
    return !text.empty() && ec == std::errc() && ptr == end && std::isfinite(out.value);
}

bool printable(std::string_view word) {
    constexpr std::size_t kLongestEcho = 40;
    return word.size() <= kLongestEcho &&
           std::all_of(word.begin(), word.end(), [](unsigned char c) { return c >= 0x20 && c < 0x7f; });
}

// Bytes no text file holds (control characters other than tab and line ends).
bool binary(std::string_view line) {
    return std::any_of(line.begin(), line.end(), [](unsigned char c) { return c < 0x20 && c != '\t' && c != '\r'; });
}

// Turns one line into steps; returns an error text or "".
std::string parseLine(const std::vector<std::string>& w, int line, std::vector<ScriptStep>& out) {
    using K = ScriptStep::Kind;
    // Needs at least one word; parseInputScript() skips blank lines before calling.
    const std::string& cmd = w[0];
    auto need = [&](std::size_t n) { return w.size() == n + 1; };
    auto step = [&](K kind) {
        ScriptStep s;
        s.kind = kind;
        s.line = line;
        return s;
    };
    auto wait = [&](int frames) {
        ScriptStep s = step(K::Wait);
        s.frames = frames;
        return s;
    };
    if (cmd == "wait") {
        ScriptStep s = step(K::Wait);
        // need() comes first in each of these tests, because the short circuit keeps w[1] and
        // later words from being read when they are absent.
        if (!need(1) || !parseInt(w[1], s.frames) || s.frames < 0) return "wait expects a number of frames";
        out.push_back(s);
    } else if (cmd == "down" || cmd == "move") {
        ScriptStep s = step(cmd == "down" ? K::Down : K::Move);
        if (!need(3) || !parseInt(w[1], s.finger) || s.finger < 0 || !parseCoord(w[2], s.x) || !parseCoord(w[3], s.y))
            return cmd + " expects FINGER X Y";
        out.push_back(s);
    } else if (cmd == "up" || cmd == "cancel") {
        ScriptStep s = step(cmd == "up" ? K::Up : K::Cancel);
        if (!need(1) || !parseInt(w[1], s.finger) || s.finger < 0) return cmd + " expects FINGER";
        out.push_back(s);
    } else if (cmd == "tap") {
        // The finger is left at its default, 0. A tap becomes down, wait 1, up, wait 1, so that a
        // frame runs with the finger down and another after it lifts.
        ScriptStep s = step(K::Down);
        if (!need(2) || !parseCoord(w[1], s.x) || !parseCoord(w[2], s.y)) return "tap expects X Y";
        out.push_back(s);
        out.push_back(wait(1));
        out.push_back(step(K::Up));
        out.push_back(wait(1));
    } else if (cmd == "back") {
        if (!need(0)) return "back takes no arguments";
        out.push_back(step(K::BackDown));
        out.push_back(wait(1));
        out.push_back(step(K::BackUp));
        out.push_back(wait(1));
    } else if (cmd == "screenshot") {
        ScriptStep s = step(K::Screenshot);
        if (!need(1)) return "screenshot expects one file name";
        s.file = w[1];
        out.push_back(s);
    } else if (cmd == "quit") {
        if (!need(0)) return "quit takes no arguments";
        out.push_back(step(K::Quit));
    } else if (printable(cmd)) {
        return "unknown command '" + cmd + "'";
    } else {
        return "unknown command";  // not text: echoing it would scramble the terminal
    }
    return "";
}

}  // namespace

InputScript parseInputScript(std::string_view text) {
    InputScript script;
    std::istringstream in{std::string(text)};
    int lineNumber = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNumber;
        if (binary(line)) {
            // Steps from earlier good lines are dropped, so a failed script can never be played in
            // part.
            script.steps.clear();
            script.error = "line " + std::to_string(lineNumber) + ": not text (is this a script?)";
            return script;
        }
        // Without a '#', find() gives npos and the whole line stays. The cut is made anywhere in
        // the line, so a file name cannot contain '#'.
        line = line.substr(0, line.find('#'));
        const auto words = splitWords(line);
        if (words.empty()) continue;
        if (std::string error = parseLine(words, lineNumber, script.steps); !error.empty()) {
            script.steps.clear();
            script.error = "line " + std::to_string(lineNumber) + ": " + error;
            return script;
        }
    }
    return script;
}

InputScript loadInputScript(const std::filesystem::path& file) {
    // Checked apart because opening a folder as a stream can succeed on Linux. The error_code form
    // does not throw; a missing file gives false here and fails at the open below.
    if (std::error_code ec; std::filesystem::is_directory(file, ec)) {
        InputScript script;
        script.error = "cannot read " + file.string() + ": it is a folder, not a script file";
        return script;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        InputScript script;
        script.error = "cannot read " + file.string();
        return script;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // An empty file sets the fail bit on the text stream, not on this one, so it passes and gives
    // a valid script without steps.
    if (in.bad()) {
        InputScript script;
        script.error = "cannot read " + file.string();
        return script;
    }
    InputScript script = parseInputScript(text.str());
    if (!script.ok()) script.error = file.string() + ": " + script.error;
    return script;
}

ScriptActions ScriptPlayer::apply(ScriptedInput& input, ScreenSize screen) {
    using K = ScriptStep::Kind;
    ScriptActions actions;
    for (; next_ < steps_.size(); ++next_) {
        const ScriptStep& s = steps_[next_];
        // Percentages use the screen size passed to this call: 50% of a width of 1920 is 960.
        const Vec2 at{s.x.resolve(screen.width), s.y.resolve(screen.height)};
        switch (s.kind) {
            case K::Wait:
                // For "wait 2", the calls after 0 and 1 frames return here; after the second frame
                // 2 < 2 is false, the counter is reset for the next wait and the following steps
                // run in the same call. "wait 0" never holds.
                if (waited_ < s.frames) return actions;
                waited_ = 0;
                break;
            case K::Down: input.fingerDown(s.finger, at); break;
            case K::Move: input.fingerMove(s.finger, at); break;
            case K::Up: input.fingerUp(s.finger); break;
            case K::Cancel: input.fingerCancel(s.finger); break;
            case K::BackDown: input.setBackKey(true); break;
            case K::BackUp: input.setBackKey(false); break;
            case K::Screenshot: actions.screenshots.push_back(s.file); break;
            case K::Quit:
                actions.quit = true;
                // The return skips the loop's own increment, so step past the quit here or the
                // next call would report it again.
                ++next_;
                return actions;
        }
    }
    return actions;
}

void ScriptPlayer::frameRan() {
    // The range check comes first because next_ equals the step count once the script is finished.
    // Frames that run while no wait is current are not counted.
    if (next_ < steps_.size() && steps_[next_].kind == ScriptStep::Kind::Wait) ++waited_;
}

}  // namespace eng
