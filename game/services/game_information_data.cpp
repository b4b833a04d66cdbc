/*
 * Turns the downloaded JSON text into a list of promotion entries with a bounded count and bounded
 * field lengths. Objects are read field by field, and one ReadProblems tally goes through all the
 * reads, so that whatever was skipped, emptied or cut is reported in a single log line at the end.
 * An empty array, or one without objects, is still a valid answer and gives an empty list, not
 * none.
 */
#include "game/services/game_information_data.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace rv {

namespace {

// Cut at `limit` bytes, backing off to the start of a UTF-8 sequence.
std::string Cut(const std::string& text, std::size_t limit, bool& cut) {
    if (text.size() <= limit) return text;
    cut = true;
    // text[end] is the first byte left out. With a limit of 512 and a three-byte character at 511
    // to 513, byte 512 is a continuation byte, so end moves to 511 and the character goes whole.
    std::size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

struct ReadProblems {
    std::size_t skippedEntries = 0;
    std::size_t emptiedFields = 0;
    bool cut = false;
};

std::string Field(const nlohmann::json& entry, const char* key, std::size_t limit, ReadProblems& problems) {
    const auto found = entry.find(key);
    // A value of another type, null included, is treated like a missing key.
    if (found == entry.end() || !found->is_string()) {
        ++problems.emptiedFields;
        return {};
    }
    return Cut(found->get_ref<const std::string&>(), limit, problems.cut);
}

}  // namespace

std::optional<GameInformationArray> ReadGameInformationArray(std::string_view text, GameInformationReadLimits limits) {
    // No exceptions: a malformed answer is discarded, not thrown.
    const nlohmann::json parsed = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (parsed.is_discarded()) {
        eng::log::warning("promotion", "the cross-promotion list is not JSON; the panel stays empty");
        return std::nullopt;
    }
    if (!parsed.is_array()) {
        eng::log::warning("promotion", "the cross-promotion list is not a JSON array; the panel stays empty");
        return std::nullopt;
    }
    GameInformationArray list;
    ReadProblems problems;
    std::size_t dropped = 0;
    for (const nlohmann::json& entry : parsed) {
        if (!entry.is_object()) {
            ++problems.skippedEntries;
            continue;
        }
        // Tested after the object check, so non-objects take up no place: with a limit of 2, the
        // array [5, {}, {}, {}] skips one entry, keeps two and drops one.
        if (list.app_list.size() >= limits.maxEntries) {
            ++dropped;
            continue;
        }
        const std::size_t n = limits.maxFieldLength;
        list.app_list.push_back({Field(entry, "icon", n, problems), Field(entry, "title", n, problems),
                                 Field(entry, "subtitle", n, problems), Field(entry, "url", n, problems),
                                 Field(entry, "button", n, problems)});
    }
    if (problems.skippedEntries || problems.emptiedFields || problems.cut || dropped)
        eng::log::warning("promotion", "the cross-promotion list: " + std::to_string(problems.skippedEntries) +
                                           " entries are not objects, " + std::to_string(problems.emptiedFields) +
                                           " fields are missing or not text, " + std::to_string(dropped) +
                                           " entries beyond the first " + std::to_string(limits.maxEntries) +
                                           " are left out" + (problems.cut ? ", over-long texts are cut" : ""));
    return list;
}

}  // namespace rv
