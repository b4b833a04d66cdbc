/*
 * Turns JSON into a particle system description, starting from the defaults and overwriting them
 * member by member. Text is parsed first and then takes the same path as ready-made JSON: each key
 * is matched to a Reader method, which checks the value's kind before it writes. A mismatch is
 * logged with the source name and leaves the target as it was. The filled description passes
 * through sanitized before it is returned.
 */
#include "engine/particles/particle_desc_reader.h"

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/log.h"

namespace eng {

namespace {

using nlohmann::json;

constexpr const char* kCategory = "particles";

// Holds one checked conversion per kind of value. The kind is tested before get, because the JSON
// library throws when asked for a type that does not fit; a bad value therefore ends in a log line
// and not in an exception.
class Reader {
public:
    explicit Reader(std::string_view source) : source_(source) {}

    void complain(std::string_view member, std::string_view problem) const {
        log::warning(kCategory, std::string(source_) + ": particle member \"" + std::string(member) + "\" " +
                                    std::string(problem) + "; skipped");
    }

    void number(const json& v, std::string_view name, float& out) const {
        if (v.is_number()) out = v.get<float>();
        else complain(name, "is not a number");
    }
    // Goes by how the number is stored, not by its value: 12 is accepted, while 12.0 is a
    // floating-point number and is refused.
    void integer(const json& v, std::string_view name, int& out) const {
        if (v.is_number_integer()) out = v.get<int>();
        else complain(name, "is not a whole number");
    }
    void boolean(const json& v, std::string_view name, bool& out) const {
        if (v.is_boolean()) out = v.get<bool>();
        else complain(name, "is not true or false");
    }
    // The list must hold exactly two numbers; [1, 2, 3] is refused as a whole. The order of the
    // two is not checked here.
    void range(const json& v, std::string_view name, FloatRange& out) const {
        if (v.is_number()) out = FloatRange{v.get<float>()};
        else if (isNumbers(v, 2)) out = FloatRange{v[0].get<float>(), v[1].get<float>()};
        else complain(name, "is neither a number nor [min, max]");
    }
    void vec2(const json& v, std::string_view name, Vec2& out) const {
        if (isNumbers(v, 2)) out = {v[0].get<float>(), v[1].get<float>()};
        else complain(name, "is not [x, y]");
    }
    // Tries four numbers, then three with alpha set to 1, then a hex string. Number channels are
    // taken as written, on the scale where hex FF is 1.
    void color(const json& v, std::string_view name, Color& out) const {
        if (isNumbers(v, 4)) {
            out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v[3].get<float>()};
        } else if (isNumbers(v, 3)) {
            out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), 1};
        } else if (auto hex = v.is_string() ? parseHexColor(v.get<std::string>()) : std::nullopt) {
            out = *hex;
        } else {
            complain(name, "is not a colour");
        }
    }
    void bursts(const json& v, std::vector<Burst>& out) const {
        if (!v.is_array()) return complain("bursts", "is not a list");
        // A list replaces the default bursts instead of adding to them, so an empty list removes
        // them all. A value that is no list has already returned and leaves them in place.
        out.clear();
        for (const json& item : v) {
            Burst burst;
            if (!item.is_object()) {
                complain("bursts", "holds an entry that is not an object");
                continue;
            }
            // A missing or wrong member keeps the Burst default and the entry is still added, so
            // {"count": 12} yields a burst with the default time.
            if (item.contains("time")) number(item["time"], "bursts.time", burst.time);
            if (item.contains("count")) integer(item["count"], "bursts.count", burst.count);
            out.push_back(burst);
        }
    }
    // Like bursts, a list replaces the default keys. They are kept in file order, with no sorting
    // here.
    void sizeCurve(const json& v, FloatCurve& out) const {
        if (!v.is_array()) return complain("sizeOverLifetime", "is not a list");
        out.keys.clear();
        for (const json& item : v) {
            FloatCurve::Key key;
            if (!item.is_object()) continue;
            if (item.contains("time")) number(item["time"], "sizeOverLifetime.time", key.time);
            if (item.contains("value")) number(item["value"], "sizeOverLifetime.value", key.value);
            out.keys.push_back(key);
        }
    }
    void gradient(const json& v, ColorGradient& out) const {
        if (!v.is_array()) return complain("colorOverLifetime", "is not a list");
        out.keys.clear();
        for (const json& item : v) {
            ColorGradient::Key key;
            if (!item.is_object()) continue;
            if (item.contains("time")) number(item["time"], "colorOverLifetime.time", key.time);
            // The colour goes through the same conversion as startColor, so a key may use a list
            // or a hex string.
            if (item.contains("color")) color(item["color"], "colorOverLifetime.color", key.color);
            out.keys.push_back(key);
        }
    }
    // Changes only the members that are present, so {"radius": 2} keeps the default kind. Members
    // are not checked against the kind: an angle is stored for a circle too.
    void shape(const json& v, EmissionShape& out) const {
        if (!v.is_object()) return complain("shape", "is not an object");
        for (const auto& [key, value] : v.items()) {
            if (key == "kind") {
                std::string kind = value.is_string() ? value.get<std::string>() : "";
                if (kind == "circle") out.kind = EmissionShapeKind::Circle;
                else if (kind == "box") out.kind = EmissionShapeKind::Box;
                else if (kind == "cone") out.kind = EmissionShapeKind::Cone;
                else complain("shape.kind", "is not circle, box or cone");
            } else if (key == "radius") {
                number(value, "shape.radius", out.radius);
            } else if (key == "fromEdge") {
                boolean(value, "shape.fromEdge", out.fromEdge);
            } else if (key == "size") {
                vec2(value, "shape.size", out.boxSize);
            } else if (key == "angle") {
                number(value, "shape.angle", out.coneAngle);
            } else {
                complain("shape." + key, "is unknown");
            }
        }
    }
    void space(const json& v, SimulationSpace& out) const {
        std::string text = v.is_string() ? v.get<std::string>() : "";
        if (text == "local") out = SimulationSpace::Local;
        else if (text == "world") out = SimulationSpace::World;
        else complain("space", "is not local or world");
    }
    // The parser stores a whole number without a minus sign as unsigned, so 7 passes while -1 and
    // 7.0 do not.
    void seed(const json& v, std::uint32_t& out) const {
        if (v.is_number_unsigned()) out = v.get<std::uint32_t>();
        else complain("seed", "is not a whole number of at least 0");
    }

