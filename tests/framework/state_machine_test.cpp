/*
 * Checks how a state machine binds methods to its states by name, in what order a switch runs end
 * and begin actions, and how single actions are inserted or replaced. The journalling machine
 * registers its fields and methods in its constructor; InitStates must then run before the first
 * switch, because it names the states and attaches their actions. Each of its methods appends one
 * line to a journal, so a test can compare the order of calls and the states seen during each. A
 * second machine with misspelt methods shows what binding logs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "game/framework/state_machine.h"

namespace rv {
namespace {

// A machine whose methods write what ran into a journal, with the machine's
// view of its states at that moment.
class JournalMachine : public StateMachine {
public:
    std::unique_ptr<State> idle = std::make_unique<State>();
    std::unique_ptr<State> startscreen = std::make_unique<State>();
    std::unique_ptr<State> unset;  // holds no state: skipped by binding
    std::vector<std::string> journal;

    JournalMachine() {
        RV_REGISTER_STATE(idle);
        RV_REGISTER_STATE(startscreen);
        RV_REGISTER_STATE(unset);
        RV_REGISTER_STATE_METHOD(JournalMachine, State_IdleBegin);
        RV_REGISTER_STATE_METHOD(JournalMachine, State_IdleUpdate);
        RV_REGISTER_STATE_METHOD(JournalMachine, State_StartScreenBegin);
        RV_REGISTER_STATE_METHOD(JournalMachine, State_StartScreenEnd);
        // Matching ignores case, so this fits the same slot as the line above. The earlier
        // registration wins; if the two were swapped, "duplicate" would show up in the journals.
        RV_REGISTER_STATE_METHOD(JournalMachine, State_startscreenEND);  // a second match: never taken
    }

    using StateMachine::CurrentState;
    using StateMachine::NewState;
    using StateMachine::PreviousState;

private:
    static std::string nameOf(const State* s) { return s ? s->name : "-"; }
    void note(const std::string& what) {
        journal.push_back(what + " cur=" + nameOf(CurrentState()) + " prev=" + nameOf(PreviousState()) +
                          " new=" + nameOf(NewState()));
    }
    void State_IdleBegin() { note("idle.begin"); }
    void State_IdleUpdate() { note("idle.update"); }
    void State_StartScreenBegin() { note("start.begin"); }
    void State_StartScreenEnd() { note("start.end"); }
    void State_startscreenEND() { note("duplicate"); }
};

TEST(StateMachine, BindsFieldsByNameIgnoringCaseAndLeavesMissingMethodsEmpty) {
    JournalMachine m;
    // Before InitStates a state carries only a default name; the field's name arrives with
    // binding.
    EXPECT_EQ(m.idle->name, "Unknow");
    m.InitStates();

    EXPECT_EQ(m.idle->name, "idle");
    EXPECT_EQ(m.startscreen->name, "startscreen");
    EXPECT_TRUE(m.idle->BeginAction());
    EXPECT_TRUE(m.idle->UpdateAction());
    EXPECT_FALSE(m.idle->EndAction());
    EXPECT_TRUE(m.startscreen->EndAction());
    EXPECT_FALSE(m.startscreen->UpdateAction());
}

TEST(StateMachine, BindingReplacesActionsSetBeforeUnlessSkipAutoInit) {
    JournalMachine m;
    bool handEnd = false, handUpdate = false;
    m.idle->SetEndAction([&] { handEnd = true; });
    m.startscreen->SetUpdateAction([&] { handUpdate = true; });
    m.startscreen->SetSkipAutoInit(true);
    m.InitStates();

    EXPECT_FALSE(m.idle->EndAction()) << "no State_IdleEnd: the hand-set action is replaced by none";
    EXPECT_EQ(m.startscreen->name, "startscreen") << "a skipped state is still named";
    EXPECT_FALSE(m.startscreen->BeginAction()) << "a skipped state is not bound";
    m.startscreen->Update();
    EXPECT_TRUE(handUpdate);
}

TEST(StateMachine, SwitchingOrderAndBookkeeping) {
    JournalMachine m;
    m.InitStates();
    EXPECT_EQ(m.GetCurStateName(), "None");

    m.SwitchState(m.startscreen);
    m.SwitchState(m.idle);
    m.UpdateState();
    m.SwitchState(m.idle);  // same state, not forced: nothing happens
    m.SwitchState(m.startscreen);

    // An end action runs while the old state is still current and new already names the target;
    // current and previous move before the begin action runs. The first switch starts from no
    // state, so it has nothing to end and leaves new empty.
    const std::vector<std::string> expected = {
        "start.begin cur=startscreen prev=- new=-",
        "start.end cur=startscreen prev=- new=idle",
        "idle.begin cur=idle prev=startscreen new=idle",
        "idle.update cur=idle prev=startscreen new=idle",
        // idle has no end method: leaving it runs nothing for it
        "start.begin cur=startscreen prev=idle new=startscreen",
    };
    EXPECT_EQ(m.journal, expected);
    EXPECT_EQ(m.GetCurStateName(), "startscreen");
    EXPECT_TRUE(m.IsState(m.startscreen));
    EXPECT_FALSE(m.IsState(m.idle));
}

TEST(StateMachine, ForcedSwitchToCurrentStateEndsAndBeginsItAgain) {
    JournalMachine m;
    m.InitStates();
    m.SwitchState(m.startscreen);
    m.journal.clear();

    // A forced switch goes through the same steps as a real one, so the state also becomes its own
    // previous state.
    m.SwitchState(m.startscreen, true);
    const std::vector<std::string> expected = {
        "start.end cur=startscreen prev=- new=startscreen",
        "start.begin cur=startscreen prev=startscreen new=startscreen",
    };
    EXPECT_EQ(m.journal, expected);
}

TEST(StateMachine, SwitchToNoneEndsTheStateAndCleanStateForgetsWithoutEnding) {
    JournalMachine m;
    m.InitStates();
    m.SwitchState(m.startscreen);
    // Switching to null leaves no current state but records startscreen as previous.
    // IsState(nullptr) still answers false, although no state is current.
    m.SwitchState(nullptr);
    EXPECT_EQ(m.GetCurStateName(), "None");
    EXPECT_EQ(m.PreviousState(), m.startscreen.get());
    EXPECT_FALSE(m.IsState(nullptr));
    m.UpdateState();  // nothing to run

    m.SwitchState(m.idle);
    m.journal.clear();
    m.CleanState();
    m.SwitchState(m.startscreen);
    ASSERT_EQ(m.journal.size(), 1u) << "no end action after CleanState";
    // Previous still holds startscreen from the switch to null, since the switch to idle started
    // from no state. Had idle remained current, this line would read prev=idle new=startscreen.
    EXPECT_EQ(m.journal[0], "start.begin cur=startscreen prev=startscreen new=-")
        << "previous and new state are left as they were";
}

TEST(StateMachine, InsertAndReplaceActions) {
    using T = StateMachine::EStateType;
    using I = StateMachine::EInsertType;
    State s;
    std::string ran;
    // c is captured by value because the parameter is gone when the action runs, ran by reference
    // so that the actions append to one string.
    auto step = [&](char c) { return [&ran, c] { ran += c; }; };

    s.SetBeginAction(step('A'));
    StateMachine::InsertNewAction(s, step('B'), T::Begin, I::Before);
    StateMachine::InsertNewAction(s, step('C'), T::Begin, I::After);
    StateMachine::InsertNewAction(s, step('U'), T::Update, I::Before);  // empty slot takes it
    StateMachine::InsertNewAction(s, step('X'), T::Unknown, I::After);  // changes nothing
    // Begin now holds B, A, C in that order, Update holds only U and End is empty, so the three
    // calls add "BAC", "U" and nothing.
    s.Begin();
    s.Update();
    s.End();
    EXPECT_EQ(ran, "BACU");

    ran.clear();
    // Replacing drops the whole chain, so Begin runs R alone instead of BAC. A null action empties
    // the Update slot.
    StateMachine::ReplaceOldAction(s, step('R'), T::Begin);
    StateMachine::ReplaceOldAction(s, nullptr, T::Update);
    s.Begin();
    s.Update();
    EXPECT_EQ(ran, "R");
}

// A method named for a state that does not exist would never run; binding
// says so loudly (an error in debug builds, a warning in release builds) and
// binds the rest as usual.
class MisspeltMachine : public StateMachine {
public:
    std::unique_ptr<State> idle = std::make_unique<State>();
    int begins = 0;

    MisspeltMachine() {
        RV_REGISTER_STATE(idle);
        RV_REGISTER_STATE_METHOD(MisspeltMachine, State_IdleBegin);
        RV_REGISTER_STATE_METHOD(MisspeltMachine, State_IdelUpdate);
        // The field idle exists, but Finish is no ending that binding knows, so this is as
        // unmatched as the misspelt Idel above.
        RV_REGISTER_STATE_METHOD(MisspeltMachine, State_IdleFinish);
    }

private:
    void State_IdleBegin() { ++begins; }
    void State_IdelUpdate() {}
    void State_IdleFinish() {}
};

TEST(StateMachine, AMethodThatMatchesNoStateIsReportedAtBindTime) {
#ifdef NDEBUG
    constexpr eng::LogLevel kLevel = eng::LogLevel::Warning;
#else
    constexpr eng::LogLevel kLevel = eng::LogLevel::Error;
#endif
    // Must exist before InitStates, since the reports are logged while binding runs.
    eng::LogCapture capture;
    MisspeltMachine m;
    m.InitStates();
    EXPECT_EQ(capture.count(kLevel), 2u);
    EXPECT_TRUE(capture.contains(kLevel, "'State_IdelUpdate' matches no state field"));
    EXPECT_TRUE(capture.contains(kLevel, "'State_IdleFinish' matches no state field"));
    m.SwitchState(m.idle);
    EXPECT_EQ(m.begins, 1) << "the rest binds as usual";

    // Emptied so that the last check sees the second machine alone. Its duplicate method and its
    // null state must log nothing either.
    capture.clear();
    JournalMachine fine;
    fine.InitStates();
    EXPECT_TRUE(capture.records().empty()) << "every method of a sound machine matches a state";
}

}  // namespace
}  // namespace rv
