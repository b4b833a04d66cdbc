#pragma once
// The bridge to the second store's SDK. Its exit question is shown by the
// Java side, which answers later with "EXIT" (quit) or anything else (stay).
// Off the device it takes no handles and never answers.
#include <string_view>

#include "engine/core/component.h"
#include "game/services/isdk_interface.h"
#include "game/services/java_bridge.h"

namespace rv {

class UCGAMESDK : public eng::Component, public ISDKInterface {
public:
    static constexpr std::string_view typeName = "UCGAMESDK";
    static constexpr std::string_view JAVA_CLASS_NAME = "com.vorlandia.relicvale.uc.Main";

    void Init() override;
    void Uninit() override;
    void CheckExit() override;
    // Only the exact text "EXIT" quits.
    ECheckExitResult GetECheckExitResult(const std::string& state) override {
        return state == "EXIT" ? ECheckExitResult::EXIT : ECheckExitResult::CANCELED;
    }

private:
    JavaRef _class;
    JavaRef _playerClass;
    JavaRef _curActivity;
};

}  // namespace rv
