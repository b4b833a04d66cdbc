#pragma once
// The entry component of the first scene. When the scene starts it brings
// the managers up in a fixed order and enters the game flow; every frame it
// ticks the managers, then the shown screens, then the flow.
#include <memory>
#include <string_view>

#include "game/app/game_flow.h"
#include "game/framework/mono_state_machine.h"

namespace rv {

class MainGameStateMachine : public MonoStateMachine {
public:
    static constexpr std::string_view typeName = "MainGameStateMachine";

    MainGameStateMachine();

    std::unique_ptr<State> idle = std::make_unique<State>();

    GameFlow& Flow() { return *_flow; }

protected:
    void start() override;
    void update() override;

private:
    void StartManagers();
    void State_IdleBegin();
    void State_IdleUpdate();

    std::unique_ptr<GameFlow> _flow = std::make_unique<GameFlow>();
};

}  // namespace rv
