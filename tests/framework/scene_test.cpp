/*
 * Tests the framework pieces that connect scene components: singleton lookup in the loaded world,
 * callbacks bound to a component, a state machine driven by registered names, and overlap tests on
 * rectangles. A shared theme is lifetime: a singleton or callback must notice that its component
 * was destroyed or that another world was loaded. The tests destroy objects with destroyImmediate,
 * so the next line already meets the missing object.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/callback.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/framework/function.h"
#include "game/framework/loaded_world.h"
#include "game/framework/mono_singleton.h"
#include "game/framework/mono_state_machine.h"
#include "game/framework/rect_utility.h"

namespace rv {
namespace {

class SoundBoard : public MonoSingleton<SoundBoard> {
public:
    // The name that the singleton's error message prints when no instance is found.
    static constexpr std::string_view typeName = "SoundBoard";
    int plays = 0;
    void Play() { ++plays; }
};

TEST(MonoSingleton, MissingManagerLogsOnlyOnInstance) {
    eng::World world;
    LoadedWorld::Scope scene(world);
    eng::LogCapture capture;

    EXPECT_FALSE(MonoSingleton<SoundBoard>::Exist());
    EXPECT_TRUE(capture.records().empty()) << "Exist() is silent";
    EXPECT_EQ(SoundBoard::Instance(), nullptr);
    // Asked twice on purpose: a failed lookup is not remembered, so each access searches and logs
    // again.
    EXPECT_EQ(SoundBoard::Instance(), nullptr);
    EXPECT_EQ(capture.count(eng::LogLevel::Error), 2u) << "one line per failed access";
    EXPECT_TRUE(capture.contains("An instance of SoundBoard is needed in the scene, but there is none."));
}

TEST(MonoSingleton, FindsTheFirstActiveInstanceAndLooksAgainWhenItIsGone) {
    eng::World world;
    LoadedWorld::Scope scene(world);
    // Made first, so it would win the search if inactive objects were included.
    eng::SceneObject& hidden = world.createObject("Hidden");
    hidden.addComponent<SoundBoard>();
    hidden.setActive(false);
    EXPECT_FALSE(SoundBoard::Exist()) << "inactive objects are not searched";

    eng::SceneObject& first = world.createObject("First");
    SoundBoard& a = first.addComponent<SoundBoard>();
    SoundBoard& b = world.createObject("Second").addComponent<SoundBoard>();
    EXPECT_EQ(SoundBoard::Instance(), &a);
    EXPECT_EQ(SoundBoard::TypedInstance<eng::Component>(), &a);

    // The singleton has already answered with this component, so the next call must notice that it
    // is gone and search again.
    world.destroyImmediate(first);
    EXPECT_EQ(SoundBoard::Instance(), &b) << "a destroyed instance is replaced by the next one found";
}

// Both worlds stay alive throughout, so an instance remembered from one is still valid memory when
// the other is loaded. The lookup therefore has to follow the loaded world and not just check that
// the instance exists.
TEST(MonoSingleton, AnswersTheLoadedWorldsInstanceAndNoneWithoutOne) {
    eng::World first;
    eng::World second;
    SoundBoard& a = first.createObject("Board").addComponent<SoundBoard>();
    SoundBoard& b = second.createObject("Board").addComponent<SoundBoard>();
    {
        LoadedWorld::Scope scene(first);
        EXPECT_EQ(SoundBoard::Instance(), &a);
    }
    {
        LoadedWorld::Scope scene(second);
        EXPECT_EQ(SoundBoard::Instance(), &b) << "the other world's instance is not an answer";
    }
    LoadedWorld::Scope scene(first);
    EXPECT_EQ(SoundBoard::Instance(), &a);
    // Clears the loaded world while its Scope is still open; the board in it exists but can no
    // longer be reached through the singleton.
    LoadedWorld::Set(nullptr);
    EXPECT_FALSE(SoundBoard::Exist()) << "without a loaded world there is no instance";
}

TEST(Function, ACallbackOnADestroyedComponentIsSkipped) {
    eng::World world;
    eng::SceneObject& board = world.createObject("Board");
    SoundBoard& sound = board.addComponent<SoundBoard>();
    // Holds the component and a member function. Calling it directly after the owner is gone skips
    // the call and logs a warning, unlike the engine callback in the next test.
    const Function<> play(&sound, &SoundBoard::Play);
    play();
    EXPECT_EQ(sound.plays, 1);

    eng::LogCapture capture;
    world.destroyImmediate(board);
    play();  // must not touch freed memory
    EXPECT_TRUE(capture.contains(eng::LogLevel::Warning, "destroyed"));
}

TEST(Function, HandedToTheEngineItKeepsItsOwnerAndIsSkippedQuietly) {
    eng::World world;
    eng::SceneObject& board = world.createObject("Board");
    SoundBoard& sound = board.addComponent<SoundBoard>();
    const eng::Callback<> handed = Function<>(&sound, &SoundBoard::Play);
    // The conversion has to pass the owner on; without it the engine could not tell that the
    // component was destroyed and would call into it.
    EXPECT_TRUE(handed.owner().bound());
    handed();
    EXPECT_EQ(sound.plays, 1);

    eng::LogCapture capture;
    world.destroyImmediate(board);
    handed();
    EXPECT_TRUE(capture.records().empty()) << "a callback whose owner is gone is simply not called";
}

class SelfWiring : public eng::Component {
public:
    Function<> ping{this, &SelfWiring::Ping};  // made before the component is attached
    int pings = 0;
    void Ping() { ++pings; }
};

TEST(Function, ACallbackMadeDuringConstructionStillWorks) {
    eng::World world;
    // The callback member is initialised inside the constructor, before the component belongs to
    // an object, yet it must find its owner once attached. The equality check shows that it
    // matches one made afterwards.
    SelfWiring& wiring = world.createObject("Wiring").addComponent<SelfWiring>();
    wiring.ping();
    EXPECT_EQ(wiring.pings, 1);
    EXPECT_EQ(wiring.ping, Function<>(&wiring, &SelfWiring::Ping));
}

class Panel : public MonoStateMachine {
public:
    std::unique_ptr<State> show = std::make_unique<State>();
    std::unique_ptr<State> hide = std::make_unique<State>();
    int shown = 0;

    // Registers the states under their member names and the method under its own. State_ShowBegin
    // is tied to the start of the state show, so the capital letter in the method's name does not
    // matter, although IsState compares names exactly.
    Panel() {
        RV_REGISTER_STATE(show);
        RV_REGISTER_STATE(hide);
        RV_REGISTER_STATE_METHOD(Panel, State_ShowBegin);
    }
    void State_ShowBegin() { ++shown; }
};

TEST(MonoStateMachine, BindsEveryStateAndAnswersByExactName) {
    eng::World world;
    Panel& panel = world.createObject("Panel").addComponent<Panel>();
    panel.show->SetSkipAutoInit(true);
    // Binds the registered states and methods but enters none of them, so a first SwitchState is
    // needed before IsState can be true.
    panel.InitStates();
    EXPECT_FALSE(panel.IsState("show")) << "no current state";

    panel.SwitchState(panel.show);
    EXPECT_EQ(panel.shown, 1) << "SkipAutoInit is not looked at";
    EXPECT_TRUE(panel.IsState("show"));
    EXPECT_FALSE(panel.IsState("Show")) << "case-sensitive";
    EXPECT_TRUE(panel.IsState(panel.show));
    panel.SwitchState(panel.hide);
    EXPECT_TRUE(panel.IsState("hide"));
}

// A rectangle of `size` with a centred pivot at `centre`.
eng::Transform& rectAt(eng::World& world, eng::Vec2 centre, eng::Vec2 size) {
    eng::Transform& t = world.createObject("Rect").transform();
    t.makeRect();
    t.setSizeDelta(size);
    t.setPosition(eng::Vec3(centre));
    return t;
}

TEST(RectUtility, WorldBoxesOverlapOrTouch) {
    eng::World world;
    const eng::Transform& base = rectAt(world, {0, 0}, {100, 100});
    struct Case {
        const char* what;
        eng::Vec2 centre, size;
        bool contains;
    };
    // The base covers -50 to 50 on both axes. A box of the same size centred at x = 100 starts at
    // 50 and touches it, while one at 100.5 starts at 50.5 and misses. Despite its name, Contains
    // answers whether the boxes meet, so swapping the arguments gives the same result.
    const Case cases[] = {
        {"overlapping", {50, 50}, {100, 100}, true},
        {"sharing the right edge", {100, 0}, {100, 100}, true},
        {"sharing only a corner", {100, 100}, {100, 100}, true},
        {"inside", {0, 0}, {10, 10}, true},
        {"just right of it", {100.5f, 0}, {100, 100}, false},
        {"just below it", {0, -101}, {100, 100}, false},
        {"left of it", {-200, 0}, {100, 100}, false},
        {"above it", {0, 300}, {100, 100}, false},
    };
    for (const Case& c : cases) {
        const eng::Transform& other = rectAt(world, c.centre, c.size);
        EXPECT_EQ(RectUtility::Contains(base, other), c.contains) << c.what;
        EXPECT_EQ(RectUtility::Contains(other, base), c.contains) << c.what << " (swapped)";
    }

    // Unrotated it would span x from 30 to 230 and overlap the base. Turned by 90 degrees it spans
    // 120 to 140 and lies clear of it.
    eng::Transform& turned = rectAt(world, {130, 0}, {200, 20});
    turned.setLocalEulerAngles({0, 0, 90});  // world box becomes 20 wide
    EXPECT_FALSE(RectUtility::Contains(base, turned)) << "the rotated box is used";

    EXPECT_TRUE(RectUtility::Contains(eng::Vec2{50, -50}, base)) << "a corner counts";
    EXPECT_TRUE(RectUtility::Contains(eng::Vec2{0, 0}, base));
    EXPECT_FALSE(RectUtility::Contains(eng::Vec2{50.01f, 0}, base));
}

}  // namespace
}  // namespace rv
