// Life cycle order, deferred destruction and frame timing of the world.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace {

// Shared by all recording components and systems in these tests, so one list shows how their calls
// interleave.
std::vector<std::string> events;

// Records every hook as "<object>.<hook>" (second component type: "<object>2.<hook>").
struct Recorder : eng::Component {
    // Virtual, so that two recorders on the same object can be told apart in the log.
    virtual std::string label() const { return object().name(); }
    void note(const char* hook) const { events.push_back(label() + "." + hook); }

    // Lets a test act from inside the update pass, for example to create or destroy objects there.
    std::function<void(Recorder&)> onUpdate;

protected:
    void awake() override { note("awake"); }
    void onEnable() override { note("enable"); }
    void start() override { note("start"); }
    void fixedUpdate() override { note("fixed"); }
    void update() override {
        note("update");
        if (onUpdate) onUpdate(*this);
    }
    void lateUpdate() override { note("late"); }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }
};

// Being a Recorder as well, it is also found by queries for Recorder.
struct Recorder2 : Recorder {
    std::string label() const override { return object().name() + "2"; }
};

struct LifecycleTest : ::testing::Test {
    // The log outlives each test, and the fixture's world still adds disable and destroy events
    // when it is torn down, so every test has to start by clearing it.
    void SetUp() override { events.clear(); }
    // Physics steps come and go with the accumulator; most tests leave them out.
    std::vector<std::string> take(bool withFixed = false) {
        // Hands out the log and leaves it empty, so each call returns only what happened since the
        // last one.
        auto all = std::exchange(events, {});
        if (!withFixed) std::erase_if(all, [](const std::string& e) { return e.ends_with(".fixed"); });
        return all;
    }
    eng::World world;
};

using Events = std::vector<std::string>;

TEST_F(LifecycleTest, InitialSceneAwakensEverythingBeforeAnyStartThenUpdatesInCreationOrder) {
    auto& a = world.createObject("A");
    a.addComponent<Recorder>();
    auto& b = world.createObject("B", &a);
    b.addComponent<Recorder>();
    // Added after B's component on purpose: the passes below run A, B, A2, which shows that they
    // follow the creation of the components and do not finish one object first.
    a.addComponent<Recorder2>();
    EXPECT_EQ(take(), (Events{"A.awake", "A.enable", "B.awake", "B.enable", "A2.awake", "A2.enable"}));

    // Steps are 0.02 s long, so 0.025 s holds one and leaves 0.005 s over.
    world.runFrame(0.025f);  // one physics step
    EXPECT_EQ(take(true), (Events{"A.start", "B.start", "A2.start", "A.fixed", "B.fixed", "A2.fixed", "A.update",
                              "B.update", "A2.update", "A.late", "B.late", "A2.late"}));
}

TEST_F(LifecycleTest, DeactivationTogglesEnableOnceAndNeverRepeatsAwakeOrStart) {
    auto& a = world.createObject("A");
    auto& b = world.createObject("B", &a);
    b.addComponent<Recorder>();
    // Gets awake, enable and start out of the way, and take() then throws them out, so a repeat
    // would show up below.
    world.runFrame(0.01f);
    take();

    // Only the parent is switched; B learns of it through the hierarchy while its own flag stays
    // on.
    a.setActive(false);
    EXPECT_FALSE(b.activeInHierarchy());
    EXPECT_TRUE(b.activeSelf());
    a.setActive(false);  // no change, no callback
    // A frame while B is inactive, which must leave no update or late event.
    world.runFrame(0.01f);
    a.setActive(true);
    world.runFrame(0.01f);
    EXPECT_EQ(take(), (Events{"B.disable", "B.enable", "B.update", "B.late"}));
}

