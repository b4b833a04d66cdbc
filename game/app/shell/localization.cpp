#include "game/app/shell/localization.h"

#include <algorithm>
#include <cctype>

namespace rv {
namespace {

struct LocalizationState {
    std::map<ELanguage, Localization::Table> locales;
    Event<> onLocaleChanged;
    ELanguage curLang = ELanguage::ChineseSimplified;
};

LocalizationState& state() {
    static LocalizationState s;
    return s;
}

}  // namespace

std::map<ELanguage, Localization::Table>& Localization::Locales() {
    return state().locales;
}

void Localization::SetLocale(ELanguage lang) {
    state().curLang = lang;
    state().onLocaleChanged.Invoke();
}

ELanguage Localization::CurrentLocale() {
    return state().curLang;
}

std::string Localization::ToUpperKey(std::string_view key) {
    std::string upper(key);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return upper;
}

std::string Localization::GetText(std::string_view key) {
    const auto& locales = state().locales;
    auto table = locales.find(state().curLang);
    if (table == locales.end()) table = locales.find(ELanguage::English);
    if (table != locales.end()) {
        auto text = table->second.find(ToUpperKey(key));
        if (text != table->second.end()) return text->second;
    }
    return "UNLOCALIZED (" + std::string(key) + ")";
}

Event<>& Localization::OnLocaleChanged() {
    return state().onLocaleChanged;
}

void Localization::Clear() {
    state() = LocalizationState{};
}

ELanguage LocalizationHelper::GetSystemLanguage(ELanguage deviceLanguage) {
    switch (deviceLanguage) {
        case ELanguage::Chinese:
        case ELanguage::ChineseSimplified: return ELanguage::ChineseSimplified;
        case ELanguage::ChineseTraditional: return ELanguage::ChineseTraditional;
        default: return ELanguage::English;
    }
}

}  // namespace rv
