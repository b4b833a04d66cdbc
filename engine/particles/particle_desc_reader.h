#pragma once
// Reads particle system descriptions from JSON. Layout (every member optional):
//   { "duration": 1, "loop": false, "playOnActivate": true,
//     "emissionRate": 10, "bursts": [{"time": 0, "count": 12}],
//     "lifetime": 1 | [min, max], "startSpeed", "startSize", "startRotation",
//     "rotationSpeed" (same forms), "startColor": [r, g, b, a] | "#RRGGBB[AA]",
//     "gravity": [x, y], "drag": 0,
//     "colorOverLifetime": [{"time": 0, "color": ...}], "sizeOverLifetime": [{"time": 0, "value": 1}],
//     "shape": {"kind": "circle" | "box" | "cone", "radius", "fromEdge", "size": [w, h], "angle"},
//     "space": "local" | "world", "maxParticles": 100, "seed": 1 }
// Missing members keep their defaults; unknown members and values of the wrong
// kind are logged and skipped, so a typo never takes a whole effect down.
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string_view>

#include "engine/particles/particle_system_desc.h"

namespace eng {

// `sourceName` names the data in log lines.
ParticleSystemDesc particleDescFromJson(const nlohmann::json& object, std::string_view sourceName);
// Nothing if the text is not one JSON object.
std::optional<ParticleSystemDesc> parseParticleDesc(std::string_view jsonText, std::string_view sourceName);

// "#RRGGBB" or "#RRGGBBAA"; nothing for anything else.
std::optional<Color> parseHexColor(std::string_view text);

}  // namespace eng
