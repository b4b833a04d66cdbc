#pragma once
// Translation tables: per language, texts by upper-case key. Bundles fill them
// when the scene loads; labels and relics look their texts up by key.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "game/app/shell/language.h"
#include "game/framework/event.h"

namespace rv {

class Localization {
public:
    using Table = std::map<std::string, std::string>;

    static std::map<ELanguage, Table>& Locales();

    // Sets the current language and tells every listener.
    static void SetLocale(ELanguage lang);
    static bool IsCurrentLocale(ELanguage lang) { return CurrentLocale() == lang; }
    static ELanguage CurrentLocale();

    // The key's text in the current language, the English text when the
    // current language has no table, or "UNLOCALIZED (key)".
    static std::string GetText(std::string_view key);

    // Raised after every SetLocale.
    static Event<>& OnLocaleChanged();

    // Back to the state at start: no tables, no listeners, ChineseSimplified.
    static void Clear();

    static std::string ToUpperKey(std::string_view key);
};

class LocalizationHelper {
public:
    // The device language reduced to ChineseSimplified, ChineseTraditional or English.
    static ELanguage GetSystemLanguage(ELanguage deviceLanguage);
    static ELanguage GetSystemLanguage() { return GetSystemLanguage(DeviceLanguage()); }
};

}  // namespace rv
