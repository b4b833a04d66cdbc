// The parts of the restoration mode on their own: the transition's timing
// and callbacks, barriers, the Discovery entrance draw, dealing the Dig
// pieces, flights and the mode factory.
#include <gtest/gtest.h>

#include <set>

#include "engine/app/engine_setup.h"
#include "engine/core/scene_object.h"
#include "engine/core/sprite.h"
#include "engine/core/texture.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/data/cultural_relic.h"
#include "game/framework/loaded_world.h"
#include "game/framework/rect_utility.h"
#include "game/restoration/click_animation.h"
#include "game/restoration/destroyable_barrier.h"
#include "game/restoration/dig_game_play_scene.h"
#include "game/restoration/discovery_game_play_scene.h"
#include "game/restoration/fly.h"
#include "game/restoration/game_mode.h"
#include "game/restoration/transition_scene.h"
#include "tests/support/scenario.h"

namespace rv {
namespace {

// Shared base for the tests below: a world with the engine systems installed and helpers that
// build the objects they need. The helpers only assemble components; running Init, on the part or
// on the stage that owns it, is left to the test.
class StageParts : public ::testing::Test {
protected:
    StageParts() : scope(s.world()) { eng::installEngineSystems(s.world(), {}); }

    // A null parent makes a root object. The object is turned into a rectangle before its position
    // and size are set, and the anchors stay at their defaults.
    eng::SceneObject& Rect(const char* name, eng::SceneObject* parent, eng::Vec2 at, eng::Vec2 size) {
        eng::SceneObject& o = s.world().createObject(name, parent);
        o.transform().makeRect();
        o.transform().setAnchoredPosition(at);
        o.transform().setSizeDelta(size);
        return o;
    }

    // The image and button are added before the barrier itself, so both are there when Init runs.
    // The result is a 100 by 100 square, a size the overlap tests below count on.
    DestroyableBarrier& Barrier(eng::SceneObject* parent, eng::Vec2 at) {
        eng::SceneObject& o = Rect("Barrier", parent, at, {100, 100});
        o.addComponent<eng::Image>();
        o.addComponent<eng::Button>();
        auto& barrier = o.addComponent<DestroyableBarrier>();
        // Each health level gets a sprite of its own, so a test can tell the pictures apart by
        // pointer.
        for (auto* level : {&barrier._healthLevel1, &barrier._healthLevel2, &barrier._healthLevel3,
                            &barrier._healthLevel4, &barrier._healthLevel5, &barrier._healthLevel6})
            *level = eng::Sprite::over(std::make_shared<eng::Texture>(4, 4));
        return barrier;
    }

    // Three item pictures and two body pictures: the lists differ in length, so the number of
    // dealt pieces shows which list a mode draws from.
    CulturalRelic& Relic(ELocation location, EGameMode mode) {
        auto& relic = s.world().createObject("Relic").addComponent<CulturalRelic>();
        CulturalRelicData data;
        data._location = location;
        data._gameMode = mode;
        data._itemPiece = {"item_a", "item_b", "item_c"};
        data._bodyPiece = {"body_a", "body_b"};
        relic.SetData(data);
        return relic;
    }

    eng::test::Scenario s;
    // The scope is built from the scenario's world, so s must be declared first. It is then also
    // destroyed after the scope.
    LoadedWorld::Scope scope;
};

// --- the transition ---------------------------------------------------------------

class TransitionTimings : public StageParts {
protected:
    TransitionTimings() {
        eng::SceneObject& o = Rect("TransitionScene", nullptr, {}, {1920, 1080});
        o.addComponent<eng::Image>();
        transition = &o.addComponent<TransitionScene>();
        transition->Init();
        transition->SetFinishCallback(Function<>::Of([this] { ++covered; }));
        transition->SetEndCallback(Function<>::Of([this] { ++uncovered; }));
    }
    // One frame of the screen's own update, as the registry gives it.
    void Frame() {
        // The world advances first, so OnUpdate works with the time of the frame that has just
        // run. The frame counts in the tests are counts of this pair of calls.
        s.runFrames(1);
        transition->OnUpdate();
    }

