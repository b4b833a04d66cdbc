#pragma once
// The screen registry. Screens register by object name; the rest of the game
// shows, hides and fetches them by name, and the registry ticks the shown
// ones every frame in the order they were shown. It also carries the single
// back callback that back buttons and the device back key end in.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/canvas.h"
#include "engine/core/ref.h"
#include "engine/math/vec.h"
#include "game/app/shell/ui_controller.h"
#include "game/framework/function.h"
#include "game/framework/mono_singleton.h"

namespace eng {
class SceneTypes;
}

namespace rv {

class UIManager : public MonoSingleton<UIManager> {
public:
    static constexpr std::string_view typeName = "UIManager";

    // Stores the canvas of this object, then initialises every screen below it
    // whose object is active now, in hierarchy order.
    void Init();

    // Stores the screen under `name` (a later one replaces an earlier one),
    // then shows it if it is auto-active, else hides it.
    void Regist(const std::string& name, UIController* controller);

    // The screen registered under `name` as T; none if unregistered (or not a T).
    template <class T>
    T* Controller(std::string_view name) const {
        const auto found = _controllers.find(name);
        return found != _controllers.end() ? dynamic_cast<T*>(found->second.get()) : nullptr;
    }

    // Shows a registered screen that is not shown yet: appended to the shown
    // list, then OnActive. Anything else changes nothing.
    void ActiveController(std::string_view name);
    // Hides every shown screen whose object has this name (OnDeactive, then
    // out of the list). Screens not shown are left alone.
    void DeactiveController(std::string_view name);
    void DeactiveAllController();
    bool IsActive(std::string_view name) const;

    // Ticks the shown screens by position while the list may change: a screen
    // shown during the pass is ticked in it; when one is hidden, the next one
    // moves into its place and misses this pass.
    void OnUpdate();

    // A given callback replaces the current one; an empty one is ignored.
    void SetOnBackCallback(Function<> callback);
    // Clears the current callback only if it is this one.
    void UnsetOnBackCallback(const Function<>& callback);
    void OnBack();

    // The canvas's pixel rectangle (the screen), in pixels.
    float Width() const;
    float Height() const;
    eng::Vec2 Size() const;
    // The design resolution of the layouts (this object's canvas scaler).
    eng::Vec2 ReferenceSize() const;
    // Screen pixels to canvas units (the layouts' coordinates): the screen
    // point scaled by canvas size over screen size.
    eng::Vec2 TransformScreenToUI(eng::Vec2 position) const;

private:
    std::map<std::string, eng::Ref<UIController>, std::less<>> _controllers;
    std::vector<eng::Ref<UIController>> _activateList;
    eng::Ref<eng::Canvas> _canvas;
    Function<> _onBackCallback;
};

// Lets scene files name the screen registry and the back button.
void AddScreenSceneTypes(eng::SceneTypes& types);

}  // namespace rv
