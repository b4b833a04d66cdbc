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

// One finger pressed at `from`, moved to `to` in a few steps and lifted.
inline std::string ScriptDrag(LayoutPoint from, LayoutPoint to) {
    std::string out = "down 0 " + ScriptAt(from) + "\nwait 1\n";
    constexpr int kSteps = 8;
    for (int i = 1; i <= kSteps; ++i) {
        const float t = static_cast<float>(i) / kSteps;
        out += "move 0 " + ScriptAt({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t}) + "\nwait 1\n";
    }
    return out + "up 0\nwait 2\n";
}

// Relic 0's Repair stage (content/scenes/relics/bronze_cauldron/repair.json):
// the finished picture at (0, -20), where each fragment waits and its place.
struct RepairDrag {
    LayoutPoint from, to;
};
inline const std::vector<RepairDrag> kBronzeCauldronFragments{
    {{-640, 240}, {-140, 120}}, {{640, 240}, {145, 125}}, {{640, -210}, {-145, -160}}, {{-640, -100}, {135, -160}}};
constexpr LayoutPoint kBronzeCauldronDecoy{-330, 350};
constexpr LayoutPoint kBronzeCauldronPicture{0, -20};
constexpr LayoutPoint kBronzeCauldronCheck{-160, -420};

// Plays that stage from the frame it is uncovered: every fragment onto its
// place (the decoy tried on the last place first), the sponge over the whole
// picture, the check button. `shot(name)` adds a screenshot line (or nothing).
template <class Shot>
std::string ScriptBronzeCauldronRepair(Shot shot) {
    std::string out;
    for (std::size_t i = 0; i < kBronzeCauldronFragments.size(); ++i) {
        if (i + 1 == kBronzeCauldronFragments.size())
            out += ScriptDrag(kBronzeCauldronDecoy, kBronzeCauldronFragments[i].to) + shot("repair_placing.png");
        out += ScriptDrag(kBronzeCauldronFragments[i].from, kBronzeCauldronFragments[i].to);
    }
    out += "wait 400\n";  // the guide's hand brings the sponge
    out += ScriptRub(kBronzeCauldronPicture, {300, 300}, 45, true) + shot("repair_finishing.png") + "up 0\nwait 2\n";
    out += ScriptRub(kBronzeCauldronPicture, {300, 300}, 45) + "wait 300\n" + shot("repair_check.png");
    return out + "tap " + ScriptAt(kBronzeCauldronCheck) + "\nwait 2\n";
}

}  // namespace rv::test
