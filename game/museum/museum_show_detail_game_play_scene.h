#pragma once
// A closer look at one relic: its whole picture, its name and introduction.
// The relic data carries no author, year or place texts; those stay empty.
#include <string_view>

#include "engine/core/ref.h"
#include "game/app/shell/ui_controller.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

namespace rv {

class CulturalRelic;

class MuseumShowDetailGamePlayScene : public UIController {
public:
    static constexpr std::string_view typeName = "MuseumShowDetailGamePlayScene";
    static void describe(eng::FieldList& f);

    void Init() override;
    void OnUpdate() override {}
    void SetCulturalRelic(CulturalRelic* relic);
    CulturalRelic* GetCulturalRelic() const { return _culturalRelic.get(); }

    // Authored.
    eng::Ref<eng::Image> _image;
    eng::Ref<eng::Text> _name;
    eng::Ref<eng::Text> _authorOrUnearthedLocation;
    eng::Ref<eng::Text> _year;
    eng::Ref<eng::Text> _introduce;
    eng::Ref<eng::Text> _location;

private:
    eng::Ref<CulturalRelic> _culturalRelic;
};

}  // namespace rv
