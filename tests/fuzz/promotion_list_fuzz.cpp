// The cross-promotion list as the web service sends it: any text gives a
// list within the limits or none.
#include <cstdlib>

#include "fuzz_support.h"
#include "game/services/game_information_data.h"

RV_FUZZ_SILENT_INIT

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const rv::GameInformationReadLimits limits;
    const auto list = rv::ReadGameInformationArray(fuzz::asText(data, size), limits);
    if (!list) return 0;
    if (list->app_list.size() > limits.maxEntries) std::abort();
    for (const rv::GameInformationData& entry : list->app_list)
        for (const std::string* field : {&entry.icon, &entry.title, &entry.subtitle, &entry.url, &entry.button})
            if (field->size() > limits.maxFieldLength) std::abort();
    return 0;
}
