/*
 * Adds one store bridge as a component of its own object when it wakes, and relays the quit
 * question between the game and that bridge. CheckExit stores the callback and asks the bridge;
 * the reply comes back as text through OnBridgeMessage and ExitState, where the bridge turns it
 * into a result for the callback. The store name in the list address follows _eSDK, which can
 * differ from the bridge that is running.
 */
#include "game/services/sdk_manager.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "game/app/shell/game_play_statics.h"
#include "game/services/hms_sdk.h"
#include "game/services/none_sdk.h"
#include "game/services/service_settings.h"
#include "game/services/uc_game_sdk.h"

namespace rv {

void SDKManager::awake() {
    _storeUrl.clear();
    _eSDK = ESDK::HMSSDK;
    Init(ESDK::HMSSDK);
}

void SDKManager::onDestroy() {
    if (ISDKInterface* bridge = Bridge()) bridge->Uninit();
}

// The component is held by its base type, so the interface is reached by a cast across the class;
// an empty reference gives null.
ISDKInterface* SDKManager::Bridge() const { return dynamic_cast<ISDKInterface*>(_iSDK.get()); }

void SDKManager::Init(ESDK sdk) {
    if (Bridge() != nullptr) return;
    eng::Component* added = nullptr;
    switch (sdk) {
        case ESDK::HMSSDK: added = &object().addComponent<HMSSDK>(); break;
        case ESDK::UCGAMESDK: added = &object().addComponent<UCGAMESDK>(); break;
        case ESDK::NONE: added = &object().addComponent<NoneSDK>(); break;
        default: return;
    }
    _iSDK = added;
    Bridge()->Init();
}

void SDKManager::CheckExit(Function<ECheckExitResult> callback) {
    ISDKInterface* bridge = Bridge();
    // A question asked while another is pending is dropped, and its callback is never called.
    if (bridge == nullptr || _callbackExit) return;
    // Stored before the bridge is asked, so an answer that arrives during the call finds it.
    _callbackExit = std::move(callback);
    bridge->CheckExit();
}

void SDKManager::ExitState(const std::string& state) {
    ISDKInterface* bridge = Bridge();
    if (bridge == nullptr || !_callbackExit) return;
    // Forgotten before the call: the answer may quit, or ask again.
    const Function<ECheckExitResult> callback = std::move(_callbackExit);
    _callbackExit = nullptr;
    callback(bridge->GetECheckExitResult(state));
}

bool SDKManager::OnBridgeMessage(std::string_view method, const std::string& text) {
    if (method == "ExitState") ExitState(text);
    else if (method == "OutPutLog") OutPutLog(text);
    else return false;
    return true;
}

std::string SDKManager::GetStoreUrl() {
    switch (_eSDK) {
        case ESDK::HMSSDK: _storeUrl = "hicloud"; break;
        case ESDK::UCGAMESDK: _storeUrl = "9game"; break;
        case ESDK::NONE: _storeUrl = "googleplay"; break;
        default: break;  // the name chosen last stays
    }
    const bool simplifiedChinese = GamePlayStatics::_language == ELanguage::ChineseSimplified;
    const std::string path = simplifiedChinese ? "api/v1/promotion/cn/" : "api/v1/promotion/en/";
    return ServiceSettings::Of(world()).BaseAddress() + path + _storeUrl;
}

}  // namespace rv