private:
    // Guards the indexing in range, vec2 and color: the exact length and the kind of each item are
    // settled before an element is read.
    static bool isNumbers(const json& v, std::size_t count) {
        if (!v.is_array() || v.size() != count) return false;
        for (const json& item : v) {
            if (!item.is_number()) return false;
        }
        return true;
    }

    // Only a view, so the name passed in must outlive the Reader.
    std::string_view source_;
};

// Gives 0 to 15, or -1 for a character that is no hex digit; both letter cases work.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<Color> parseHexColor(std::string_view text) {
    // The allowed lengths are the # plus three or four digit pairs, so the loop below never reads
    // half a pair past the end.
    if (text.empty() || text.front() != '#' || (text.size() != 7 && text.size() != 9)) return std::nullopt;
    float channels[4] = {1, 1, 1, 1};  // alpha stays opaque for #RRGGBB
    for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        int high = hexDigit(text[1 + i * 2]);
        int low = hexDigit(text[2 + i * 2]);
        if (high < 0 || low < 0) return std::nullopt;
        // Each pair maps 0..255 to 0..1: "#FF8000" gives 1, about 0.502 and 0, with alpha left at
        // 1.
        channels[i] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

ParticleSystemDesc particleDescFromJson(const json& object, std::string_view sourceName) {
    ParticleSystemDesc desc;
    Reader read(sourceName);
    // Unlike parseParticleDesc, this overload of the job has no failure result: a wrong kind of
    // JSON yields the plain defaults and a warning.
    if (!object.is_object()) {
        log::warning(kCategory, std::string(sourceName) + ": a particle system is not a JSON object; defaults used");
        return desc;
    }
    // A new member needs a branch in this chain, or it is reported as unknown. Those handled
    // without a key argument have their names written out inside the Reader.
    for (const auto& [key, v] : object.items()) {
        if (key == "duration") read.number(v, key, desc.duration);
        else if (key == "loop") read.boolean(v, key, desc.loop);
        else if (key == "playOnActivate") read.boolean(v, key, desc.playOnActivate);
        else if (key == "emissionRate") read.number(v, key, desc.emissionRate);
        else if (key == "bursts") read.bursts(v, desc.bursts);
        else if (key == "lifetime") read.range(v, key, desc.lifetime);
        else if (key == "startSpeed") read.range(v, key, desc.startSpeed);
        else if (key == "startSize") read.range(v, key, desc.startSize);
        else if (key == "startRotation") read.range(v, key, desc.startRotation);
        else if (key == "rotationSpeed") read.range(v, key, desc.rotationSpeed);
        else if (key == "startColor") read.color(v, key, desc.startColor);
        else if (key == "gravity") read.vec2(v, key, desc.gravity);
        else if (key == "drag") read.number(v, key, desc.drag);
        else if (key == "colorOverLifetime") read.gradient(v, desc.colorOverLifetime);
        else if (key == "sizeOverLifetime") read.sizeCurve(v, desc.sizeOverLifetime);
        else if (key == "shape") read.shape(v, desc.shape);
        else if (key == "space") read.space(v, desc.space);
        else if (key == "maxParticles") read.integer(v, key, desc.maxParticles);
        else if (key == "seed") read.seed(v, desc.seed);
        else read.complain(key, "is unknown");
    }
    // Runs after the loop, so it sees the complete description whatever order the members came in.
    return sanitized(std::move(desc));
}

std::optional<ParticleSystemDesc> parseParticleDesc(std::string_view jsonText, std::string_view sourceName) {
    // The last argument turns exceptions off: malformed text gives a discarded value, which the
    // next test catches together with valid JSON that is no object, such as [1, 2].
    json object = json::parse(jsonText.begin(), jsonText.end(), nullptr, false);
    if (object.is_discarded() || !object.is_object()) {
        log::error(kCategory, std::string(sourceName) + ": not a JSON object; no particle system read");
        return std::nullopt;
    }
    return particleDescFromJson(object, sourceName);
}

}  // namespace eng
