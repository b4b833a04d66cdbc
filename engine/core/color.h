/*
 * Does colour arithmetic channel by channel, alpha included, without clamping, so a sum or
 * difference may leave [0, 1] until toColor32 clamps it into bytes.
 */
#pragma once
// Colours: Color holds floats in [0, 1] (linear blend maths), Color32 holds
// 8-bit channels (texels). Conversions round to the nearest step.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace eng {

struct Color32;

struct Color {
    float r = 0, g = 0, b = 0, a = 1;

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }

    constexpr Color withAlpha(float alpha) const { return {r, g, b, alpha}; }
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(const Color& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    constexpr bool operator==(const Color&) const = default;

    inline Color32 toColor32() const;
};

struct Color32 {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;

    constexpr bool operator==(const Color32&) const = default;
    constexpr Color toColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
};

namespace detail {
inline std::uint8_t toByte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
}  // namespace detail

inline Color32 Color::toColor32() const {
    return {detail::toByte(r), detail::toByte(g), detail::toByte(b), detail::toByte(a)};
}

constexpr Color lerp(const Color& a, const Color& b, float t) { return a + (b - a) * t; }

}  // namespace eng
