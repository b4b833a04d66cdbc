#include "game/app/shell/ui_manager.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/io/scene_types.h"
#include "game/app/shell/back_button.h"

namespace rv {

void UIManager::Init() {
    _canvas = object().component<eng::Canvas>();
    // Taken before any Init runs: a screen hidden at registration must not
    // hide the screens below it from this pass.
    const std::vector<UIController*> found = object().componentsInChildren<UIController>(false);
    std::vector<eng::Ref<UIController>> screens(found.begin(), found.end());
    for (const auto& screen : screens)
        if (UIController* controller = screen.get()) controller->Init();
}

void UIManager::Regist(const std::string& name, UIController* controller) {
    if (!controller) return;
    _controllers[name] = controller;
    if (controller->isAutoActive()) ActiveController(name);
    else controller->OnDeactive();
}

void UIManager::ActiveController(std::string_view name) {
    const auto found = _controllers.find(name);
    if (found == _controllers.end() || !found->second) return;
    UIController* controller = found->second.get();
    if (std::find(_activateList.begin(), _activateList.end(), found->second) != _activateList.end()) return;
    _activateList.push_back(found->second);
    controller->OnActive();
}

void UIManager::DeactiveController(std::string_view name) {
    std::vector<eng::Ref<UIController>> matching;
    for (const auto& shown : _activateList)
        if (shown && shown->Name() == name) matching.push_back(shown);
    for (const auto& screen : matching) {
        if (UIController* controller = screen.get()) controller->OnDeactive();
        const auto at = std::find(_activateList.begin(), _activateList.end(), screen);
        if (at != _activateList.end()) _activateList.erase(at);
    }
}

void UIManager::DeactiveAllController() {
    const std::vector<eng::Ref<UIController>> shown = _activateList;
    for (const auto& screen : shown)
        if (UIController* controller = screen.get()) controller->OnDeactive();
    _activateList.clear();
}

bool UIManager::IsActive(std::string_view name) const {
    return std::any_of(_activateList.begin(), _activateList.end(),
                       [&](const eng::Ref<UIController>& c) { return c && c->Name() == name; });
}

void UIManager::OnUpdate() {
    // By position, re-reading the size each step (see the header).
    for (std::size_t i = 0; i < _activateList.size(); ++i)
        if (UIController* controller = _activateList[i].get()) controller->OnUpdate();
    // Screens destroyed since are dropped (their handles read as none).
    std::erase_if(_activateList, [](const eng::Ref<UIController>& c) { return !c; });
}

void UIManager::SetOnBackCallback(Function<> callback) {
    if (callback) _onBackCallback = std::move(callback);
}

void UIManager::UnsetOnBackCallback(const Function<>& callback) {
    if (_onBackCallback == callback) _onBackCallback = nullptr;
}

void UIManager::OnBack() {
    if (_onBackCallback) _onBackCallback();
}

float UIManager::Width() const { return static_cast<float>(world().screenSize().width); }
float UIManager::Height() const { return static_cast<float>(world().screenSize().height); }
eng::Vec2 UIManager::Size() const { return {Width(), Height()}; }

eng::Vec2 UIManager::ReferenceSize() const {
    if (const auto* scaler = object().component<eng::CanvasScaler>()) return scaler->referenceResolution;
    eng::log::warning("ui", "UIManager has no canvas scaler; the screen size stands for the reference size");
    return Size();
}

eng::Vec2 UIManager::TransformScreenToUI(eng::Vec2 position) const {
    // The canvas is the screen divided by the scaler's factor, so a screen
    // point scales by canvas size over screen size. The factor is asked for
    // the screen as it is now, not as the canvas was last laid out.
    const auto* scaler = object().component<eng::CanvasScaler>();
    const float scale = scaler ? scaler->scaleFor(world().screenSize()) : 1.0f;
    if (!(scale > 0)) return {};
    return {position.x / scale, position.y / scale};
}

void AddScreenSceneTypes(eng::SceneTypes& types) { types.add<UIManager>().add<BackButton>(); }

}  // namespace rv
