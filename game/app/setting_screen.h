#pragma once
// The settings screen, reached through the parental gate: links to the
// privacy policy and to support, opened in the device's browser.
#include <string>
#include <string_view>

#include "engine/core/ref.h"
#include "game/app/shell/ui_controller.h"

namespace eng {
class Button;
class Text;
}  // namespace eng

namespace rv {

class SettingScreen : public UIController {
public:
    static constexpr std::string_view typeName = "SettingScreen";
    static void describe(eng::FieldList& f);

    static constexpr std::string_view PRIVACY_POLICY_PAGE = "privacypolicy.htm";
    static constexpr std::string_view SUPPORT_PAGE = "support.htm";
    static constexpr std::string_view DEFAULT_SUPPORT_SITE = "https://support.relicvale.example/";

    void Init() override;
    void OnUpdate() override {}

    // `page` under the support site's base address (one "/" between them).
    std::string PageAddress(std::string_view page) const;

private:
    void Open(std::string_view page);

    eng::Ref<eng::Button> _privacyPolicyButton;
    eng::Ref<eng::Button> _supportButton;
    eng::Ref<eng::Text> _privacyPolicyButtonText;
    eng::Ref<eng::Text> _supportButtonText;
    // Setting: the support web site's base address.
    std::string _supportSiteAddress{DEFAULT_SUPPORT_SITE};
};

}  // namespace rv
