#pragma once
// The easing family: maps normalised time [0, 1] to eased progress. Every
// curve passes through (0, 0) and (1, 1); the back and elastic curves
// overshoot in between.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

// Progress for normalised time t; t is clamped to [0, 1] first.
float evaluateEase(Ease ease, float t);

// Content refers to eases by their member name ("OutQuad"); unknown names
// give nothing so the loader can report them.
std::optional<Ease> easeFromName(std::string_view name);
std::string_view toString(Ease ease);
// Every member name, in member order (for loaders that read names).
std::vector<std::string> easeNames();

}  // namespace eng
