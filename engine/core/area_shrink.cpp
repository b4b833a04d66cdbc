#include "engine/core/area_shrink.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace eng {

std::vector<AreaShrink::Span> AreaShrink::spans(int from, int to) {
    std::vector<Span> out(static_cast<std::size_t>(to));
    const double step = double(from) / double(to);
    for (int o = 0; o < to; ++o) {
        const double a = o * step, b = std::min(double(from), (o + 1) * step);
        Span& span = out[static_cast<std::size_t>(o)];
        span.first = static_cast<int>(a);
        for (int i = span.first; i < from && i < b; ++i) {
            span.weights.push_back(static_cast<float>(std::min<double>(i + 1, b) - std::max<double>(i, a)));
            span.total += span.weights.back();
        }
    }
    return out;
}

AreaShrink::AreaShrink(int width, int height, int outWidth, int outHeight, Color32* out)
    : width_(width), outWidth_(outWidth), out_(out), rows_(spans(height, outHeight)), columns_(spans(width, outWidth)),
      byInputRow_(static_cast<std::size_t>(height)), pending_(static_cast<std::size_t>(outHeight)), rowsLeft_(outHeight) {
    for (int y = 0; y < outHeight; ++y) {
        const Span& span = rows_[static_cast<std::size_t>(y)];
        for (std::size_t k = 0; k < span.weights.size(); ++k)
            byInputRow_[static_cast<std::size_t>(span.first) + k].push_back({y, span.weights[k]});
    }
}

void AreaShrink::addRow(int y, const Color32* row) {
    if (y < 0 || static_cast<std::size_t>(y) >= byInputRow_.size()) return;
    const std::vector<Contribution> into = std::exchange(byInputRow_[static_cast<std::size_t>(y)], {});  // each row counts once
    // Into every output row it covers first, then out with the finished ones
    // (one of which may be written over this very row).
    for (const Contribution& c : into) {
        Pending& p = pending_[static_cast<std::size_t>(c.outRow)];
        if (p.sums.empty()) {
            if (!spare_.empty()) {
                p.sums = std::move(spare_.back());
                spare_.pop_back();
            }
            p.sums.assign(static_cast<std::size_t>(width_), {});
        }
        for (int x = 0; x < width_; ++x) {
            const Color32 t = row[x];
            const float a = c.weight * t.a;
            auto& sum = p.sums[static_cast<std::size_t>(x)];
            sum[0] += a * t.r, sum[1] += a * t.g, sum[2] += a * t.b, sum[3] += a;
        }
        ++p.received;
    }
    for (const Contribution& c : into) {
        Pending& p = pending_[static_cast<std::size_t>(c.outRow)];
        if (p.received != rows_[static_cast<std::size_t>(c.outRow)].weights.size()) continue;
        finish(c.outRow, p.sums);
        spare_.push_back(std::move(p.sums));
        p.sums = {};
        p.received = 0;
        --rowsLeft_;
    }
}

void AreaShrink::finish(int outRow, const Sums& sums) {
    const float rowArea = rows_[static_cast<std::size_t>(outRow)].total;
    Color32* out = out_ + static_cast<std::size_t>(outRow) * static_cast<std::size_t>(outWidth_);
    auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 255.0f))); };
    for (int x = 0; x < outWidth_; ++x) {
        const Span& column = columns_[static_cast<std::size_t>(x)];
        std::array<float, 4> total{};
        for (std::size_t k = 0; k < column.weights.size(); ++k) {
            const auto& sum = sums[static_cast<std::size_t>(column.first) + k];
            for (std::size_t i = 0; i < 4; ++i) total[i] += column.weights[k] * sum[i];
        }
        Color32& o = out[x];
        o.a = byte(total[3] / (rowArea * column.total));
        o.r = total[3] > 0 ? byte(total[0] / total[3]) : 0;
        o.g = total[3] > 0 ? byte(total[1] / total[3]) : 0;
        o.b = total[3] > 0 ? byte(total[2] / total[3]) : 0;
    }
}

void shrinkInPlace(std::vector<Color32>& texels, int width, int height, int outWidth, int outHeight) {
    if (width <= 0 || height <= 0 || texels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) return;
    AreaShrink shrink(width, height, outWidth, outHeight, texels.data());
    for (int y = 0; y < height; ++y) shrink.addRow(y, texels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width));
    texels.resize(static_cast<std::size_t>(outWidth) * static_cast<std::size_t>(outHeight));
    texels.shrink_to_fit();
}

}  // namespace eng
