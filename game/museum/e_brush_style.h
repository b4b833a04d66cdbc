#pragma once
// The two dabs of the colouring game's brush.
#include <optional>

namespace rv {

enum class EBrushStyle : int { SmallCircle = 0, Circle = 1, Unknown = 268435455 };

// The dab's radius in texels; none for Unknown (the size stays as it is).
constexpr std::optional<float> BrushRadius(EBrushStyle style) {
    switch (style) {
        case EBrushStyle::SmallCircle: return 20.0f;
        case EBrushStyle::Circle: return 50.0f;
        case EBrushStyle::Unknown: break;
    }
    return std::nullopt;
}

}  // namespace rv
