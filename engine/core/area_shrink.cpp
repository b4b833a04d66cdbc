/*
 * Shrinks in two steps, with the weights for both axes worked out once at construction. An
 * arriving row is first reduced across to the output width as alpha-weighted sums, and these are
 * kept for each output row it overlaps. Once an output row has all its input rows, they are added
 * up by their vertical weights, turned back into plain colour and written. The row buffers then go
 * to a spare list for later rows.
 */
#include "engine/core/area_shrink.h"

#include <algorithm>
#include <utility>

namespace eng {

namespace {

std::uint8_t toByte(float v) {
    // Non-negative after the clamp, so adding a half and truncating rounds to nearest.
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f);
}

}  // namespace

// From 5 to 2 the step is 2.5: output 0 starts at input 0 with weights 1, 1, 0.5 and output 1
// starts at input 2 with 0.5, 1, 1. The offsets are 0, 3, 6 and both totals 2.5; input 2 is shared
// between the two.
AreaShrink::Taps AreaShrink::taps(int from, int to) {
    Taps t;
    t.first.resize(static_cast<std::size_t>(to));
    t.total.resize(static_cast<std::size_t>(to));
    t.offset.reserve(static_cast<std::size_t>(to) + 1);
    const double step = double(from) / double(to);
    for (int o = 0; o < to; ++o) {
        // The min keeps rounding in the product from carrying the last span past the input's end.
        const double a = o * step, b = std::min(double(from), (o + 1) * step);
        const auto at = static_cast<std::size_t>(o);
        t.first[at] = static_cast<int>(a);
        t.offset.push_back(static_cast<int>(t.weights.size()));
        for (int i = t.first[at]; i < from && i < b; ++i) {
            t.weights.push_back(static_cast<float>(std::min<double>(i + 1, b) - std::max<double>(i, a)));
            // Summed from the stored float weights, not taken from the step, so dividing by it
            // matches what was really added up.
            t.total[at] += t.weights.back();
        }
    }
    // One closing offset, so that count() also works for the last output.
    t.offset.push_back(static_cast<int>(t.weights.size()));
    return t;
}

// `out` is kept, not copied: it must stay valid, with room for outWidth × outHeight texels, until
// the last output row is written.
AreaShrink::AreaShrink(int width, int height, int outWidth, int outHeight, Color32* out)
    : outWidth_(outWidth), out_(out), rows_(taps(height, outHeight)), columns_(taps(width, outWidth)),
      byInputRow_(static_cast<std::size_t>(height)), pending_(static_cast<std::size_t>(outHeight)), rowsLeft_(outHeight) {
    perColumnArea_.reserve(columns_.total.size());
    for (const float area : columns_.total) perColumnArea_.push_back(1.0f / area);
    // Turns the row taps round, to list for each input row the output rows that need it and its
    // slot in each. Going from 5 rows to 2, input row 2 gets {0, 2} and {1, 0}.
    for (int y = 0; y < outHeight; ++y)
        for (int k = 0; k < rows_.count(y); ++k)
            byInputRow_[static_cast<std::size_t>(rows_.first[static_cast<std::size_t>(y)] + k)].push_back({y, k});
}

// A reused row still holds old sums, so the caller must overwrite every column.
AreaShrink::Premultiplied AreaShrink::spareRow() {
    if (spare_.empty()) return Premultiplied(static_cast<std::size_t>(outWidth_));
    Premultiplied row = std::move(spare_.back());
    spare_.pop_back();
    return row;
}

// `weight` is not reset between columns, because the weights of successive outputs lie back to
// back. A texel with alpha 0 adds nothing, whatever its colour.
void AreaShrink::shrinkAcross(const Color32* row, Premultiplied& into) const {
    const float* weight = columns_.weights.data();
    for (int x = 0; x < outWidth_; ++x) {
        const Color32* in = row + columns_.first[static_cast<std::size_t>(x)];
        float r = 0, g = 0, b = 0, a = 0;
        for (int k = 0, n = columns_.count(x); k < n; ++k, ++weight, ++in) {
            const float wa = *weight * float(in->a);
            r += wa * float(in->r), g += wa * float(in->g), b += wa * float(in->b), a += wa;
        }
        into[static_cast<std::size_t>(x)] = {r, g, b, a};
    }
}

