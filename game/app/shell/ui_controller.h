#pragma once
// Base of every screen: a scene component that registers itself with the
// screen registry under its object's name and is shown and hidden by name.
// Shown screens get OnUpdate once per frame from the registry.
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/fields.h"

namespace rv {

class UIController : public eng::Component {
public:
    static constexpr std::string_view typeName = "UIController";
    static void describe(eng::FieldList& f) { f.add("_autoActive", &UIController::_autoActive); }

    bool isAutoActive() const { return _autoActive; }
    bool isInit() const { return _isInit; }

    // Registers the screen. Screens override it, call it first, then wire
    // their buttons.
    virtual void Init();
    // The per-frame work of a shown screen; called only by the registry.
    virtual void OnUpdate() = 0;
    // Makes the screen's object active (visible, receiving input) / inactive.
    virtual void OnActive();
    virtual void OnDeactive();

    // The registry name: the screen object's name.
    const std::string& Name() const;

protected:
    bool _autoActive = false;
    bool _isInit = false;
};

}  // namespace rv
