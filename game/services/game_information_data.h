#pragma once
// One entry of the cross-promotion list as the service sends it (the field
// names are the JSON keys), and the list. Reading is forgiving of what a
// network may send: whatever is not a JSON array of entries gives no list,
// entries that are not objects are left out, missing or non-text fields read
// as empty, over-long texts are cut, and at most `maxEntries` are kept.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rv {

struct GameInformationData {
    std::string icon;      // path of the icon, below the service's site root
    std::string title;
    std::string subtitle;
    std::string url;       // the store page opened behind the parental gate
    std::string button;    // caption of the entry's button
};

struct GameInformationArray {
    std::vector<GameInformationData> app_list;
};

struct GameInformationReadLimits {
    std::size_t maxEntries = 60;
    std::size_t maxFieldLength = 512;
};

// None (with one log line) when `text` is not a JSON array; one log line too
// when entries or fields had to be left out, emptied or cut.
std::optional<GameInformationArray> ReadGameInformationArray(std::string_view text, GameInformationReadLimits limits = {});

}  // namespace rv
