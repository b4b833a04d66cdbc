#pragma once
// Translation tables: per language, texts by upper-case key. Bundles fill them
// when the scene loads; labels and relics look their texts up by key. Every
// world has tables of its own (a world service); the static calls use the
// loaded world's, and components that know their world use Of(world()).
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "game/app/shell/language.h"
#include "game/framework/event.h"

namespace eng {
class World;
}

namespace rv {

// One world's translation tables, current language and listeners.
struct LocalizationTables {
    std::map<ELanguage, std::map<std::string, std::string>> locales;
    ELanguage curLang = ELanguage::ChineseSimplified;
    Event<> onLocaleChanged;

    void SetLocale(ELanguage lang);
    std::string GetText(std::string_view key) const;
};

class Localization {
public:
    using Table = std::map<std::string, std::string>;

    // The tables of `world`, made on first use.
    static LocalizationTables& Of(eng::World& world);
    // The loaded world's tables (outside any world: tables of their own).
    static LocalizationTables& Current();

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

    // Back to the state at start: no tables, no listeners, ChineseSimplified
    // (for the current tables).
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
