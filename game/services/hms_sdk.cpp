#include "game/services/hms_sdk.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace rv {

void HMSSDK::Init() {
    std::shared_ptr<JavaBridge> java = PlatformBridge::JavaOf(world());
    if (!java) return;  // not on the device
    _class = java->FindClass(JAVA_CLASS_NAME);
    _playerClass = java->PlayerClass();
    if (_playerClass) _curActivity = java->GetStaticObjectField(_playerClass, "currentActivity");
    _startup = Startup::InitSdk;
    StepStartup();
}

// The start-up routine: its first step runs in Init, the next at the end of
// that frame (the next update), the last after 5 s of real time.
void HMSSDK::update() {
    if (_startup == Startup::Off) return;
    StepStartup();
}

void HMSSDK::StepStartup() {
    if (!_curActivity || !_class) {
        _startup = Startup::Off;
        return;
    }
    switch (_startup) {
        case Startup::InitSdk:
            RunStatic("SDKInit", true);
            _startup = Startup::Connect;
            break;
        case Startup::Connect:
            RunStatic("Connect", true);
            _checkUpdateAt = world().time().unscaledTime() + CHECK_UPDATE_DELAY;
            _startup = Startup::WaitToCheckUpdate;
            break;
        case Startup::WaitToCheckUpdate:
            if (world().time().unscaledTime() < _checkUpdateAt) return;
            RunStatic("CheckUpdate", true);
            _startup = Startup::Off;
            break;
        case Startup::Off: break;
    }
}

void HMSSDK::RunStatic(std::string_view method, bool withActivity) {
    std::shared_ptr<JavaBridge> java = PlatformBridge::JavaOf(world());
    if (!java) return;
    std::vector<JavaRef> args;
    if (withActivity) args.push_back(_curActivity);
    java->RunOnUiThread(_curActivity, [java, javaClass = _class, name = std::string(method), args] {
        java->CallStatic(javaClass, name, args);
    });
}

void HMSSDK::Uninit() {
    _startup = Startup::Off;
    std::shared_ptr<JavaBridge> java = PlatformBridge::JavaOf(world());
    if (java && _curActivity && _class) {
        // The task owns the last references: they are released once the call has run.
        java->RunOnUiThread(_curActivity, [java, javaClass = std::move(_class), activity = std::move(_curActivity)]() mutable {
            java->CallStatic(javaClass, "SDKUninit", {});
            javaClass.reset();
            activity.reset();
        });
    }
    _class.reset();
    _curActivity.reset();
    _playerClass.reset();
}

void HMSSDK::CheckExit() { SendBridgeMessage(object(), "ExitState", ""); }

}  // namespace rv
