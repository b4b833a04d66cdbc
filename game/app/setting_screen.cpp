/*
 * Gives two buttons their page links and their labels. Init does both; a later tap goes through
 * Open, where PageAddress joins the configured base and the page name before OpenLink gets the
 * result.
 */
#include "game/app/setting_screen.h"

#include "engine/core/callback.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/app/device_access.h"
#include "game/app/shell/game_play_statics.h"

namespace rv {

namespace {

// The three Chinese values count as one here, so a Traditional Chinese setting gets the same label
// texts as a Simplified one.
bool IsChinese(ELanguage language) {
    return language == ELanguage::Chinese || language == ELanguage::ChineseSimplified ||
           language == ELanguage::ChineseTraditional;
}

}  // namespace

void SettingScreen::describe(eng::FieldList& f) {
    UIController::describe(f);
    f.add("_privacyPolicyButton", &SettingScreen::_privacyPolicyButton);
    f.add("_supportButton", &SettingScreen::_supportButton);
    f.add("_privacyPolicyButtonText", &SettingScreen::_privacyPolicyButtonText);
    f.add("_supportButtonText", &SettingScreen::_supportButtonText);
    f.add("_supportSiteAddress", &SettingScreen::_supportSiteAddress, std::string(DEFAULT_SUPPORT_SITE));
}

void SettingScreen::Init() {
    UIController::Init();
    if (eng::Button* privacy = _privacyPolicyButton.get())
        privacy->addClickAction(eng::bind(*this, [](SettingScreen& self) { self.Open(PRIVACY_POLICY_PAGE); }));
    if (eng::Button* support = _supportButton.get())
        support->addClickAction(eng::bind(*this, [](SettingScreen& self) { self.Open(SUPPORT_PAGE); }));
    eng::Text* privacyText = _privacyPolicyButtonText.get();
    eng::Text* supportText = _supportButtonText.get();
    // One missing label leaves both texts as they are. The buttons are already wired at this
    // point, so the links do not depend on the labels.
    if (privacyText == nullptr || supportText == nullptr) return;
    // Read only during Init, so a language assigned later does not change the labels until Init
    // runs again.
    const bool chinese = IsChinese(GamePlayStatics::_language);
    privacyText->text = chinese ? "隐私策略" : "Privacy Policy";
    supportText->text = chinese ? "支持" : "Support";
}

std::string SettingScreen::PageAddress(std::string_view page) const {
    std::string address = _supportSiteAddress;
    // The base "site/help" and the base "site/help/" both give "site/help/support.htm". An empty
    // base gets no slash, which leaves the page name alone.
    if (!address.empty() && address.back() != '/') address += '/';
    return address + std::string(page);
}

// The device services refuse anything but a web link, so an edited setting
// cannot start a program.
void SettingScreen::Open(std::string_view page) { OpenLink(world(), PageAddress(page)); }

}  // namespace rv
