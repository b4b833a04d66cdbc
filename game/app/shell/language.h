#pragma once
// The device languages the game can meet, and how the system's locale tag
// ("zh_CN", "fr_FR.UTF-8") maps onto them. Translation bundles name languages
// by these member names, spelled exactly.
#include <optional>
#include <string>
#include <string_view>

namespace rv {

enum class ELanguage {
    Arabic,
    Chinese,
    ChineseSimplified,
    ChineseTraditional,
    Czech,
    Danish,
    Dutch,
    English,
    Finnish,
    French,
    German,
    Greek,
    Hungarian,
    Indonesian,
    Italian,
    Japanese,
    Korean,
    Norwegian,
    Polish,
    Portuguese,
    Russian,
    Spanish,
    Swedish,
    Thai,
    Turkish,
    Ukrainian,
    Vietnamese,
    Unknown = 268435455,
};

std::string_view ToString(ELanguage language);
// The member with exactly this name (case-sensitive), or nothing.
std::optional<ELanguage> ParseLanguage(std::string_view name);
// The language a person names, in any mix of upper and lower case
// ("english", "CHINESETRADITIONAL"); Unknown is not one of them.
std::optional<ELanguage> ParseLanguageIgnoringCase(std::string_view name);
// Every language name ParseLanguageIgnoringCase knows, comma-separated.
std::string LanguageNames();

// "zh_CN", "zh_SG" and "zh_Hans…" are ChineseSimplified, "zh_TW", "zh_HK",
// "zh_MO" and "zh_Hant…" ChineseTraditional, a bare "zh" Chinese; other
// languages by their two-letter code. Anything else is Unknown.
ELanguage LanguageFromLocaleTag(std::string_view tag);

// The device's language, from the system locale.
ELanguage DeviceLanguage();

}  // namespace rv
