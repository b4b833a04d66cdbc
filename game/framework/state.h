#pragma once
// One state of a state machine. A state is a plain field of the machine that
// owns it; its begin, update and end behaviour are actions the machine binds
// to its own methods by the field's name.
#include <functional>
#include <string>

namespace rv {

class State {
public:
    using Action = std::function<void()>;

    State() = default;
    virtual ~State() = default;
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    // The name of the field that holds the state, set when the machine binds it.
    std::string name = "Unknow";

    const Action& BeginAction() const { return _beginAction; }
    const Action& UpdateAction() const { return _updateAction; }
    const Action& EndAction() const { return _endAction; }
    void SetBeginAction(Action action) { _beginAction = std::move(action); }
    void SetUpdateAction(Action action) { _updateAction = std::move(action); }
    void SetEndAction(Action action) { _endAction = std::move(action); }

    // A state with this flag keeps the actions it was given by hand when a
    // plain machine binds its states; it still receives its name.
    bool SkipAutoInit() const { return _skipAutoInit; }
    void SetSkipAutoInit(bool skip) { _skipAutoInit = skip; }

    virtual void Begin();
    virtual void End();
    virtual void Update();

private:
    Action _beginAction;
    Action _endAction;
    Action _updateAction;
    bool _skipAutoInit = false;
};

}  // namespace rv
