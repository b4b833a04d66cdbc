#pragma once
// What a text label offers to the code that fills it: a component on the
// label's object that implements TextTarget shows the text it is given.
// Translators and the frame-rate display write through it, so they do not
// depend on how a label draws its text.
#include <string>

namespace eng {
class SceneObject;
}

namespace rv {

class TextTarget {
public:
    virtual ~TextTarget() = default;
    virtual void SetDisplayedText(const std::string& text) = 0;
};

// The first component on `object` that is a TextTarget, or none.
TextTarget* FindTextTarget(const eng::SceneObject& object);

}  // namespace rv
