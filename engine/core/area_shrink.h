#pragma once
// Shrinks a picture by area: each output texel is the average of the input
// texels it covers, weighted by how much of each it covers, and its colour
// weighted by alpha so transparent texels do not darken the edges. Rows come
// in one at a time, in any order, each once; an output row is written as soon
// as the last input row it covers has come in, so a picture can be shrunk
// while it decodes, without ever being in memory whole.
//
// Writing over the input: rows handed in from the bottom up, taken from the
// front of the very buffer `out` points to, are always read before the output
// reaches them (an output row never lies past the input rows it covers).
#include <array>
#include <cstddef>
#include <vector>

#include "engine/core/color.h"

namespace eng {

class AreaShrink {
public:
    // From width × height to outWidth × outHeight (each at most the input's,
    // at least 1), written row-major from the bottom row to `out`.
    AreaShrink(int width, int height, int outWidth, int outHeight, Color32* out);

    // Row y of the input (0 = bottom), width texels.
    void addRow(int y, const Color32* row);
    // Every output row has been written.
    bool done() const { return rowsLeft_ == 0; }

private:
    // How the output texels along one axis cover the input: output o covers
    // inputs first[o] onwards, by the lengths weights[offset[o]] up to
    // weights[offset[o + 1]], which add up to total[o].
    struct Taps {
        std::vector<int> first, offset;
        std::vector<float> weights, total;
        int count(int o) const { return offset[static_cast<std::size_t>(o) + 1] - offset[static_cast<std::size_t>(o)]; }
    };
    struct Contribution {
        int outRow = 0;
        int tap = 0;  // which of the output row's input rows this is
    };
    using Premultiplied = std::vector<std::array<float, 4>>;  // per output column: alpha-weighted r, g, b, and alpha
    struct Pending {
        std::vector<Premultiplied> rows;  // the input rows it covers, shrunk across, in tap order
        int received = 0;
    };

    static Taps taps(int from, int to);
    void shrinkAcross(const Color32* row, Premultiplied& into) const;
    void finish(int outRow, const Pending& pending);
    Premultiplied spareRow();

    int outWidth_;
    Color32* out_;
    Taps rows_, columns_;
    std::vector<float> perColumnArea_;  // 1 / columns_.total
    std::vector<std::vector<Contribution>> byInputRow_;
    std::vector<Pending> pending_;  // per output row, while it is in progress
    std::vector<Premultiplied> spare_;
    int rowsLeft_;
};

// Shrinks a whole picture over its own texels: `texels` ends up
// outWidth × outHeight.
void shrinkInPlace(std::vector<Color32>& texels, int width, int height, int outWidth, int outHeight);

}  // namespace eng