// Components with some of the frame's hooks: each pass goes over the
// components whose type has its hook, a hook overridden in a base counts,
// and a type with no frame hook at all still starts.
struct UpdateOnly : eng::Component {
protected:
    void start() override { events.push_back(object().name() + ".start"); }
    void update() override { events.push_back(object().name() + ".update"); }
};
struct InheritsUpdate : UpdateOnly {};
struct LateOnly : eng::Component {
protected:
    void lateUpdate() override { events.push_back(object().name() + ".late"); }
};
struct NoFrameHooks : eng::Component {
protected:
    void start() override { events.push_back(object().name() + ".start"); }
};

TEST_F(LifecycleTest, EachPassGoesOverTheComponentsWhoseTypeHasItsHookInCreationOrder) {
    // The mask is kept per type and covers only the frame passes, so having start() alone leaves
    // it at zero.
    EXPECT_EQ(eng::componentType<NoFrameHooks>().frameHooks, 0);
    // The type overrides nothing itself; the bit comes from its base.
    EXPECT_EQ(eng::componentType<InheritsUpdate>().frameHooks, eng::kUpdateHook);
    EXPECT_EQ(eng::componentType<LateOnly>().frameHooks, eng::kLateUpdateHook);
    EXPECT_EQ(eng::componentType<Recorder2>().frameHooks, eng::kAllFrameHooks);
    world.createObject("A").addComponent<UpdateOnly>();
    world.createObject("B").addComponent<LateOnly>();
    world.createObject("C").addComponent<NoFrameHooks>();
    world.createObject("D").addComponent<InheritsUpdate>();
    world.createObject("E").addComponent<Recorder>();
    take();
    world.runFrame(1.0f / 60);
    // All starts come before the first update, and each pass finishes before the next begins. C
    // appears only among the starts and B has none to record.
    EXPECT_EQ(take(), (Events{"A.start", "C.start", "D.start", "E.start", "A.update", "D.update", "E.update", "B.late", "E.late"}));
    world.runFrame(1.0f / 60);
    EXPECT_EQ(take(), (Events{"A.update", "D.update", "E.update", "B.late", "E.late"}));
}

TEST_F(LifecycleTest, InactiveAndDisabledComponentsWaitForActivation) {
    auto& a = world.createObject("A");
    a.setActive(false);
    auto& r = a.addComponent<Recorder>();
    EXPECT_TRUE(take().empty());  // not awakened while inactive
    // Disabled before the object is activated, so awake and enable come apart: awake depends on
    // the object alone, enable on both.
    r.setEnabled(false);
    a.setActive(true);
    world.runFrame(0.01f);
    EXPECT_EQ(take(), (Events{"A.awake"}));  // awake, but disabled: no enable, no start
    // Enable runs at once because the object is active, while start waits for the next frame and
    // runs just before the first update.
    r.setEnabled(true);
    world.runFrame(0.01f);
    EXPECT_EQ(take(), (Events{"A.enable", "A.start", "A.update", "A.late"}));
}

