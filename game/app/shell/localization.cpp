/*
 * Looks texts up by current language and upper-cased key, and tells listeners when the language
 * changes. The work is done on a LocalizationTables object; the static calls find the loaded
 * world's tables and pass on to them.
 */
#include "game/app/shell/localization.h"

#include <algorithm>
#include <cctype>

#include "game/framework/world_service.h"

namespace rv {
LocalizationTables& Localization::Of(eng::World& world) { return WorldService<LocalizationTables>::Of(world); }

LocalizationTables& Localization::Current() { return WorldService<LocalizationTables>::Loaded(); }

std::map<ELanguage, Localization::Table>& Localization::Locales() { return Current().locales; }

void LocalizationTables::SetLocale(ELanguage lang) {
    // The language is stored before the event runs because listeners look their texts up through
    // curLang; the other way round they would refill with the old language. Setting the same
    // language again still invokes them.
    curLang = lang;
    onLocaleChanged.Invoke();
}

void Localization::SetLocale(ELanguage lang) { Current().SetLocale(lang); }

ELanguage Localization::CurrentLocale() { return Current().curLang; }

std::string Localization::ToUpperKey(std::string_view key) {
    std::string upper(key);
    // The unsigned char parameter matters: std::toupper is undefined for negative values, which
    // UTF-8 bytes can be.
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return upper;
}

std::string LocalizationTables::GetText(std::string_view key) const {
    auto table = locales.find(curLang);
    // English stands in only when the current language has no table. A key missing from an
    // existing table gives the UNLOCALIZED text, even if English has it.
    if (table == locales.end()) table = locales.find(ELanguage::English);
    if (table != locales.end()) {
        auto text = table->second.find(Localization::ToUpperKey(key));
        if (text != table->second.end()) return text->second;
    }
    return "UNLOCALIZED (" + std::string(key) + ")";
}

std::string Localization::GetText(std::string_view key) { return Current().GetText(key); }

Event<>& Localization::OnLocaleChanged() { return Current().onLocaleChanged; }

void Localization::Clear() { Current() = LocalizationTables{}; }

ELanguage LocalizationHelper::GetSystemLanguage(ELanguage deviceLanguage) {
    switch (deviceLanguage) {
        case ELanguage::Chinese:
        case ELanguage::ChineseSimplified: return ELanguage::ChineseSimplified;
        case ELanguage::ChineseTraditional: return ELanguage::ChineseTraditional;
        default: return ELanguage::English;
    }
}

}  // namespace rv
