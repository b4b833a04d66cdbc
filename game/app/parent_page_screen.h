#pragma once
// The parental gate's question: the pictures of the first number, the sign
// and the second number.
#include <memory>
#include <span>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"

namespace eng {
class Image;
class Sprite;
}  // namespace eng

namespace rv {

class ParentPageScreen : public eng::Component {
public:
    static constexpr std::string_view typeName = "ParentPageScreen";
    static void describe(eng::FieldList& f);

    void Init() {}
    // [first number, sign, second number]; anything but three pictures, or a
    // missing image, changes nothing.
    void UpdateScreen(std::span<const std::shared_ptr<eng::Sprite>> input);

private:
    eng::Ref<eng::Image> _lparam;
    eng::Ref<eng::Image> _operation;
    eng::Ref<eng::Image> _rparam;
};

}  // namespace rv
