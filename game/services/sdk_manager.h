#pragma once
// Chooses the store bridge, starts and stops it, asks it before the game
// quits on the back key, and names the store for the cross-promotion list.
// The Java side addresses its messages ("ExitState", "OutPutLog") to this
// component's object, named SCENE_OBJECT_NAME in the main scene.
#include <string>
#include <string_view>

#include "engine/core/ref.h"
#include "game/framework/function.h"
#include "game/framework/mono_singleton.h"
#include "game/services/e_sdk.h"
#include "game/services/isdk_interface.h"
#include "game/services/java_bridge.h"

namespace rv {

class SDKManager : public MonoSingleton<SDKManager>, public BridgeMessageReceiver {
public:
    static constexpr std::string_view typeName = "SDKManager";
    static constexpr std::string_view SCENE_OBJECT_NAME = "SDKManager";

    // Adds and starts the bridge for `sdk` unless one exists; any other value makes none.
    void Init(ESDK sdk);
    // Asks the bridge unless a question is pending; `callback` gets the answer.
    void CheckExit(Function<ECheckExitResult> callback);
    // The bridge's answer: handed to the pending callback, which is then forgotten.
    void ExitState(const std::string& state);
    // Log lines from the Java side are not kept.
    void OutPutLog(const std::string&) {}
    // The address of the cross-promotion list for this store and language.
    std::string GetStoreUrl();

    bool OnBridgeMessage(std::string_view method, const std::string& text) override;

    ISDKInterface* Bridge() const;
    ESDK GetESDK() const { return _eSDK; }
    // The store the next GetStoreUrl names (tests; this build uses HMSSDK).
    void SetESDK(ESDK sdk) { _eSDK = sdk; }
    bool ExitQuestionPending() const { return static_cast<bool>(_callbackExit); }
    const std::string& StoreName() const { return _storeUrl; }

protected:
    void awake() override;
    void onDestroy() override;

private:
    eng::Ref<eng::Component> _iSDK;
    Function<ECheckExitResult> _callbackExit;
    std::string _storeUrl;
    ESDK _eSDK = ESDK::NONE;
};

}  // namespace rv