TEST_F(LifecycleTest, ComponentsAddedDuringAFrameJoinTheNextFrame) {
    auto& a = world.createObject("A");
    auto& r = a.addComponent<Recorder>();
    r.onUpdate = [](Recorder& self) {
        auto& b = self.world().createObject("B");
        // Awake and enable run inside this call, in the middle of A's update, but B must not join
        // the passes already under way.
        b.addComponent<Recorder>();
        self.onUpdate = nullptr;
    };
    take();
    world.runFrame(0.01f);
    // B has no late event either: it is left out of the rest of this frame, not just of the update
    // pass.
    EXPECT_EQ(take(), (Events{"A.start", "A.update", "B.awake", "B.enable", "A.late"}));
    world.runFrame(0.01f);
    EXPECT_EQ(take(), (Events{"B.start", "A.update", "B.update", "A.late", "B.late"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndHandlesThenReadNone) {
    auto& a = world.createObject("A");
    auto& b = world.createObject("B", &a);
    b.addComponent<Recorder>();
    a.addComponent<Recorder>();
    eng::Ref<eng::SceneObject> refA = a;
    // Refers to a component one level below the destroyed object, so it also shows that handles
    // into the subtree are cleared.
    eng::Ref<Recorder> refB = *b.component<Recorder>();
    world.runFrame(0.01f);
    take();

    // Only marks the object, so references to it stay valid until the frame below has run.
    world.destroy(a);
    EXPECT_TRUE(a.pendingDestroy());
    EXPECT_EQ(world.findObject("B"), &b);  // still there and found in this frame
    // The updates follow the order in which the components were created, B first, but the removal
    // goes down the tree, A first. All disable hooks run before the first destroy hook.
    world.runFrame(0.01f);
    // Still updated in the frame of the request; removed after late update.
    EXPECT_EQ(take(), (Events{"B.update", "A.update", "B.late", "A.late", "A.disable", "B.disable", "A.destroy",
                              "B.destroy"}));
    EXPECT_FALSE(refA);
    EXPECT_FALSE(refB);
    EXPECT_EQ(world.findObject("B"), nullptr);
    EXPECT_EQ(world.objectCount(), 0u);

    // The freed slots are reused; the old handles must not see the new tenants.
    auto& c = world.createObject("C");
    auto& rc = c.addComponent<Recorder>();
    // Makes sure that a slot really was taken again; otherwise the checks after it would prove
    // nothing. An index alone therefore does not identify an object.
    EXPECT_TRUE(c.id().index() == refA.id().index() || c.id().index() == refB.id().index() ||
                rc.id().index() == refB.id().index());
    EXPECT_EQ(refA.get(), nullptr);
    EXPECT_EQ(refB.get(), nullptr);
    EXPECT_TRUE(refA == nullptr);
}

// Many siblings destroyed in one frame leave together: every one is told
// once, in the order asked, and the survivors keep their order.
TEST_F(LifecycleTest, SiblingsDestroyedInOneFrameAreToldInOrderAndTheRestKeepTheirOrder) {
    auto& parent = world.createObject("P");
    std::vector<eng::SceneObject*> kids;
    // Makes the children a to h at the indices 0 to 7.
    for (char n = 'a'; n <= 'h'; ++n) {
        kids.push_back(&world.createObject(std::string(1, n), &parent));
        kids.back()->addComponent<Recorder>();
    }
    auto& inner = world.createObject("x", kids[2]);  // goes with its parent
    inner.addComponent<Recorder>();
    world.runFrame(0.01f);
    take();
    // Asks for g, c, a and d, deliberately not in sibling order.
    for (std::size_t i : {6u, 2u, 0u, 3u}) world.destroy(*kids[i]);
    world.destroy(inner);  // asked for too, but its parent takes it along
    // Created between the requests and the removal, and must survive it.
    auto& late = world.createObject("late");
    late.addComponent<Recorder>();
    world.runFrame(0.01f);
    auto told = take();
    std::erase_if(told, [](const std::string& e) { return !e.ends_with(".destroy"); });
    // x follows its parent c directly instead of coming last, where it was asked for, and it
    // appears only once.
    EXPECT_EQ(told, (Events{"g.destroy", "c.destroy", "x.destroy", "a.destroy", "d.destroy"}));
    std::string order;
    for (std::size_t i = 0; i < parent.childCount(); ++i) order += parent.child(i)->name();
    // What is left are the indices 1, 4, 5 and 7, in their old order.
    EXPECT_EQ(order, "befh");
    EXPECT_EQ(world.objectCount(), 6u);  // P, its four other children and the late root
}

TEST_F(LifecycleTest, DestroyImmediateRunsCallbacksAtOnceAndIsSafeInsideUpdates) {
    auto& a = world.createObject("A");
    auto& b = world.createObject("B");
    // A updates before B, so B vanishes from a pass that still has it ahead, and the pass must
    // skip it.
    a.addComponent<Recorder>().onUpdate = [&](Recorder& self) { self.world().destroyImmediate(b); };
    b.addComponent<Recorder>();
    take();
    world.runFrame(0.01f);
    // B was started but gets no update: its disable and destroy run in the middle of A's update,
    // before the call returns.
    EXPECT_EQ(take(), (Events{"A.start", "B.start", "A.update", "B.disable", "B.destroy", "A.late"}));
    EXPECT_EQ(world.findObject("B"), nullptr);
}

TEST_F(LifecycleTest, DestroyingAComponentRemovesOnlyIt) {
    auto& a = world.createObject("A");
    auto& r1 = a.addComponent<Recorder>();
    a.addComponent<Recorder2>();
    eng::Ref<Recorder> ref = r1;
    take();
    world.destroy(r1);
    // The component is only marked so far, so the reference can still be used here.
    EXPECT_TRUE(r1.pendingDestroy());
    world.runFrame(0.01f);
    EXPECT_FALSE(ref);
    EXPECT_EQ(a.componentCount(), 1u);
    EXPECT_NE(a.component<Recorder2>(), nullptr);
    // Looks for single events only, because the order is not the point: the first component must
    // be told, the second must not.
    const Events seen = take();
    EXPECT_NE(std::find(seen.begin(), seen.end(), "A.destroy"), seen.end());
    EXPECT_EQ(std::find(seen.begin(), seen.end(), "A2.destroy"), seen.end());
}

TEST_F(LifecycleTest, SelfDestructionInsideAwakeIsDeferredSoTheNewComponentStaysValid) {
    struct SelfDestroyer : eng::Component {
        // Awake runs inside addComponent(), which still has to return a reference to this
        // component. Even the immediate form therefore waits until the end of the frame.
        void awake() override { world().destroyImmediate(*this); }
    };
    auto& a = world.createObject("A");
    auto& s = a.addComponent<SelfDestroyer>();
    eng::Ref<SelfDestroyer> ref = s;
    EXPECT_TRUE(ref);
    world.runFrame(0.01f);
    EXPECT_FALSE(ref);
}

// Callbacks that destroy more (an ancestor, a stranger, themselves) while a
// destruction is under way must neither crash nor notify anyone twice.
TEST_F(LifecycleTest, DestructionStartedFromInsideDestructionCallbacksStaysOrderly) {
    // Logs its disable and destroy hooks and then runs an action chosen by the test, which can
    // start another destruction from within.
    struct Chain : eng::Component {
        std::function<void(Chain&)> whenDisabled;
        std::function<void(Chain&)> whenDestroyed;
        void onDisable() override {
            events.push_back(object().name() + ".disable");
            if (whenDisabled) whenDisabled(*this);
        }
        void onDestroy() override {
            events.push_back(object().name() + ".destroy");
            if (whenDestroyed) whenDestroyed(*this);
        }
    };
    auto& parent = world.createObject("P");
    auto& child = world.createObject("C", &parent);
    auto& stranger = world.createObject("S");
    parent.addComponent<Chain>();
    auto& c = child.addComponent<Chain>();
    stranger.addComponent<Chain>();
    // Destroys the parent while its child is already being destroyed, so the child is reached a
    // second time from above.
    c.whenDisabled = [&](Chain& self) { self.world().destroyImmediate(parent); };   // ancestor, immediately
    c.whenDestroyed = [&](Chain& self) { self.world().destroy(stranger); };          // someone else, deferred
    eng::Ref<eng::SceneObject> s = stranger;

    // C is told of its disabling and thereby takes P down. P is disabled and destroyed, then C is
    // destroyed without a second disable, and its last hook marks S.
    world.destroyImmediate(child);
    EXPECT_EQ(world.findObject("P"), nullptr);
    EXPECT_EQ(world.findObject("C"), nullptr);
    // S was only marked, and no frame has run since, so it still exists.
    EXPECT_TRUE(s);
    world.runFrame(0.01f);
    EXPECT_FALSE(s);
    EXPECT_EQ(take(), (Events{"C.disable", "P.disable", "P.destroy", "C.destroy", "S.disable", "S.destroy"}));
    EXPECT_EQ(world.objectCount(), 0u);
}

TEST_F(LifecycleTest, WorldTeardownNotifiesComponentsAndHandlesOutliveTheWorld) {
    // Declared outside the block so that it is read after its world is gone.
    eng::Ref<Recorder> ref;
    {
        eng::World local;
        ref = local.createObject("W").addComponent<Recorder>();
        // Discards awake and enable, leaving only what the end of the world adds.
        take();
    }
    EXPECT_EQ(take(), (Events{"W.disable", "W.destroy"}));
    EXPECT_FALSE(ref);
}

// Counts the hooks that reach it while the world is torn down, and whether
// the world's systems were still there to talk to.
struct TeardownWitness : eng::WorldSystem {};
struct TeardownCounts {
    int disabled = 0, destroyed = 0, destroyedWithoutSystems = 0;
};
// Kept outside the world because the components that count no longer exist when the numbers are
// read; each test resets it first.
TeardownCounts teardown;

struct TeardownProbe : eng::Component {
    bool respawn = false;  // onDestroy creates another root like itself
protected:
    void onDisable() override { ++teardown.disabled; }
    void onDestroy() override {
        ++teardown.destroyed;
        // A missing system means that the systems went before the components, which would break
        // hooks that still use them.
        if (world().system<TeardownWitness>() == nullptr) ++teardown.destroyedWithoutSystems;
        // The new root gets the same flag, so every teardown of one creates the next and the chain
        // never ends by itself.
        if (respawn) world().createObject("again").addComponent<TeardownProbe>().respawn = true;
    }
};

TEST(WorldTeardown, EveryRootGetsItsHooksBeforeTheSystemsGoHoweverManyThereAre) {
    teardown = {};
    constexpr int kRoots = 3000;  // well past any fixed number of rounds
    {
        eng::World local;
        local.addSystem<TeardownWitness>();
        for (int i = 0; i < kRoots; ++i) {
            eng::SceneObject& root = local.createObject("root" + std::to_string(i));
            root.addComponent<TeardownProbe>();
            // The child is there to show that the hooks reach below the roots.
            local.createObject("child", &root).addComponent<TeardownProbe>();
        }
    }
    // 3000 roots with one child each make 6000 components, and each gets each hook once.
    EXPECT_EQ(teardown.disabled, 2 * kRoots);
    EXPECT_EQ(teardown.destroyed, 2 * kRoots);
    EXPECT_EQ(teardown.destroyedWithoutSystems, 0);
}

TEST(WorldTeardown, AHookThatKeepsCreatingRootsIsCutOffWithAnError) {
    teardown = {};
    // Set up before the world, since the message is logged while the world is being destroyed.
    eng::LogCapture log;
    {
        eng::World local;
        local.addSystem<TeardownWitness>();
        local.createObject("spawner").addComponent<TeardownProbe>().respawn = true;
    }
    EXPECT_TRUE(log.contains(eng::LogLevel::Error, "torn down"));
    EXPECT_GT(teardown.destroyed, 1);  // the roots it made were torn down in turn, up to the guard
    // The systems must stay until the guard has ended the chain, even for the roots created during
    // teardown.
    EXPECT_EQ(teardown.destroyedWithoutSystems, 0);
}

// --- frame order with systems ------------------------------------------------

struct PhaseSystem : eng::WorldSystem {
    void onFrameStart() override { events.push_back("sys.frameStart"); }
    void onPhysicsStep() override {
        // to_string() writes six decimals, so the first four characters of 0.020000 leave 0.02.
        events.push_back("sys.physics dt=" + std::to_string(world().time().deltaTime()).substr(0, 4));
    }
    void onPointerDispatch() override { events.push_back("sys.pointers"); }
    void onAfterUpdate() override { events.push_back("sys.afterUpdate"); }
    void onFrameTweens() override { events.push_back("sys.tweens"); }
    void onSkeletons() override { events.push_back("sys.skeletons"); }
    void onAfterLateUpdate() override { events.push_back("sys.afterLate"); }
    void onRender() override { events.push_back("sys.render"); }
};

TEST_F(LifecycleTest, FrameRunsSystemsAndComponentsInTheFixedOrder) {
    world.addSystem<PhaseSystem>();
    EXPECT_NE(world.system<PhaseSystem>(), nullptr);
    // Systems can be asked for by a base type as well, and the answer is the same object.
    EXPECT_EQ(world.system<eng::WorldSystem>(), world.system<PhaseSystem>());
    auto& a = world.createObject("A");
    a.addComponent<Recorder>();
    // Gets the start event out of the way and leaves 0.01 s in the accumulator, too little for a
    // step.
    world.runFrame(0.01f);
    take();
    world.destroy(a);
    world.runFrame(0.05f);  // three physics steps (0.01 carried over)
    // In each step the components come before the system. The destroyed object leaves after the
    // late passes and before rendering, so it is no longer there to be drawn.
    EXPECT_EQ(take(true), (Events{"sys.frameStart", "A.fixed", "sys.physics dt=0.02", "A.fixed", "sys.physics dt=0.02",
                              "A.fixed", "sys.physics dt=0.02", "sys.pointers", "A.update", "sys.afterUpdate",
                              "sys.tweens", "sys.skeletons", "A.late", "sys.afterLate", "A.disable", "A.destroy",
                              "sys.render"}));
}

// --- time -------------------------------------------------------------------

struct StepCounter : eng::Component {
    int steps = 0;
    float deltaInStep = 0;

protected:
    void fixedUpdate() override {
        ++steps;
        // Inside a step the delta is the fixed step length, not the length of the frame.
        deltaInStep = world().time().deltaTime();
    }
};

TEST(Time, FixedStepsFollowTheAccumulatorAndTheDeltaCap) {
    struct Case {
        std::vector<float> frames;
        std::vector<int> steps;
    };
    // Time that does not fill a step is carried over: 0.05 s gives two steps and leaves 0.01, and
    // with the next 0.05 that makes 0.06, so three. The frame of 2 s is capped at a third of a
    // second first, which holds 16 whole steps of 0.02.
    const Case cases[] = {
        {{0.05f, 0.05f}, {2, 3}},
        {{0.01f, 0.01f}, {0, 1}},
        {{2.0f}, {16}},
        {{0.02f, 0.02f, 0.02f}, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        eng::World world;
        auto& counter = world.createObject("T").addComponent<StepCounter>();
        for (std::size_t i = 0; i < c.frames.size(); ++i) {
            // Reset so that the count covers this frame alone; the accumulator in the world
            // carries on.
            counter.steps = 0;
            world.runFrame(c.frames[i]);
            EXPECT_EQ(counter.steps, c.steps[i]) << "frame " << i << " of " << c.frames[i] << " s";
        }
        // The recorded delta means something only if a step has run.
        if (counter.steps > 0) {
            EXPECT_FLOAT_EQ(counter.deltaInStep, 0.02f);
        }
    }
}

TEST(Time, DeltaIsScaledCappedAndSummed) {
    eng::World world;
    world.runFrame(2.0f);
    // The scaled delta stops at a third of a second, while the unscaled one keeps the full 2 s.
    EXPECT_FLOAT_EQ(world.time().deltaTime(), 0.33333334f);
    EXPECT_FLOAT_EQ(world.time().unscaledDeltaTime(), 2.0f);
    world.time().setTimeScale(0.5f);
    world.runFrame(0.1f);
    EXPECT_FLOAT_EQ(world.time().deltaTime(), 0.05f);
    // The running time adds up the capped and scaled deltas, about 0.383 s, where the unscaled
    // time reaches 2 + 0.1 = 2.1 s.
    EXPECT_FLOAT_EQ(world.time().time(), 0.33333334f + 0.05f);
    EXPECT_FLOAT_EQ(world.time().unscaledTime(), 2.1f);
    EXPECT_EQ(world.time().frameCount(), 2);

    eng::LogCapture capture;
    // Time must not run backwards: a negative length counts as zero and is reported.
    world.runFrame(-1.0f);
    EXPECT_FLOAT_EQ(world.time().deltaTime(), 0.0f);
    EXPECT_TRUE(capture.contains(eng::LogLevel::Warning, "negative"));
}

}  // namespace
