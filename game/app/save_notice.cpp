/*
 * Decides one time whether to tell the player about a save problem, then only counts down. Until
 * GameDataManager exists, each update asks again; after that its availability becomes a text key,
 * and Show opens the panel if the key is not empty. A tap and the end of the countdown both finish
 * in Hide.
 */
#include "game/app/save_notice.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/app/shell/localization.h"

namespace rv {

void SaveNotice::describe(eng::FieldList& f) {
    f.add("_panel", &SaveNotice::_panel).add("_label", &SaveNotice::_label).add("_showSeconds", &SaveNotice::_showSeconds, 8.0f);
}

std::string_view SaveNotice::MessageKey(SaveAvailability availability) {
    switch (availability) {
        case SaveAvailability::Saving: return {};
        case SaveAvailability::InUseByAnotherCopy: return "Save_OpenTwice";
        case SaveAvailability::FolderUnwritable:
        case SaveAvailability::ReadFailed: return "Save_Unavailable";
    }
    // Reached by a value that no case lists; it shows no notice.
    return {};
}

bool SaveNotice::IsShown() const {
    const eng::SceneObject* panel = _panel.get();
    return panel && panel->activeSelf();
}

void SaveNotice::Hide() {
    _secondsLeft = 0;
    if (eng::SceneObject* panel = _panel.get()) panel->setActive(false);
}

void SaveNotice::Show(std::string_view key) {
    eng::SceneObject* panel = _panel.get();
    if (panel == nullptr) return;
    if (eng::Text* label = _label.get()) label->text = Localization::Of(world()).GetText(key);
    if (eng::Button* button = panel->component<eng::Button>()) {
        button->removeAllClickActions();
        // The action holds a handle instead of a bare pointer, so a tap that comes after this
        // component has gone does nothing.
        button->addClickAction([self = eng::Ref<SaveNotice>(this)] {
            if (SaveNotice* notice = self.get()) notice->Hide();
        });
    }
    panel->setActive(true);
    _secondsLeft = _showSeconds;
}

void SaveNotice::update() {
    if (!_decided) {
        const GameDataManager* data = GameDataManager::Instance();
        if (data == nullptr) return;
        _decided = true;
        if (const std::string_view key = MessageKey(data->Availability()); !key.empty()) Show(key);
        return;
    }
    // Zero means no countdown is running. With _showSeconds at 0, the panel therefore stays until
    // Hide is called, for example by a tap.
    if (_secondsLeft <= 0) return;
    // Unscaled time keeps the notice to real seconds even when game time is slowed.
    _secondsLeft -= world().time().unscaledDeltaTime();
    if (_secondsLeft <= 0) Hide();
}

}  // namespace rv
