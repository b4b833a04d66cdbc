/*
 * Fetches the Java handles once in Init and uses them to post static calls to the activity's UI
 * thread.
 */
#include "game/services/uc_game_sdk.h"

#include "engine/core/world.h"

namespace rv {

void UCGAMESDK::Init() {
    std::shared_ptr<JavaBridge> java = PlatformBridge::JavaOf(world());
    if (!java) return;  // not on the device
    _class = java->FindClass(JAVA_CLASS_NAME);
    _playerClass = java->PlayerClass();
    if (_playerClass) _curActivity = java->GetStaticObjectField(_playerClass, "currentActivity");
    if (!_curActivity || !_class) return;
    // The task holds its own references to the bridge and the class, so it does not depend on this
    // component's handles, which Uninit may have cleared by then.
    java->RunOnUiThread(_curActivity, [java, javaClass = _class] { java->CallStatic(javaClass, "SDKInit", {}); });
}

void UCGAMESDK::CheckExit() {
    std::shared_ptr<JavaBridge> java = PlatformBridge::JavaOf(world());
    if (!java || !_curActivity || !_class) return;
    java->RunOnUiThread(_curActivity, [java, javaClass = _class, activity = _curActivity] {
        java->CallStatic(javaClass, "SDKExit", {activity});
    });
}

void UCGAMESDK::Uninit() {
    _curActivity.reset();
    _class.reset();
    _playerClass.reset();
}

}  // namespace rv
