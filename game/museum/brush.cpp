/*
 * Gives a swatch the look and colour of its palette entry and passes that colour on when its
 * button is clicked.
 */
#include "game/museum/brush.h"

#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"

namespace rv {

void BrushData::describe(eng::FieldList& f) { f.add("_color", &BrushData::_color, eng::Color::white()); }

void BrushData::describeScene(eng::SceneFieldHints& h) { h.sprite("_sprite", &BrushData::_sprite); }

void Brush::describe(eng::FieldList&) {}

void Brush::Init(const BrushData* data) {
    if (data) {
        if (auto* image = object().component<eng::Image>()) {
            // A swatch with its own picture keeps the image's tint; the paint colour is recorded
            // below either way.
            if (data->_sprite) image->sprite = data->_sprite;
            else image->color = data->_color;  // the template's blob in the paint's colour
        }
        _color = data->_color;
    }
    // Call Init once per brush, as each call adds another click action.
    if (auto* button = object().component<eng::Button>()) button->addClickAction(eng::bind(*this, &Brush::OnClick));
}

void Brush::SetOnSelectedCallback(Function<eng::Color> callback) {
    if (callback) _onSelectedCallback = std::move(callback);
}

void Brush::OnClick() {
    if (_onSelectedCallback) _onSelectedCallback(_color);
}

}  // namespace rv
