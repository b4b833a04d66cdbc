// A monkey player: seeded random multi-finger play over the whole game as it
// stands, with the promises checked after every frame —
//   * the settings screen opens, and a link leaves the app, only after the
//     first answer clicked on the parental gate was the right one;
//   * once every finger has lifted, no touch is left behind;
//   * whatever screen the monkey ends on, the back key leads home.
// It quits now and then (the back key on the start screen) and starts again.
// The run length is a setting: RV_MONKEY_FRAMES (CI keeps it short; the long
// run is in docs/testing.md).
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <cstdlib>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/app/device_services.h"
#include "engine/core/input.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "game/app/game_flow.h"
#include "game/app/main_game_state_machine.h"
#include "game/app/parent_lock.h"
#include "game/app/shell/ui_manager.h"
#include "tests/game/level_world.h"

namespace rv {
namespace {

constexpr eng::Vec2 kScreen{1920, 1080};
constexpr int kFingers = 5;

int MonkeyFrames() {
    if (const char* text = std::getenv("RV_MONKEY_FRAMES")) return std::max(1, std::atoi(text));
    return 3000;
}

// Follows the gate's sessions from the clicks its buttons report: a session
// lasts while the gate is shown and is decided by the first digit or close
// button that is clicked in it.
class GateWatcher {
public:
    void OnDigitClicked(int digit, int expected) {
        _history += std::to_string(digit) + " ";
        if (_decided) return;
        _decided = true;
        _rightFirst = digit == expected;
        _expected = expected;
    }
    void OnCloseClicked() {
        _history += "close ";
        _decided = true;
        _rightFirst = false;
    }
    // At the end of every frame: a hidden gate ends its session.
    void AfterFrame(bool gateShown) {
        if (gateShown) return;
        _decided = false;
        _rightFirst = false;
        _history.clear();
    }

    bool DecidedRight() const { return _decided && _rightFirst; }
    std::string History() const { return "expected " + std::to_string(_expected) + ", clicked " + _history; }

private:
    bool _decided = false;
    bool _rightFirst = false;
    int _expected = -1;
    std::string _history;
};

// One frame of input as the monkey plans it.
struct InputOp {
    enum class Kind { Down, Move, Up, BackDown, BackUp };
    Kind kind = Kind::Up;
    int finger = 0;
    eng::Vec2 at;

    static InputOp Touch(Kind kind, int finger, eng::Vec2 at) { return {kind, finger, at}; }
    static InputOp Lift(int finger) { return {Kind::Up, finger, {}}; }
    static InputOp Back(bool down) { return {down ? Kind::BackDown : Kind::BackUp, 0, {}}; }
};
using FramePlan = std::vector<InputOp>;

class Monkey {
public:
    explicit Monkey(unsigned seed) : _random(seed) {}

    // Plans one action of a few frames: taps (favouring shown buttons, so
    // that the monkey reaches the screens), drags, holds, several fingers at
    // once, the back key, or a pause.
    void PlanAction(std::deque<FramePlan>& plan, const std::vector<eng::Vec2>& buttonCentres) {
        const int choice = Uniform(0, 99);
        if (choice < 45) {
            const eng::Vec2 at = !buttonCentres.empty() && Uniform(0, 3) != 0
                                     ? buttonCentres[static_cast<std::size_t>(Uniform(0, static_cast<int>(buttonCentres.size()) - 1))]
                                     : AnyPoint();
            Touch(plan, Uniform(0, kFingers - 1), at, at, 0);
        } else if (choice < 60) {
            Touch(plan, Uniform(0, kFingers - 1), AnyPoint(), AnyPoint(), Uniform(1, 30));
        } else if (choice < 70) {
            Palm(plan);
        } else if (choice < 78) {
            plan.push_back({InputOp::Back(true)});
            plan.push_back({InputOp::Back(false)});
        } else if (choice < 85) {
            const eng::Vec2 at = AnyPoint();
            Touch(plan, Uniform(0, kFingers - 1), at, at, Uniform(1, 60));
        } else if (choice < 95 && buttonCentres.size() >= 2) {
            TwoQuickTaps(plan, buttonCentres);
        }
        for (int i = Uniform(1, 20); i > 0; --i) plan.emplace_back();  // at least one frame of rest
    }

private:
    int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(_random); }
    eng::Vec2 AnyPoint() {
        return {static_cast<float>(Uniform(0, static_cast<int>(kScreen.x) - 1)),
                static_cast<float>(Uniform(0, static_cast<int>(kScreen.y) - 1))};
    }

    // Down, `frames` frames of movement towards `to`, up.
    static void Touch(std::deque<FramePlan>& plan, int finger, eng::Vec2 from, eng::Vec2 to, int frames) {
        plan.push_back({InputOp::Touch(InputOp::Kind::Down, finger, from)});
        for (int i = 1; i <= frames; ++i) {
            const float u = static_cast<float>(i) / static_cast<float>(frames);
            plan.push_back({InputOp::Touch(InputOp::Kind::Move, finger, from + (to - from) * u)});
        }
        plan.push_back({InputOp::Lift(finger)});
    }