void AreaShrink::addRow(int y, const Color32* row) {
    if (y < 0 || static_cast<std::size_t>(y) >= byInputRow_.size()) return;
    const std::vector<Contribution> into = std::exchange(byInputRow_[static_cast<std::size_t>(y)], {});  // each row counts once
    if (into.empty()) return;
    // The whole row is read before anything is written: a finished output
    // row may lie over this very input row.
    Premultiplied across = spareRow();
    shrinkAcross(row, across);
    for (std::size_t i = 0; i < into.size(); ++i) {
        const Contribution& c = into[i];
        Pending& p = pending_[static_cast<std::size_t>(c.outRow)];
        if (p.rows.empty()) p.rows.resize(static_cast<std::size_t>(rows_.count(c.outRow)));
        Premultiplied& slot = p.rows[static_cast<std::size_t>(c.tap)];
        // A row shared by several output rows is copied for all but the last, which takes the
        // buffer itself.
        if (i + 1 < into.size()) {
            slot = spareRow();
            std::copy(across.begin(), across.end(), slot.begin());
        } else {
            slot = std::move(across);
        }
        ++p.received;
    }
    for (const Contribution& c : into) {
        Pending& p = pending_[static_cast<std::size_t>(c.outRow)];
        // Counting arrivals is enough, as a row's contributions are handed out only once and each
        // has its own slot.
        if (p.received != rows_.count(c.outRow)) continue;
        finish(c.outRow, p);
        for (Premultiplied& done : p.rows) spare_.push_back(std::move(done));
        p = {};
        --rowsLeft_;
    }
}

void AreaShrink::finish(int outRow, const Pending& pending) {
    // The input rows add up in tap order, whatever order they came in: the
    // copy is the same for any row order.
    const auto at = static_cast<std::size_t>(outRow);
    const float* weights = rows_.weights.data() + rows_.offset[at];
    const float perRowArea = 1.0f / rows_.total[at];
    Color32* out = out_ + at * static_cast<std::size_t>(outWidth_);
    for (int x = 0; x < outWidth_; ++x) {
        const auto column = static_cast<std::size_t>(x);
        std::array<float, 4> total{};
        for (std::size_t k = 0; k < pending.rows.size(); ++k) {
            const auto& sum = pending.rows[k][column];
            for (std::size_t i = 0; i < 4; ++i) total[i] += weights[k] * sum[i];
        }
        Color32& o = out[x];
        o.a = toByte(total[3] * perRowArea * perColumnArea_[column]);
        // The areas cancel out for colour, so dividing by the alpha sum is enough. An opaque texel
        // with red 200 beside a transparent one, shrunk to one texel, keeps red 200 and gets alpha
        // 127.5, rounded to 128. With no alpha at all there is nothing to divide by, and the
        // colour becomes 0.
        if (total[3] > 0) {
            const float perAlpha = 1.0f / total[3];
            o.r = toByte(total[0] * perAlpha), o.g = toByte(total[1] * perAlpha), o.b = toByte(total[2] * perAlpha);
        } else {
            o.r = o.g = o.b = 0;
        }
    }
}

void shrinkInPlace(std::vector<Color32>& texels, int width, int height, int outWidth, int outHeight) {
    if (width <= 0 || height <= 0 || texels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) return;
    AreaShrink shrink(width, height, outWidth, outHeight, texels.data());
    // The rows must go upwards here. From 4 × 4 to 2 × 2, output row 0 lands on texels 0 and 1
    // after input row 1 is read, and output row 1 on texels 2 and 3 after row 3.
    for (int y = 0; y < height; ++y) shrink.addRow(y, texels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width));
    texels.resize(static_cast<std::size_t>(outWidth) * static_cast<std::size_t>(outHeight));
    texels.shrink_to_fit();
}

}  // namespace eng
