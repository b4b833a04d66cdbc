#pragma once
// Reading authored translation arrays into the translation tables.
//
// Layout of an array: entry 0 is N, the number of language names; entries
// 1…N are language names (exact member names of ELanguage); then records
// follow, each: key, count c, and c pairs of (language position 0…N−1, text).
// Keys are stored upper-case; an empty text leaves the key untranslated; a
// later array overrides texts of an earlier one.
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rv {

struct LocalizationTables;

// Enters every record of `translations` into Localization's tables. A
// malformed array is reported in the log under `source`; the records read
// before the fault are kept and reading stops there. False on such a fault.
bool LoadTranslations(std::span<const std::string> translations, std::string_view source);
// The same into the tables of one world.
bool LoadTranslations(std::span<const std::string> translations, std::string_view source,
                      LocalizationTables& into);

// Reads a bundle data file, a JSON object {"translations": [ …strings… ]},
// and loads its array. False (with a log line) if the file cannot be used.
bool LoadTranslationFile(const std::filesystem::path& path);
bool LoadTranslationFile(const std::filesystem::path& path, LocalizationTables& into);

// Loads every *.json bundle in `folder`, in file-name order, so that later
// files override earlier ones predictably. Returns how many loaded cleanly.
int LoadTranslationFolder(const std::filesystem::path& folder);
// The same into the tables of one world (the game loads its world's this way).
int LoadTranslationFolder(const std::filesystem::path& folder, LocalizationTables& into);

// The entries of a bundle data file, or nothing (with a log line).
std::vector<std::string> ReadTranslationFile(const std::filesystem::path& path, bool* ok = nullptr);

}  // namespace rv
