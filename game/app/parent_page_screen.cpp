/*
 * Puts the three pictures of a question into three images, taken by position from the span.
 */
#include "game/app/parent_page_screen.h"

#include "engine/core/log.h"
#include "engine/ui/image.h"

namespace rv {

void ParentPageScreen::describe(eng::FieldList& f) {
    f.add("_lparam", &ParentPageScreen::_lparam);
    f.add("_operation", &ParentPageScreen::_operation);
    f.add("_rparam", &ParentPageScreen::_rparam);
}

void ParentPageScreen::UpdateScreen(std::span<const std::shared_ptr<eng::Sprite>> input) {
    eng::Image* left = _lparam.get();
    eng::Image* sign = _operation.get();
    eng::Image* right = _rparam.get();
    // Tested before the first assignment, so a refused call leaves the earlier question whole
    // instead of mixing old and new pictures.
    if (input.size() != 3 || !left || !sign || !right) {
        eng::log::warning("gate", "the question cannot be shown: it needs three pictures and three images");
        return;
    }
    left->sprite = input[0];
    sign->sprite = input[1];
    right->sprite = input[2];
}

}  // namespace rv
