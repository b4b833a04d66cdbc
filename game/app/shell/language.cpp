/*
 * Translates between language values, their names and the locale tags of a device, using one table
 * that is searched from the top. DeviceLanguage fetches the system tag, LanguageFromLocaleTag
 * splits it, and chineseVariant settles the Chinese cases from the part after the code. The name
 * parsers report a miss as no value, while the tag path reports it as Unknown.
 */
#include "game/app/shell/language.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

#include "engine/app/desktop_device.h"

namespace rv {
namespace {

struct LanguageInfo {
    ELanguage language;
    std::string_view name;
    std::string_view code;  // two-letter code; empty for the Chinese variants
};

// The first match wins, so names and non-empty codes must stay unique. The size in the type has to
// follow the rows: too many rows do not compile, and too few leave blank entries at the end.
constexpr std::array<LanguageInfo, 27> kLanguages = {{
    {ELanguage::Arabic, "Arabic", "ar"},
    {ELanguage::Chinese, "Chinese", "zh"},
    {ELanguage::ChineseSimplified, "ChineseSimplified", ""},
    {ELanguage::ChineseTraditional, "ChineseTraditional", ""},
    {ELanguage::Czech, "Czech", "cs"},
    {ELanguage::Danish, "Danish", "da"},
    {ELanguage::Dutch, "Dutch", "nl"},
    {ELanguage::English, "English", "en"},
    {ELanguage::Finnish, "Finnish", "fi"},
    {ELanguage::French, "French", "fr"},
    {ELanguage::German, "German", "de"},
    {ELanguage::Greek, "Greek", "el"},
    {ELanguage::Hungarian, "Hungarian", "hu"},
    {ELanguage::Indonesian, "Indonesian", "id"},
    {ELanguage::Italian, "Italian", "it"},
    {ELanguage::Japanese, "Japanese", "ja"},
    {ELanguage::Korean, "Korean", "ko"},
    {ELanguage::Norwegian, "Norwegian", "nb"},
    {ELanguage::Polish, "Polish", "pl"},
    {ELanguage::Portuguese, "Portuguese", "pt"},
    {ELanguage::Russian, "Russian", "ru"},
    {ELanguage::Spanish, "Spanish", "es"},
    {ELanguage::Swedish, "Swedish", "sv"},
    {ELanguage::Thai, "Thai", "th"},
    {ELanguage::Turkish, "Turkish", "tr"},
    {ELanguage::Ukrainian, "Ukrainian", "uk"},
    {ELanguage::Vietnamese, "Vietnamese", "vi"},
}};

std::string lowerAscii(std::string_view text) {
    std::string out(text);
    // The character goes in as unsigned because tolower is undefined for negative values, which a
    // plain char can hold for non-ASCII bytes.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

ELanguage chineseVariant(std::string_view rest) {
    // rest is what follows "zh" and its separator: a region or a script.
    const std::string lower = lowerAscii(rest);
    if (lower.empty()) return ELanguage::Chinese;
    // Only the start is compared, so "Hant-HK" matches by its script and "TW" by its region. A
    // script comes first in a tag and so outweighs the region: "Hans-HK" is Simplified.
    if (lower.starts_with("hant") || lower.starts_with("tw") || lower.starts_with("hk") || lower.starts_with("mo"))
        return ELanguage::ChineseTraditional;
    if (lower.starts_with("hans") || lower.starts_with("cn") || lower.starts_with("sg"))
        return ELanguage::ChineseSimplified;
    return ELanguage::Chinese;
}

}  // namespace

std::string_view ToString(ELanguage language) {
    for (const LanguageInfo& info : kLanguages) {
        if (info.language == language) return info.name;
    }
    return "Unknown";
}

std::optional<ELanguage> ParseLanguage(std::string_view name) {
    // Unknown has no row in the table, so without this line its own name would count as a miss.
    if (name == "Unknown") return ELanguage::Unknown;
    for (const LanguageInfo& info : kLanguages) {
        if (info.name == name) return info.language;
    }
    return std::nullopt;
}

// Both sides are lowered, so "french" and "FRENCH" find French. "Unknown" gives no value here,
// unlike in ParseLanguage.
std::optional<ELanguage> ParseLanguageIgnoringCase(std::string_view name) {
    const std::string wanted = lowerAscii(name);
    for (const LanguageInfo& info : kLanguages) {
        if (lowerAscii(info.name) == wanted) return info.language;
    }
    return std::nullopt;
}

std::string LanguageNames() {
    std::string names;
    for (const LanguageInfo& info : kLanguages) {
        if (!names.empty()) names += ", ";
        names += info.name;
    }
    return names;
}

// For "pt_BR.UTF-8" the tag is cut to "pt_BR", the code is "pt", the rest is "BR", and the table
// gives Portuguese.
ELanguage LanguageFromLocaleTag(std::string_view tag) {
    // Drop the encoding and modifier ("fr_FR.UTF-8@euro").
    tag = tag.substr(0, tag.find_first_of(".@"));
    const std::size_t separator = tag.find_first_of("_-");
    const std::string code = lowerAscii(tag.substr(0, separator));
    // npos + 1 wraps to 0, so without the check a tag with no separator would be returned whole as
    // its own rest.
    const std::string_view rest = separator == std::string_view::npos ? std::string_view{} : tag.substr(separator + 1);
    if (code == "zh") return chineseVariant(rest);
    // The table holds only "nb" for Norwegian, so the other two codes are caught here.
    if (code == "no" || code == "nn") return ELanguage::Norwegian;
    for (const LanguageInfo& info : kLanguages) {
        // An empty tag has an empty code; without the first test it would match ChineseSimplified,
        // the first row with no code.
        if (!info.code.empty() && info.code == code) return info.language;
    }
    return ELanguage::Unknown;
}

ELanguage DeviceLanguage() {
    return LanguageFromLocaleTag(eng::systemLocaleTag());
}

}  // namespace rv
