/*
 * Brings translation arrays from JSON bundles into language tables. Loading a folder collects and
 * sorts its files, loading a file extracts its strings, and LoadTranslations walks the records and
 * writes the texts. Overloads without a tables argument use the current ones. Texts are written as
 * they are read, so a bundle that fails halfway leaves its earlier texts in place.
 */
#include "game/app/shell/translation_records.h"

#include <cctype>
#include <charconv>
#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "game/app/shell/language.h"
#include "game/app/shell/localization.h"

namespace rv {
namespace {

constexpr std::string_view kCategory = "localization";

// Accepts a whole decimal integer with spaces around it and a leading plus, which from_chars does
// not take itself: " +12 " gives 12, while "12a", an empty text or a value too large for int gives
// nothing. Negative numbers pass, so callers check the range.
std::optional<int> parseCount(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

// Returns false so that a caller can log the fault and leave in one statement.
bool fault(std::string_view source, const std::string& what) {
    eng::log::error(kCategory, "translation bundle '" + std::string(source) + "': " + what +
                                   "; the rest of the bundle is ignored");
    return false;
}

}  // namespace

bool LoadTranslations(std::span<const std::string> translations, std::string_view source) {
    return LoadTranslations(translations, source, Localization::Current());
}

bool LoadTranslations(std::span<const std::string> translations, std::string_view source,
                      LocalizationTables& into) {
    if (translations.empty()) return true;
    const std::optional<int> languageCount = parseCount(translations[0]);
    // The empty array has returned above, so size() - 1 cannot wrap. An array of 4 entries can
    // name at most 3 languages.
    if (!languageCount || *languageCount < 0 || static_cast<std::size_t>(*languageCount) > translations.size() - 1)
        return fault(source, "entry 0 is not a usable number of languages");
    const std::size_t n = static_cast<std::size_t>(*languageCount);

    // Names that are not languages are reported once; their texts are skipped.
    std::vector<std::optional<ELanguage>> languages;
    for (std::size_t i = 1; i <= n; ++i) {
        // An unknown name still takes a slot, so the positions used by the records stay aligned:
        // if the second of three names is unknown, position 2 still means the third.
        languages.push_back(ParseLanguage(translations[i]));
        if (!languages.back())
            eng::log::warning(kCategory, "translation bundle '" + std::string(source) + "': '" + translations[i] +
                                             "' is not a language; its texts are skipped");
    }

    auto& locales = into.locales;
    // p is the index of the current record's key. With 2 languages, entries 0 to 2 are the header
    // and the first record starts at 3.
    std::size_t p = n + 1;
    while (p < translations.size()) {
        const std::string key = Localization::ToUpperKey(translations[p]);
        if (p + 1 >= translations.size()) return fault(source, "record '" + key + "' has no translation count");
        const std::optional<int> count = parseCount(translations[p + 1]);
        // Checks that the whole record fits before its pairs are read. At p = 3 with count 2 it
        // fills entries 3 to 8, so the array needs at least 9. The negative test comes first
        // because the cast would make such a count huge.
        if (!count || *count < 0 || p + 2 + 2 * static_cast<std::size_t>(*count) > translations.size())
            return fault(source, "record '" + key + "' has a bad translation count");
        for (std::size_t i = 0; i < static_cast<std::size_t>(*count); ++i) {
            const std::optional<int> position = parseCount(translations[p + 2 + 2 * i]);
            if (!position || *position < 0 || static_cast<std::size_t>(*position) >= n)
                return fault(source, "record '" + key + "' names language position '" + translations[p + 2 + 2 * i] +
                                         "'");
            const std::optional<ELanguage> language = languages[static_cast<std::size_t>(*position)];
            if (!language) continue;
            // The table is created even if the text turns out empty, and once it exists GetText no
            // longer falls back to English for that language.
            Localization::Table& table = locales[*language];
            const std::string& text = translations[p + 3 + 2 * i];
            // Skipping an empty text also keeps one entered by an earlier array.
            if (!text.empty()) table[key] = text;
        }
        // Steps over the key, the count and the pairs; a count of 0 still advances by 2, so the
        // loop ends.
        p += 2 + 2 * static_cast<std::size_t>(*count);
    }
    return true;
}

std::vector<std::string> ReadTranslationFile(const std::filesystem::path& path, bool* ok) {
    // Cleared first so that each early return reports failure. An empty "translations" array also
    // returns no entries, and only ok tells the two apart.
    if (ok) *ok = false;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        eng::log::error(kCategory, "cannot open translation bundle " + path.string());
        return {};
    }
    std::stringstream text;
    text << in.rdbuf();
    // The last argument turns parse exceptions off; malformed text gives a discarded value, tested
    // next.
    const nlohmann::json document = nlohmann::json::parse(text.str(), nullptr, false);
    // The order of the tests matters: indexing a const object with a key it lacks is undefined, so
    // contains must come first.
    if (document.is_discarded() || !document.is_object() || !document.contains("translations") ||
        !document["translations"].is_array()) {
        eng::log::error(kCategory, "translation bundle " + path.string() +
                                       " is not an object with a \"translations\" array");
        return {};
    }
    std::vector<std::string> entries;
    for (const nlohmann::json& entry : document["translations"]) {
        // One entry that is not text rejects the file, since dropping it would shift the positions
        // of those after it.
        if (!entry.is_string()) {
            eng::log::error(kCategory, "translation bundle " + path.string() + " holds an entry that is not text");
            return {};
        }
        entries.push_back(entry.get<std::string>());
    }
    if (ok) *ok = true;
    return entries;
}

bool LoadTranslationFile(const std::filesystem::path& path) { return LoadTranslationFile(path, Localization::Current()); }

bool LoadTranslationFile(const std::filesystem::path& path, LocalizationTables& into) {
    bool ok = false;
    const std::vector<std::string> entries = ReadTranslationFile(path, &ok);
    // Testing ok first keeps an unreadable file from counting as loaded, because LoadTranslations
    // returns true for an empty array.
    return ok && LoadTranslations(entries, path.filename().string(), into);
}

int LoadTranslationFolder(const std::filesystem::path& folder) {
    return LoadTranslationFolder(folder, Localization::Current());
}

int LoadTranslationFolder(const std::filesystem::path& folder, LocalizationTables& into) {
    std::error_code error;
    std::vector<std::filesystem::path> files;
    // If the folder cannot be opened, error is set and the loop runs zero times. The extension
    // test is case-sensitive, so "a.JSON" is passed over.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    }
    if (error) {
        eng::log::error(kCategory, "cannot read the translation folder " + folder.string() + ": " + error.message());
        return 0;
    }
    std::sort(files.begin(), files.end());
    int loaded = 0;
    // A faulty bundle is left out of the count, but the files after it are still loaded.
    for (const auto& file : files) loaded += LoadTranslationFile(file, into) ? 1 : 0;
    return loaded;
}

}  // namespace rv
