#pragma once
// What the top-level flow runs while the child is inside a level: the
// restoration mode steps one relic through Discovery, Dig, Clean and Repair.
// The mode is a plain object owned by the flow; callbacks it hands to
// screens are bound to its lifetime token, so a dropped mode is never called.
#include <memory>
#include <string>

#include "engine/core/ref.h"
#include "game/data/e_game_mode.h"
#include "game/framework/function.h"
#include "game/framework/state_machine.h"

namespace rv {

class BexoScene;
class CulturalRelic;
class GameScene;
class User;

class GameMode : public StateMachine {
public:
    // A new mode for the category, not yet initialised; none for categories
    // without a mode (the museum mode joins with the museum).
    static std::unique_ptr<GameMode> CreateGameMode(EGameMode mode);

    // The player record is not kept: a load replaces it; the flow looks it up
    // when a level ends.
    virtual void Init(User* user, CulturalRelic* relic);
    virtual void Uninit() {}
    virtual void OnBack();
    virtual void Update() { UpdateState(); }

    void SetOnBackCallback(Function<> callback) { _onBackCallback = std::move(callback); }
    void SetOnCulturalRelicRepairedCallback(Function<CulturalRelic*> callback) {
        _onCulturalRelicRepairedCallback = std::move(callback);
    }

protected:
    void OnCulturalRelicRepaired();
    // `method` of this mode as a callback that is skipped once the mode is gone.
    template <class M>
    Function<> Bound(void (M::*method)()) {
        M* self = static_cast<M*>(this);
        return Function<>::Of([alive = std::weak_ptr<int>(_lifetime), self, method] {
            if (alive.lock()) (self->*method)();
        });
    }

    Function<> _onBackCallback;
    eng::Ref<CulturalRelic> _culturalRelic;
    Function<CulturalRelic*> _onCulturalRelicRepairedCallback;
    std::shared_ptr<int> _lifetime = std::make_shared<int>(0);
    Function<> _onBackRegistration;
};

class BronzeAndCeramicGameMode : public GameMode {
public:
    static constexpr const char* DISCOVERY_SCENE_NAME = "DiscoveryScene";
    static constexpr const char* DIG_SCENE_NAME = "DigScene";
    static constexpr const char* CLEAN_SCENE_NAME = "CleanScene";
    static constexpr const char* REPAIR_SCENE_NAME = "RepairScene";
    static constexpr const char* BEXO_SCENE_NAME = "BexoScene";

    enum class EStage { Discovery = 0, Dig = 1, Clean = 2, Repair = 3, Unknown = 268435455 };

    BronzeAndCeramicGameMode();

    // Whether every stage template of the relic is present and carries a
    // stage scene; otherwise `problem` says which one is not.
    static bool CheckTemplates(CulturalRelic& relic, std::string& problem);
    // Starts decoding, on workers, the relic's pictures that the stages copy
    // into their dirt masks when the level starts (its pieces and its whole
    // picture), so the frame that starts it does not decode them in turn.
    static void DecodePicturesAhead(const CulturalRelic& relic);

    void Init(User* user, CulturalRelic* relic) override;
    void Uninit() override;
    void OnBack() override;

    // Takes the stages before `stage` as done (while the screen is covered).
    void SkipTo(EStage stage);
    EStage CurrentStage() const;

    std::unique_ptr<State> discovery = std::make_unique<State>();
    std::unique_ptr<State> dig = std::make_unique<State>();
    std::unique_ptr<State> clean = std::make_unique<State>();
    std::unique_ptr<State> repair = std::make_unique<State>();

private:
    void OnFinish();
    void State_DiscoveryBegin();
    void State_DiscoveryEnd();
    void State_DigBegin();
    void State_DigEnd();
    void State_CleanBegin();
    void State_CleanEnd();
    void State_RepairBegin();
    void State_RepairEnd();
    GameScene* Container(const char* name) const;
    void ClearScenes();

    eng::Ref<GameScene> _discoveryGamePlayScene;
    eng::Ref<GameScene> _digGamePlayScene;
    eng::Ref<GameScene> _cleanGamePlayScene;
    eng::Ref<GameScene> _repairGamePlayScene;
    eng::Ref<BexoScene> _bexoScene;
};

}  // namespace rv