    TransitionScene* transition = nullptr;
    int covered = 0, uncovered = 0;
};

TEST_F(TransitionTimings, CoversOnTheTwentyFirstFrameWaitsAndUncoversOnce) {
    transition->Ready(ETransitionSceneMethod::Unknown);
    for (int frame = 1; frame <= 20; ++frame) {
        Frame();
        EXPECT_EQ(covered, 0) << frame;
    }
    Frame();
    EXPECT_EQ(covered, 1);
    EXPECT_FLOAT_EQ(transition->Alpha(), 1);
    // A second request while covered is dropped.
    transition->Ready(ETransitionSceneMethod::DigClean);
    // 5 s at 60 frames a second; the wait ends once more than 5 s have passed.
    for (int i = 0; i < 299; ++i) Frame();
    // 299 frames are about 4.98 s, still short of the limit, and two more make about 5.02 s. The
    // test steps over frame 300, where the sum is so close to 5 s that rounding could decide.
    EXPECT_EQ(transition->Stage(), TransitionScene::EStage::Wait);
    for (int i = 0; i < 2; ++i) Frame();
    EXPECT_EQ(transition->Stage(), TransitionScene::EStage::Out);
    // The cap of 30 frames makes a transition that never ends fail the checks below instead of
    // hanging the test. Unknown is the idle stage.
    for (int i = 0; i < 30 && transition->Stage() != TransitionScene::EStage::Unknown; ++i) Frame();
    EXPECT_EQ(uncovered, 1);
    // The request made while covered was dropped, not queued: a queued one would have covered the
    // screen again later.
    EXPECT_EQ(covered, 1);
    EXPECT_FALSE(transition->IsBusy());

    // The finish callback stays, the end callback was used up.
    transition->Ready(ETransitionSceneMethod::Unknown);
    // A full run takes 21 frames to cover, about 301 to wait and at most 30 to uncover, some 352
    // in all, so 400 leaves room.
    for (int i = 0; i < 400 && transition->IsBusy(); ++i) Frame();
    EXPECT_EQ(covered, 2);
    EXPECT_EQ(uncovered, 1);
}

TEST_F(TransitionTimings, CleanRepairPlaysTheToolsAsDigCleanDoes) {
    eng::SceneObject& group = Rect("Tools", &transition->object(), {}, {100, 100});
    // The group starts hidden, so finding it active after Ready shows that the chosen method
    // switched it on.
    group.setActive(false);
    auto& tools = transition->object().addComponent<TransitionSceneDigClean>();
    for (int i = 0; i < 3; ++i) {
        eng::SceneObject& tool = Rect("Tool", &group, {i * 100.0f, 0}, {50, 50});
        tool.addComponent<eng::Image>();
        tools._tools.emplace_back(&tool);
    }
    transition->_digClean = &tools;
    // Both methods run on the same transition one after the other, so the second pass also depends
    // on the first having put everything back.
    for (auto method : {ETransitionSceneMethod::DigClean, ETransitionSceneMethod::CleanRepair}) {
        transition->Ready(method);
        EXPECT_TRUE(group.activeSelf());
        // Covering ends at frame 21 and the wait lasts about 300 more, so frame 200 lies inside
        // the wait, with the wave under way.
        for (int i = 0; i < 200; ++i) Frame();
        // The wave lifts the tools by different amounts.
        EXPECT_NE(tools._tools[0]->transform().localPosition().y, tools._tools[1]->transform().localPosition().y);
        for (int i = 0; i < 400 && transition->IsBusy(); ++i) Frame();
        EXPECT_FALSE(group.activeSelf());
        // The wave's offset is taken off again at the end. If it were left in, the tools would
        // begin the next transition out of place.
        EXPECT_EQ(tools._tools[1]->transform().localPosition().y, 0);
    }
}

// --- barriers --------------------------------------------------------------------

TEST_F(StageParts, ABarrierChangesPictureFiveTimesAndBreaksOnTheSixthTap) {
    eng::SceneObject& stage = Rect("Stage", nullptr, {}, {1920, 1080});
    DestroyableBarrier& barrier = Barrier(&stage, {});
    barrier.Init();
    // The sixth tap destroys the object. This reference turns false when that happens, whereas a
    // plain pointer would dangle.
    const eng::Ref<eng::SceneObject> object = barrier.object().ref();
    auto* button = object->component<eng::Button>();
    // The set starts with the picture shown after Init. Five taps add one new sprite each, which
    // gives the 6 expected below; a repeated picture would leave the set smaller.
    std::set<const eng::Sprite*> shown{object->component<eng::Image>()->sprite.get()};
    for (int hit = 1; hit <= 5; ++hit) {
        button->invokeClick();
        shown.insert(object->component<eng::Image>()->sprite.get());
        EXPECT_EQ(barrier.Health(), 6 - hit);
    }
    EXPECT_EQ(shown.size(), 6u);
    int destroyed = 0;
    barrier.SetOnDestroyedCallback(Function<DestroyableBarrier*>::Of([&](DestroyableBarrier*) { ++destroyed; }));
    button->invokeClick();
    // The frame lets the destruction take effect before the reference is checked.
    s.runFrames(1);
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(object);
}

TEST_F(StageParts, ABarrierWithAPitLeavesAGreyShapeUnderItsParent) {
    eng::SceneObject& stage = Rect("Stage", nullptr, {}, {1920, 1080});
    eng::SceneObject& pits = Rect("Pits", &stage, {}, {1920, 1080});
    DestroyableBarrier& barrier = Barrier(&stage, {});
    // The pit settings are in place before Init. With them, breaking keeps the object: it moves
    // under _parent, loses its barrier component and sprite, and its button no longer reacts.
    barrier._havePit = true;
    barrier._parent = &pits;
    barrier.Init();
    const eng::Ref<eng::SceneObject> object = barrier.object().ref();
    barrier.ForceDestroy();
    s.runFrames(1);
    ASSERT_TRUE(object);
    EXPECT_EQ(object->parent(), &pits);
    EXPECT_EQ(object->component<DestroyableBarrier>(), nullptr);
    const auto* image = object->component<eng::Image>();
    EXPECT_EQ(image->sprite, nullptr);
    EXPECT_FLOAT_EQ(image->color.a, 0.2f);
    EXPECT_FLOAT_EQ(image->color.r, 0.5f);
    EXPECT_FALSE(object->component<eng::Button>()->interactable);
}

// --- Discovery ----------------------------------------------------------------------

class DiscoveryStage : public StageParts {
protected:
    // Builds three entrances 600 units apart, so the x position alone identifies the drawn one.
    // The root goes back through the parameter so that tests can add barriers before Init and
    // remove the whole stage afterwards.
    DiscoveryGamePlayScene& Build(eng::SceneObject*& root) {
        root = &Rect("Discovery", nullptr, {}, {1920, 1080});
        for (float x : {-600.0f, 0.0f, 600.0f}) {
            eng::SceneObject& e = Rect("Entrance", root, {x, 0}, {120, 120});
            e.addComponent<eng::Image>();
            e.addComponent<eng::Button>();
            e.addComponent<Entrance>();
        }
        return root->addComponent<DiscoveryGamePlayScene>();
    }
};

// Every entrance of a landscape is drawn, none left out.
TEST_F(DiscoveryStage, DrawsEveryEntranceAcrossSeeds) {
    CulturalRelic& relic = Relic(ELocation::Desert, EGameMode::BronzeAndCeramic);
    std::set<float> chosen;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        // The seed is set before Init, where the entrance is drawn. Seeds 1 to 40 are fixed, so
        // the test gives the same result on each run.
        s.world().random().setSeed(seed);
        eng::SceneObject* root = nullptr;
        DiscoveryGamePlayScene& stage = Build(root);
        stage.Init(relic);
        ASSERT_NE(stage.ChosenEntrance(), nullptr);
        int active = 0;
        // Passing true includes inactive objects. The entrances that were not drawn are switched
        // off, and the count must see them to prove that exactly one is left on.
        for (Entrance* e : root->componentsInChildren<Entrance>(true)) active += e->object().activeSelf() ? 1 : 0;
        EXPECT_EQ(active, 1);
        chosen.insert(stage.ChosenEntrance()->transform().anchoredPosition().x);
        // The stage is removed at once so that the next seed builds its own from nothing.
        s.world().destroyImmediate(*root);
    }
    EXPECT_EQ(chosen, (std::set<float>{-600, 0, 600}));
}

TEST_F(DiscoveryStage, TheEntranceIsFoundWhenTheLastBarrierOverItBreaks) {
    CulturalRelic& relic = Relic(ELocation::Snowfield, EGameMode::BronzeAndCeramic);
    s.world().random().setSeed(3);
    eng::SceneObject* root = nullptr;
    DiscoveryGamePlayScene& stage = Build(root);
    // Two barriers over every entrance, one far away.
    for (float x : {-600.0f, 0.0f, 600.0f})
        for (float dx : {-30.0f, 30.0f}) Barrier(root, {x + dx, 10});
    // This barrier spans y 350 to 450, while the entrances reach only to y 60, so it covers none
    // of them.
    Barrier(root, {0, 400});
    stage.Init(relic);
    Entrance* entrance = stage.ChosenEntrance();
    ASSERT_NE(entrance, nullptr);
    // Init passes the landscape on to the barriers: on the snowfield they become ice, with the
    // matching sound.
    for (DestroyableBarrier* b : root->componentsInChildren<DestroyableBarrier>()) {
        EXPECT_EQ(b->SoundType(), ESoundType::SFX_Discovery_02_BreakIce);
        EXPECT_TRUE(b->IsIceStone());
    }
    // Breaking barriers elsewhere finds nothing.
    std::vector<DestroyableBarrier*> over;
    // Of the seven barriers, the two over the drawn entrance are kept and the other five broken.
    // For an entrance at x 0, the barrier at dx -30 spans x -80 to 20 and y -40 to 60, so it
    // covers the entrance's centre, as does its partner at +30.
    for (DestroyableBarrier* b : root->componentsInChildren<DestroyableBarrier>()) {
        if (RectUtility::Contains(b->transform(), entrance->transform())) over.push_back(b);
        else b->ForceDestroy();
    }
    ASSERT_EQ(over.size(), 2u);
    EXPECT_FALSE(stage.IsEntranceFound());
    // No frame runs between a break and the check after it, so the stage's answer must be right as
    // soon as ForceDestroy returns. One barrier left is enough to keep the entrance hidden.
    over[0]->ForceDestroy();
    EXPECT_FALSE(stage.IsEntranceFound());
    over[1]->ForceDestroy();
    EXPECT_TRUE(stage.IsEntranceFound());
}

// --- Dig -------------------------------------------------------------------------

class DigStage : public StageParts {
protected:
    // Slots stand 200 units apart from x -800, so slot 0 is at -800 and slot 4 at 0. They share
    // one fly target. The root is kept in a member, which the next Build overwrites.
    DigGamePlayScene& Build(int slots) {
        root = &Rect("Dig", nullptr, {}, {1920, 1080});
        eng::SceneObject& target = Rect("FlyTarget", root, {0, 500}, {50, 50});
        auto& fly = target.addComponent<FlyTarget>();
        for (int i = 0; i < slots; ++i) {
            eng::SceneObject& slot = Rect("Slot", root, {-800.0f + i * 200.0f, 0}, {100, 100});
            slot.addComponent<eng::Image>();
            slot.addComponent<eng::Button>();
            slot.addComponent<DiggableItemPiece>()._target = &fly;
        }
        return root->addComponent<DigGamePlayScene>();
    }
    // Without the argument true the search skips inactive objects, so slots that Init has hidden
    // do not appear here.
    std::vector<DiggableItemPiece*> Active() {
        std::vector<DiggableItemPiece*> out;
        for (DiggableItemPiece* p : root->componentsInChildren<DiggableItemPiece>()) out.push_back(p);
        return out;
    }
    eng::SceneObject* root = nullptr;
};

TEST_F(DigStage, DealsThePicturesOntoRandomSlotsAndHidesTheRest) {
    struct Case {
        EGameMode mode;
        int dealt;
    };
    // Five slots are more than any case needs, so the count is set by the relic's pictures: the
    // three items or the two bodies.
    for (const Case c : {Case{EGameMode::BronzeAndCeramic, 3}, Case{EGameMode::WoodwareAndLacquerware, 2},
                         Case{EGameMode::Mural, 3}}) {
        DigGamePlayScene& stage = Build(5);
        stage.Init(Relic(ELocation::Desert, c.mode));
        EXPECT_EQ(stage.DealtCount(), c.dealt);
        EXPECT_EQ(Active().size(), static_cast<std::size_t>(c.dealt));
        for (DiggableItemPiece* p : Active()) EXPECT_TRUE(p->IsActive());
        // The old stage must go before the next pass, because Build replaces root and nothing else
        // would remove it.
        s.world().destroyImmediate(*root);
    }
}

// More pictures than slots: the slots fill up and the rest are not dealt.
TEST_F(DigStage, DealingStopsWhenEverySlotIsTaken) {
    // The relic has three item pictures and there are two slots, so one picture is left over.
    DigGamePlayScene& stage = Build(2);
    stage.Init(Relic(ELocation::Desert, EGameMode::BronzeAndCeramic));
    EXPECT_EQ(stage.DealtCount(), 2);
}

TEST_F(DigStage, ACoveredPieceStaysUntilItsBarrierBreaksAndOneMoreTapLiftsIt) {
    DigGamePlayScene& stage = Build(1);
    // The cover has the same centre and size as slot 0, so it hides the piece completely.
    DestroyableBarrier& cover = Barrier(root, {-800, 0});
    CulturalRelic& relic = Relic(ELocation::Desert, EGameMode::BronzeAndCeramic);
    // This is a copy, so the shortened list reaches the relic only through SetData, and that has
    // to happen before Init deals from it.
    CulturalRelicData one = relic.GetData();
    one._itemPiece = {"item_a"};
    relic.SetData(one);
    stage.Init(relic);
    EXPECT_EQ(cover.SoundType(), ESoundType::SFX_Dig_01_Dirt);
    // at() throws on an empty list, so a stage that dealt nothing fails here and does not go on
    // with a bad pointer.
    DiggableItemPiece* piece = Active().at(0);
    auto* button = piece->object().component<eng::Button>();
    // Taps count even through the cover and wear the health down to 0, where it stays, but the
    // piece does not lift while something lies over it.
    for (int hit = 0; hit < 8; ++hit) button->invokeClick();
    EXPECT_EQ(piece->Health(), 0);
    EXPECT_EQ(piece->State(), DiggableItemPiece::LittleStateMachine::Unknown);
    // Breaking the cover does not lift the piece by itself. The frame lets the barrier disappear,
    // and only the next tap starts the lift.
    cover.ForceDestroy();
    s.runFrames(1);
    button->invokeClick();
    EXPECT_EQ(piece->State(), DiggableItemPiece::LittleStateMachine::ReadyToScale);
    // It flies in the physics step and lands on its target.
    const eng::Ref<eng::SceneObject> object = piece->object().ref();
    // Three seconds leave time for the scaling and the flight. The piece's object is destroyed on
    // landing, which is why it is watched through a reference.
    s.runSeconds(3);
    EXPECT_FALSE(object);
    EXPECT_EQ(stage.RemainingPieces(), 0u);
}

// --- flights and the factory ------------------------------------------------------

TEST_F(StageParts, AFlightArrivesWhereItsTargetIsAndIgnoresASecondRequest) {
    eng::SceneObject& room = Rect("Room", nullptr, {}, {1920, 1080});
    eng::SceneObject& bird = Rect("Bird", &room, {-500, 0}, {40, 40});
    auto& fly = bird.addComponent<Fly>();
    int arrived = 0;
    fly.SetArriveCallback(Function<>::Of([&] { ++arrived; }));
    s.runFrames(1);
    // The destination is a world position, as the last check shows by comparing it with the
    // target's position. MoveTo takes it by address, so it is a named variable that lives to the
    // end of the test.
    const eng::Vec2 there{3, 2};
    fly.MoveTo(&there);
    const eng::Vec2 elsewhere{-3, -2};
    // One frame gets the first flight under way, so the second request arrives in mid-air.
    s.runFrames(1);
    fly.MoveTo(&elsewhere);
    s.runSeconds(4);
    EXPECT_EQ(arrived, 1);
    // The test never adds a FlyTarget, so a target here means that the flight supplied its own at
    // the requested point.
    ASSERT_NE(fly.Target(), nullptr);
    EXPECT_TRUE(fly.Target()->IsArrived(bird.transform()));
    EXPECT_NEAR(fly.Target()->transform().position().x, 3, 1e-3);
}

TEST_F(StageParts, TouchingEdgesCountAsArrived) {
    eng::SceneObject& room = Rect("Room", nullptr, {}, {1920, 1080});
    // A spans x -50 to 50. B begins at 50 and shares that edge with it; C begins at 51, and a gap
    // of one unit already means not arrived.
    eng::SceneObject& a = Rect("A", &room, {0, 0}, {100, 100});
    eng::SceneObject& b = Rect("B", &room, {100, 0}, {100, 100});
    eng::SceneObject& c = Rect("C", &room, {101, 0}, {100, 100});
    auto& target = a.addComponent<FlyTarget>();
    EXPECT_TRUE(target.IsArrived(b.transform()));
    EXPECT_FALSE(target.IsArrived(c.transform()));
}

TEST_F(StageParts, AShakeEndsWhereItBeganAndIgnoresASecondPlay) {
    eng::SceneObject& room = Rect("Room", nullptr, {}, {1920, 1080});
    // The bell starts away from the origin, so a shake that ended at zero instead of at its
    // starting place would be caught.
    eng::SceneObject& bell = Rect("Bell", &room, {120, 40}, {40, 40});
    auto& shake = bell.addComponent<Shake>();
    int finished = 0;
    shake.SetFinishCallback(Function<>::Of([&] { ++finished; }));
    s.runFrames(1);
    const eng::Vec3 before = bell.transform().position();
    shake.Play();
    s.runFrames(3);
    EXPECT_FALSE(shake.IsFinish());
    // The shake is still running at this point. The second call must not lead to a second finish,
    // hence the count of 1 below.
    shake.Play();
    s.runSeconds(0.5f);
    EXPECT_TRUE(shake.IsFinish());
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(bell.transform().position(), before);
    // A quaternion with w of 1 is no rotation, so the tilt must be gone as well as the offset.
    EXPECT_NEAR(bell.transform().rotation().w, 1, 1e-5);
}

// --- the tool under the finger ----------------------------------------------------

class ToolFeedback : public StageParts {
protected:
    ToolFeedback() {
        eng::SceneObject& stage = Rect("Stage", nullptr, {}, {1920, 1080});
        eng::SceneObject& o = Rect("Tool", &stage, {}, {200, 200});
        o.addComponent<eng::Image>();
        tool = &o.addComponent<ClickAnimation>();
        tool->Init(false, ECurrentStage::Discovery, false);
        sprite = eng::Sprite::over(std::make_shared<eng::Texture>(8, 8));
        tool->SetTexture(sprite, false);
    }
    // Makes a touch list holding one finger at a fixed place. The tests hand it straight to
    // OnUpdate, so they set the status themselves and need no input simulation.
    std::vector<TouchControlData> Touch(TouchStatus status) {
        TouchControlData touch;
        touch._status = status;
        touch._position = {300, 200, 0};
        return {touch};
    }
    const eng::Image& Picture() const { return *tool->object().component<eng::Image>(); }