    // Two fingers tapping two buttons in the same frame or a frame or two
    // apart: the quick second answer a child gives on the gate.
    void TwoQuickTaps(std::deque<FramePlan>& plan, const std::vector<eng::Vec2>& buttonCentres) {
        auto pick = [&] { return buttonCentres[static_cast<std::size_t>(Uniform(0, static_cast<int>(buttonCentres.size()) - 1))]; };
        const int gap = Uniform(0, 2);
        std::vector<FramePlan> frames(static_cast<std::size_t>(gap + 2));
        frames[0].push_back(InputOp::Touch(InputOp::Kind::Down, 0, pick()));
        frames[1].push_back(InputOp::Lift(0));
        frames[static_cast<std::size_t>(gap)].push_back(InputOp::Touch(InputOp::Kind::Down, 1, pick()));
        frames[static_cast<std::size_t>(gap + 1)].push_back(InputOp::Lift(1));
        for (FramePlan& frame : frames) plan.push_back(std::move(frame));
    }

    // Several fingers landing in one frame, moving a little, lifting together.
    void Palm(std::deque<FramePlan>& plan) {
        const int count = Uniform(2, kFingers);
        FramePlan down, move, up;
        for (int f = 0; f < count; ++f) {
            down.push_back(InputOp::Touch(InputOp::Kind::Down, f, AnyPoint()));
            move.push_back(InputOp::Touch(InputOp::Kind::Move, f, AnyPoint()));
            up.push_back(InputOp::Lift(f));
        }
        plan.push_back(std::move(down));
        for (int i = Uniform(0, 5); i > 0; --i) plan.push_back(move);
        plan.push_back(std::move(up));
    }

    std::mt19937 _random;
};

// The monkey over the game, checking the promises after every frame.
class MonkeyRun {
public:
    explicit MonkeyRun(unsigned seed) : _monkey(seed) {}

    void Run(int frames) {
        for (int frame = 0; frame < frames && !::testing::Test::HasFatalFailure(); ++frame) {
            if (!_screens || Device().quitRequested()) Restart();
            if (_plan.empty()) _monkey.PlanAction(_plan, ShownButtonCentres());
            FramePlan ops = std::move(_plan.front());
            _plan.pop_front();
            Step(ops);
        }
    }

    // After the play: lift every finger, then the back key must lead home
    // (the start screen, or quitting from it) within a few presses.
    void CheckBackLeadsHome() {
        if (!_screens || Device().quitRequested()) return;
        Step(LiftAll());
        // Back buttons take two presses within a second, so presses come
        // quickly, then the screen gets time to slide away.
        for (int press = 0; press < 12; ++press) {
            if (Device().quitRequested() || UIManager::Instance()->IsActive(GameFlow::START_SCREEN_NAME)) return;
            Step({InputOp::Back(true)});
            Step({InputOp::Back(false)});
            for (int i = 0; i < (press % 2 == 0 ? 10 : 300); ++i) Step({});
        }
        EXPECT_TRUE(Device().quitRequested() || UIManager::Instance()->IsActive(GameFlow::START_SCREEN_NAME))
            << "the back key did not lead back to the start screen; shown: " << ShownScreens();
    }

    int SettingsOpened() const { return _settingsOpened; }

private:
    void Restart() {
        _screens.reset();
        _screens = std::make_unique<test::LevelWorld>(-1);  // the whole game, on its start screen
        ASSERT_TRUE(_screens->loaded()) << _screens->error();
        _screens->scenario().runFrames(1);  // the entry component starts the game
        _plan.clear();
        _fingersDown.clear();
        _linksSeen = 0;
        _settingsWereShown = false;
        _gate = GateWatcher{};
        WatchGateButtons();
    }

    // The gate's own buttons tell the watcher when they are clicked.
    void WatchGateButtons() {
        auto* lock = UIManager::Instance()->Controller<ParentLock>(GameFlow::PARENT_LOCK_NAME);
        ASSERT_NE(lock, nullptr);
        for (int digit = 1; digit <= 9; ++digit) {
            auto* button = Ui("ParentLock/Digits/Digit" + std::to_string(digit)).component<eng::Button>();
            ASSERT_NE(button, nullptr);
            button->addClickAction([this, digit, lock] { _gate.OnDigitClicked(digit, lock->Result()); });
        }
        auto* close = Ui("ParentLock/ExitButton").component<eng::Button>();
        ASSERT_NE(close, nullptr);
        close->addClickAction([this] { _gate.OnCloseClicked(); });
    }

    void Step(const FramePlan& ops) {
        eng::ScriptedInput& input = _screens->scenario().input();
        std::string frameLog = std::to_string(_frame++) + " [" + FlowState() + (UIManager::Instance()->IsActive(GameFlow::PARENT_LOCK_NAME) ? ",gate" : "") + "]";
        for (const InputOp& op : ops) frameLog += " " + Describe(op);
        _recent.push_back(frameLog);
        if (_recent.size() > 40) _recent.pop_front();
        for (const InputOp& op : ops) Apply(input, op);
        _liftedLastFrame = std::exchange(_liftedNow, {});
        _screens->scenario().runFrames(1);
        CheckPromises();
        _gate.AfterFrame(UIManager::Instance()->IsActive(GameFlow::PARENT_LOCK_NAME));
    }

