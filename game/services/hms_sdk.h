#pragma once
// The bridge to the first store's SDK. On the device it starts the SDK over
// a few frames (initialise, connect, then check for an update 5 s later);
// it answers exit questions at once with "quit". Off the device it takes no
// Java handles and only answers.
#include <string_view>

#include "engine/core/component.h"
#include "game/services/isdk_interface.h"
#include "game/services/java_bridge.h"

namespace rv {

class HMSSDK : public eng::Component, public ISDKInterface {
public:
    static constexpr std::string_view typeName = "HMSSDK";
    static constexpr std::string_view JAVA_CLASS_NAME = "com.vorlandia.relicvale.Main";
    static constexpr float CHECK_UPDATE_DELAY = 5;  // real seconds after connecting

    void Init() override;
    void Uninit() override;
    void CheckExit() override;
    ECheckExitResult GetECheckExitResult(const std::string&) override { return ECheckExitResult::EXIT; }

protected:
    void update() override;

private:
    enum class Startup { Off, InitSdk, Connect, WaitToCheckUpdate };
    void StepStartup();
    void RunStatic(std::string_view method, bool withActivity);

    JavaRef _class;
    JavaRef _playerClass;
    JavaRef _curActivity;
    Startup _startup = Startup::Off;
    float _checkUpdateAt = 0;
};

}  // namespace rv
