#pragma once
// The place where a relic fragment belongs.
#include <string_view>

#include "engine/core/component.h"

namespace eng {
class Transform;
}

namespace rv {

class DragableTarget : public eng::Component {
public:
    static constexpr std::string_view typeName = "DragableTarget";
    static void describe(eng::FieldList&) {}

    // True when the world boxes of this place and of `src` overlap (touching edges count).
    bool Contains(const eng::Transform& src) const;
};

}  // namespace rv
