/*
 * Turns authored name and object pairs into an enum-keyed table when the component awakes, then
 * logs it. InitDict parses each key name, collects the pairs that parse and hands them to FillDict
 * in authored order; awake then walks the std::map, so the log lines come out in enum order
 * instead.
 */
#include "game/framework/serializable_enum_sample.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>

#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace rv {
namespace {

constexpr std::array<std::pair<std::string_view, ESample>, 3> kNames = {{
    {"Enum1", ESample::Enum1}, {"Enum2", ESample::Enum2}, {"Enum3", ESample::Enum3}}};

// The size check comes first because std::equal reads as many characters from `b` as `a` has;
// unsigned char keeps std::tolower defined for bytes above 127.
bool equalIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

std::optional<ESample> parseSample(std::string_view name) {
    for (const auto& [text, value] : kNames)
        if (equalIgnoringCase(text, name)) return value;
    return std::nullopt;
}

std::string_view nameOf(ESample value) {
    for (const auto& [text, member] : kNames)
        if (member == value) return text;
    return "Unknown";
}

}  // namespace

void SamplePairDict::InitDict() {
    std::vector<Pair> pairs;
    for (const SamplePair& item : items) {
        if (auto key = parseSample(item.keyName)) {
            pairs.push_back({*key, item.val});
        } else {
            eng::log::warning("sample", "'" + item.keyName + "' is not a sample key; the pair is skipped");
        }
    }
    // Items "Enum1" and "enum1" parse to the same key, so the later one wins; entries from an
    // earlier call stay unless overwritten.
    FillDict(pairs);
}

void SerializableEnum::describe(eng::FieldList& f) {
    f.add("_dict", &SerializableEnum::_dict);
}

void SerializableEnum::awake() {
    _dict.InitDict();
    for (const auto& [key, value] : _dict.Dict()) {
        const eng::SceneObject* target = value.get();
        eng::log::info("sample", std::string(nameOf(key)) + " => " + (target ? target->name() : std::string("none")));
    }
}

}  // namespace rv
