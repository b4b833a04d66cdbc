/*
 * Maps a progress t from 0 to 1 through an easing formula and converts between eases and their
 * names. evaluateEase() pins both ends and then picks a formula, most of them derived from an "in"
 * curve: the "out" form is 1 - in(1 - t), and inOut() joins the two halves. The name functions all
 * read the one table kNames.
 */
#include "engine/tween/ease.h"

#include <array>
#include <cmath>
#include <numbers>
#include <utility>

namespace eng {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// Sets how far the back eases pull away: backIn dips to about -0.1 near t = 0.42 before rising to
// 1.
constexpr float kBack = 1.70158f;

// Four parabolas that meet at 1. Since n equals d squared, the first reaches 1 at t = 1/d, and
// each added constant lifts the next arc so that it starts and ends at 1 too. For t = 0.5 the
// second branch gives 0.015625 + 0.75 = 0.765625.
float outBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
    if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float outElastic(float t) {
    // The formula ends slightly off 1, at about 1.0005, so the ends are returned exactly.
    if (t <= 0 || t >= 1) return t <= 0 ? 0.f : 1.f;
    return std::pow(2.f, -10 * t) * std::sin((t * 10 - 0.75f) * (2 * kPi / 3)) + 1;
}

// Equal to 1 - outElastic(1 - t), written out. The end check matters for inOut(), which passes
// exactly 1 at its midpoint.
float inElastic(float t) {
    if (t <= 0 || t >= 1) return t <= 0 ? 0.f : 1.f;
    return -std::pow(2.f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * (2 * kPi / 3));
}

// Builds the in-out form of an ease from its "in" half.
template <class In>
float inOut(float t, In in) {
    // Both halves meet at 0.5 provided in(1) is 1. With a square as `in`, t = 0.25 gives 0.125 and
    // t = 0.75 gives 0.875.
    return t < 0.5f ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2;
}

float powIn(float t, int power) {
    float r = 1;
    for (int i = 0; i < power; ++i) r *= t;
    return r;
}

// The size is fixed: an extra pair does not compile, but a missing one leaves a blank entry at the
// end, so adjust the count with the list.
constexpr std::array<std::pair<Ease, std::string_view>, 31> kNames{{
    {Ease::Linear, "Linear"},
    {Ease::InSine, "InSine"}, {Ease::OutSine, "OutSine"}, {Ease::InOutSine, "InOutSine"},
    {Ease::InQuad, "InQuad"}, {Ease::OutQuad, "OutQuad"}, {Ease::InOutQuad, "InOutQuad"},
    {Ease::InCubic, "InCubic"}, {Ease::OutCubic, "OutCubic"}, {Ease::InOutCubic, "InOutCubic"},
    {Ease::InQuart, "InQuart"}, {Ease::OutQuart, "OutQuart"}, {Ease::InOutQuart, "InOutQuart"},
    {Ease::InQuint, "InQuint"}, {Ease::OutQuint, "OutQuint"}, {Ease::InOutQuint, "InOutQuint"},
    {Ease::InExpo, "InExpo"}, {Ease::OutExpo, "OutExpo"}, {Ease::InOutExpo, "InOutExpo"},
    {Ease::InCirc, "InCirc"}, {Ease::OutCirc, "OutCirc"}, {Ease::InOutCirc, "InOutCirc"},
    {Ease::InBack, "InBack"}, {Ease::OutBack, "OutBack"}, {Ease::InOutBack, "InOutBack"},
    {Ease::InElastic, "InElastic"}, {Ease::OutElastic, "OutElastic"}, {Ease::InOutElastic, "InOutElastic"},
    {Ease::InBounce, "InBounce"}, {Ease::OutBounce, "OutBounce"}, {Ease::InOutBounce, "InOutBounce"},
}};

}  // namespace

float evaluateEase(Ease ease, float t) {
    // Clamping here also keeps circIn's square root within its domain.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    auto power = [](int p) { return [p](float x) { return powIn(x, p); }; };
    // At 0 the power would give 2^-10, about 0.001, so 0 is returned explicitly.
    auto expoIn = [](float x) { return x <= 0 ? 0.f : std::pow(2.f, 10 * x - 10); };
    auto circIn = [](float x) { return 1 - std::sqrt(1 - x * x); };
    auto backIn = [](float x) { return (kBack + 1) * x * x * x - kBack * x * x; };
    auto bounceIn = [](float x) { return 1 - outBounce(1 - x); };
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine: return std::sin(t * kPi / 2);
        case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return t * (2 - t);
        case Ease::InOutQuad: return inOut(t, power(2));
        case Ease::InCubic: return powIn(t, 3);
        // An odd power keeps the sign of t - 1, so this equals 1 - (1 - t)^3; the even powers need
        // the mirrored form.
        case Ease::OutCubic: return 1 + powIn(t - 1, 3);
        case Ease::InOutCubic: return inOut(t, power(3));
        case Ease::InQuart: return powIn(t, 4);
        case Ease::OutQuart: return 1 - powIn(1 - t, 4);
        case Ease::InOutQuart: return inOut(t, power(4));
        case Ease::InQuint: return powIn(t, 5);
        case Ease::OutQuint: return 1 - powIn(1 - t, 5);
        case Ease::InOutQuint: return inOut(t, power(5));
        case Ease::InExpo: return expoIn(t);
        case Ease::OutExpo: return 1 - expoIn(1 - t);
        case Ease::InOutExpo: return inOut(t, expoIn);
        case Ease::InCirc: return circIn(t);
        case Ease::OutCirc: return 1 - circIn(1 - t);
        case Ease::InOutCirc: return inOut(t, circIn);
        case Ease::InBack: return backIn(t);
        case Ease::OutBack: return 1 - backIn(1 - t);
        case Ease::InOutBack: {
            // inOut() halves the curve, so a larger constant is used to keep the dip at about 0.1.
            constexpr float c = kBack * 1.525f;
            auto in = [](float x) { return x * x * ((c + 1) * x - c); };
            return inOut(t, in);
        }
        case Ease::InElastic: return inElastic(t);
        case Ease::OutElastic: return outElastic(t);
        case Ease::InOutElastic: return inOut(t, inElastic);
        case Ease::InBounce: return bounceIn(t);
        case Ease::OutBounce: return outBounce(t);
        case Ease::InOutBounce: return inOut(t, bounceIn);
    }
    // Reached only by a value outside the cases above, which then acts as linear.
    return t;
}

// The match is exact, including case: "outQuad" finds nothing.
std::optional<Ease> easeFromName(std::string_view name) {
    for (const auto& [ease, text] : kNames)
        if (text == name) return ease;
    return std::nullopt;
}

// Names come in table order; AuthoredTween passes this list on as the names for its ease field.
std::vector<std::string> easeNames() {
    std::vector<std::string> names;
    for (const auto& entry : kNames) names.emplace_back(entry.second);
    return names;
}

std::string_view toString(Ease ease) {
    for (const auto& [e, text] : kNames)
        if (e == ease) return text;
    // Not a name in the table, so easeFromName() does not turn it back into an ease.
    return "Unknown";
}

}  // namespace eng