    ClickAnimation* tool = nullptr;
    std::shared_ptr<eng::Sprite> sprite;
};

TEST_F(ToolFeedback, ShowsFromTheSecondFrameOfATouchAndLingersAfterIt) {
    tool->OnUpdate(Touch(TouchStatus::Start));
    EXPECT_FLOAT_EQ(Picture().color.a, 0) << "not on the touch's first frame";
    tool->OnUpdate(Touch(TouchStatus::Down));
    EXPECT_FLOAT_EQ(Picture().color.a, 1);
    EXPECT_EQ(Picture().sprite, sprite);
    // A pivot of 0.2 on a 200-unit tool lies 40 units in from its left and bottom edges, so the
    // tool extends mostly up and to the right of that point.
    EXPECT_EQ(tool->transform().pivot(), (eng::Vec2{0.2f, 0.2f}));
    EXPECT_TRUE(tool->IsPlaying());
    // The finger lifts: the tool lingers 0.1 s, then stops, still visible.
    for (int frame = 0; frame < 10; ++frame) {
        // Ten frames are about 0.17 s, past the 0.1 s of lingering. An empty list means that no
        // finger is down.
        s.runFrames(1);
        tool->OnUpdate({});
    }
    EXPECT_FALSE(tool->IsPlaying());
    EXPECT_FLOAT_EQ(Picture().color.a, 1);
}

TEST_F(ToolFeedback, FliesOffToTheRightAndThenOnlyClearsUntilANewToolComes) {
    tool->OnUpdate(Touch(TouchStatus::Down));
    // Read after the touch update, so the step is measured from wherever that update left the
    // tool.
    const float start = tool->transform().localPosition().x;
    tool->Flyaway();
    // No world frame runs in this test, so the step is a fixed distance for each OnUpdate call and
    // does not depend on elapsed time.
    tool->OnUpdate({});
    EXPECT_FLOAT_EQ(tool->transform().localPosition().x, start + ClickAnimation::kFlyawayStep);
    for (int frame = 0; frame < 100 && !tool->IsOutOfScreen(); ++frame) tool->OnUpdate({});
    EXPECT_TRUE(tool->IsOutOfScreen());
    EXPECT_TRUE(tool->NeedReset());
    // Once the tool has left the screen, a new touch does not bring it back: the picture is
    // emptied and made transparent. SetTexture ends this state, and the same touch then shows the
    // tool again.
    tool->OnUpdate(Touch(TouchStatus::Down));
    EXPECT_EQ(Picture().sprite, nullptr);
    EXPECT_FLOAT_EQ(Picture().color.a, 0);
    tool->SetTexture(sprite, false);
    tool->OnUpdate(Touch(TouchStatus::Down));
    EXPECT_FLOAT_EQ(Picture().color.a, 1);
}

TEST(GameModeFactory, EveryRelicCategoryPlaysInTheRestorationMode) {
    // dynamic_cast gives null both for a missing mode and for one of another type, so one check
    // covers both.
    for (EGameMode mode : {EGameMode::BronzeAndCeramic, EGameMode::WoodwareAndLacquerware,
                           EGameMode::CalligraphyAndPainting, EGameMode::Mural})
        EXPECT_NE(dynamic_cast<BronzeAndCeramicGameMode*>(GameMode::CreateGameMode(mode).get()), nullptr);
    EXPECT_EQ(GameMode::CreateGameMode(EGameMode::Unknown), nullptr);
    // 17 is not one of the modes listed above. An unlisted number yields no mode at all, so
    // callers must be ready for null.
    EXPECT_EQ(GameMode::CreateGameMode(static_cast<EGameMode>(17)), nullptr);
}

}  // namespace
}  // namespace rv
