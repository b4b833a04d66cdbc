#pragma once
// A small notice on the start screen for the parent: progress is not being
// saved this session (the data folder cannot be written, another copy of
// the game holds it, or the save could not be read). It shows once per run,
// the first time the start screen is up, in the game's language; it goes
// away by itself after a few seconds or when tapped.
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "game/data/game_data_manager.h"

namespace eng {
class SceneObject;
class Text;
}  // namespace eng

namespace rv {

class SaveNotice : public eng::Component {
public:
    static constexpr std::string_view typeName = "SaveNotice";
    static void describe(eng::FieldList& f);

    // The translation key of the notice for this state; empty while saving.
    static std::string_view MessageKey(SaveAvailability availability);

    bool IsShown() const;
    void Hide();

protected:
    void update() override;

private:
    void Show(std::string_view key);

    eng::Ref<eng::SceneObject> _panel;  // shown and hidden; holds the label
    eng::Ref<eng::Text> _label;
    float _showSeconds = 8;

    bool _decided = false;  // once per run
    float _secondsLeft = 0;
};

}  // namespace rv
