// Translation bundles: a JSON array of strings entered into the tables, and
// keys looked up afterwards.
#include <nlohmann/json.hpp>

#include "fuzz_support.h"
#include "game/app/shell/localization.h"
#include "game/app/shell/translation_records.h"

RV_FUZZ_SILENT_INIT

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto json = nlohmann::json::parse(fuzz::asText(data, size), nullptr, false);
    if (json.is_discarded() || !json.is_object()) return 0;
    const auto found = json.find("translations");
    if (found == json.end() || !found->is_array()) return 0;
    std::vector<std::string> entries;
    for (const auto& entry : *found) {
        if (!entry.is_string()) return 0;
        entries.push_back(entry.get<std::string>());
    }
    // Fresh tables each time, so one input cannot hide behind an earlier one.
    rv::LocalizationTables tables;
    rv::LoadTranslations(entries, "fuzz", tables);
    tables.SetLocale(rv::ELanguage::English);
    if (entries.size() > 3) (void)tables.GetText(entries.back());
    return 0;
}
