/*
 * Lists the label's own fields after those of Graphic, and gives the alignment values their names
 * for scenes.
 */
#include "engine/ui/text.h"

namespace eng {

void Text::describe(FieldList& f) {
    Graphic::describe(f);
    f.add("text", &Text::text);
    f.add("font", &Text::font);
    f.add("fontSize", &Text::fontSize);
    f.add("alignment", &Text::alignment);
}

void Text::describeScene(SceneFieldHints& h) {
    // These names follow the order of the TextAlignment enumerators; change both lists together.
    h.enumNames("alignment", {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight",
                              "LowerLeft", "LowerCenter", "LowerRight"});
}

}  // namespace eng
