#pragma once
// Touch-script pieces shared by the tests that drive the real binary: points
// in the 1920x1080 layout and strokes over a piece.
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace rv::test {

struct LayoutPoint {
    float x, y;  // canvas units from the centre of the 1920x1080 layout
};

// A point as the script's share of the window, so any window size works.
inline std::string ScriptAt(LayoutPoint p) {
    std::ostringstream out;
    out << (960 + p.x) / 1920 * 100 << "% " << (540 + p.y) / 1080 * 100 << "%";
    return out.str();
}

// One stroke over a piece's box (half sizes in canvas units): rows and steps
// closer than the brush, as it shows on the screen, is wide.
inline std::string ScriptRub(LayoutPoint centre, LayoutPoint half, float brush, bool stopHalfway = false) {
    std::vector<float> rows;
    for (float y = -half.y + brush * 0.6f; y < half.y - brush * 0.3f; y += brush * 1.3f) rows.push_back(y);
    rows.push_back(half.y - brush * 0.6f);
    if (stopHalfway) rows.resize(rows.size() / 2);
    std::string out;
    bool down = false;
    for (std::size_t row = 0; row < rows.size(); ++row) {
        std::vector<float> xs;
        for (float x = -half.x + 8; x < half.x - 8; x += brush * 0.7f) xs.push_back(x);
        xs.push_back(half.x - 8);
        if (row % 2 == 1) std::reverse(xs.begin(), xs.end());
        for (float x : xs) {
            out += (down ? "move 0 " : "down 0 ") + ScriptAt({centre.x + x, centre.y + rows[row]}) + "\nwait 1\n";
            down = true;
        }
    }
    if (!stopHalfway) out += "up 0\nwait 2\n";
    return out;
}

}  // namespace rv::test
