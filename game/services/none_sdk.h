#pragma once
// No store SDK: every exit question is answered at once with "quit".
#include <string_view>

#include "engine/core/component.h"
#include "game/services/isdk_interface.h"

namespace rv {

class NoneSDK : public eng::Component, public ISDKInterface {
public:
    static constexpr std::string_view typeName = "NoneSDK";

    void Init() override {}
    void Uninit() override {}
    void CheckExit() override;
    ECheckExitResult GetECheckExitResult(const std::string&) override { return ECheckExitResult::EXIT; }
};

}  // namespace rv