    void Apply(eng::ScriptedInput& input, const InputOp& op) {
        switch (op.kind) {
            case InputOp::Kind::Down:
                if (input.isDown(op.finger) || std::ranges::count(_liftedLastFrame, op.finger) > 0) return;
                input.fingerDown(op.finger, op.at);
                _fingersDown.push_back(op.finger);
                return;
            case InputOp::Kind::Move:
                if (input.isDown(op.finger)) input.fingerMove(op.finger, op.at);
                return;
            case InputOp::Kind::Up:
                if (!input.isDown(op.finger)) return;
                input.fingerUp(op.finger);
                std::erase(_fingersDown, op.finger);
                _liftedNow.push_back(op.finger);
                return;
            case InputOp::Kind::BackDown: input.setBackKey(true); return;
            case InputOp::Kind::BackUp: input.setBackKey(false); return;
        }
    }

    void CheckPromises() {
        const bool settingsShown = UIManager::Instance()->IsActive(GameFlow::SETTING_SCREEN_NAME);
        if (settingsShown && !_settingsWereShown) {
            ++_settingsOpened;
            EXPECT_TRUE(_gate.DecidedRight()) << "the settings screen opened without a right first answer; taps this session: " << _gate.History()
                << "\nlast frames:\n" << Recent();
        }
        _settingsWereShown = settingsShown;
        const auto& links = Device().openedLinks;
        if (links.size() > _linksSeen) {
            EXPECT_TRUE(settingsShown) << "a link left the app outside the settings screen: " << links.back();
            _linksSeen = links.size();
        }
        // The frame after every finger has lifted, no touch is left.
        if (_fingersDown.empty() && _wasLifted) {
            EXPECT_EQ(_screens->world().input().touchCount(), 0) << "a touch outlived its finger";
        }
        _wasLifted = _fingersDown.empty();
    }

    FramePlan LiftAll() const {
        FramePlan ops;
        for (int finger : _fingersDown) ops.push_back(InputOp::Lift(finger));
        return ops;
    }

    std::string FlowState() {
        auto* entry = _screens->world().findComponent<MainGameStateMachine>();
        return entry ? entry->Flow().GetCurStateName() : "?";
    }
    static std::string Describe(const InputOp& op) {
        const char* kinds[] = {"down", "move", "up", "backdown", "backup"};
        return std::string(kinds[static_cast<int>(op.kind)]) + ":" + std::to_string(op.finger) + "@" +
               std::to_string(static_cast<int>(op.at.x)) + "," + std::to_string(static_cast<int>(op.at.y));
    }
    std::string Recent() const {
        std::string out;
        for (const std::string& line : _recent) out += line + "\n";
        return out;
    }

    std::string ShownScreens() {
        std::string shown;
        if (auto* entry = _screens->world().findComponent<MainGameStateMachine>())
            shown += "(flow state " + entry->Flow().GetCurStateName() + ") ";
        for (eng::SceneObject* screen : Ui(GameFlow::START_SCREEN_NAME).parent()->children()) {
            if (UIManager::Instance()->IsActive(screen->name())) shown += screen->name() + " ";
        }
        return shown;
    }

    std::vector<eng::Vec2> ShownButtonCentres() {
        std::vector<eng::Vec2> centres;
        eng::SceneObject* canvas = Ui(GameFlow::START_SCREEN_NAME).parent();
        for (eng::Button* button : canvas->componentsInChildren<eng::Button>()) {
            eng::SceneObject& object = button->object();
            if (object.activeInHierarchy()) centres.push_back(_screens->scenario().screenPointOf(object));
        }
        return centres;
    }

    eng::FixedDeviceServices& Device() { return *_screens->world().system<eng::FixedDeviceServices>(); }
    eng::SceneObject& Ui(const std::string& path) {
        eng::SceneObject* found = _screens->world().find("Main/UI/" + path);
        if (found == nullptr) ADD_FAILURE() << "no object Main/UI/" << path;
        return *found;
    }

    Monkey _monkey;
    std::unique_ptr<test::LevelWorld> _screens;
    std::deque<FramePlan> _plan;
    std::vector<int> _fingersDown;
    std::vector<int> _liftedNow, _liftedLastFrame;
    std::deque<std::string> _recent;  // the last frames' input, for failure messages
    int _frame = 0;
    GateWatcher _gate;
    std::size_t _linksSeen = 0;
    bool _settingsWereShown = false;
    bool _wasLifted = false;
    int _settingsOpened = 0;
};

TEST(Monkey, RandomPlayKeepsTheGateTouchesAndBackKey) {
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        MonkeyRun run(seed);
        run.Run(MonkeyFrames());
        run.CheckBackLeadsHome();
        ::testing::Test::RecordProperty("settings_opened_seed_" + std::to_string(seed), run.SettingsOpened());
    }
}

}  // namespace
}  // namespace rv
