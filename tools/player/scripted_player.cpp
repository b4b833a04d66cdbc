/*
 * Plays a whole level through touch input, running the app frame by frame and reading the world's
 * objects to choose where the finger goes next. PlayLevel takes the stages in order and stops at
 * the first one that returns false; a stage waits for its scene, works through the objects it
 * finds and reports trouble through Fail. Gestures and waits run frames, and a frame may remove
 * objects, so what is used across frames is mostly held as an eng::Ref and tested again. The waits
 * are bounded by frames or attempts, so a level that cannot be finished ends in a report.
 */
#include "tools/player/scripted_player.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/core/camera.h"
#include "engine/core/canvas.h"
#include "engine/core/scene_object.h"
#include "engine/core/screen_space.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/app/shell/ui_manager.h"
#include "game/restoration/bexo_scene.h"
#include "game/restoration/clean_game_play_scene.h"
#include "game/restoration/click_animation.h"
#include "game/restoration/complete_item.h"
#include "game/restoration/destroyable_barrier.h"
#include "game/restoration/dig_game_play_scene.h"
#include "game/restoration/dirty_item_piece.h"
#include "game/restoration/dragable_target.h"
#include "game/restoration/game_scene.h"
#include "game/restoration/image_fragment.h"
#include "game/restoration/mask_picture.h"
#include "game/restoration/repair_game_play_scene.h"
#include "game/restoration/stand_in_game_play_scene.h"
#include "game/restoration/transition_scene.h"
#include "game/restoration/wl_clean_game_play_scene.h"

namespace rv::player {

namespace {

// How long the child keeps at one thing before it counts as stuck.
constexpr int kTapPatienceFrames = 900;   // a barrier, a dug piece (the stage may still be starting)
constexpr int kHandPatienceFrames = 1800; // the guide's hand with the next tool
constexpr int kCleanLimitFrames = 20000;  // a whole Clean stage
constexpr int kRoundsPerTool = 4;         // strokes over every piece with one tool
constexpr int kPlaceAttempts = 4;
constexpr int kMuseumFrames = 1200;

// Where on an object the child taps, in turn: the middle, then around it,
// so a corner hidden under something else is reached from another side.
constexpr std::array<eng::Vec2, 5> kTapSpots{{{0.5f, 0.5f}, {0.3f, 0.3f}, {0.7f, 0.7f}, {0.3f, 0.7f}, {0.7f, 0.3f}}};

// The share runs from 0 at the rectangle's min corner to 1 at its max corner, and the result is in
// the object's own units. With min.x at -50 and a width of 100, a share of 0.3 gives x = -20.
eng::Vec2 RectSpot(const eng::SceneObject& object, eng::Vec2 share) {
    const eng::Rect r = object.transform().rect();
    return {r.min.x + r.width() * share.x, r.min.y + r.height() * share.y};
}

// Accepts null, so a Ref's get() can be passed straight in. An object that waits to be destroyed
// counts as gone even while it is still active.
bool Shows(const eng::SceneObject* object) { return object && object->activeInHierarchy() && !object->pendingDestroy(); }

template <class T>
std::vector<eng::Ref<eng::SceneObject>> ShownWith(const eng::SceneObject& root) {
    // Refs rather than pointers, because callers run frames while they walk the list and an
    // earlier tap may remove a later entry.
    std::vector<eng::Ref<eng::SceneObject>> found;
    for (T* component : root.componentsInChildren<T>())
        if (Shows(&component->object())) found.push_back(component->object().ref());
    return found;
}

}  // namespace

const char* StageName(Stage stage) {
    switch (stage) {
        case Stage::Discovery: return "Discovery";
        case Stage::Dig: return "Dig";
        case Stage::Clean: return "Clean";
        case Stage::Repair: return "Repair";
    }
    // Reached only by a value outside the four stages.
    return "?";
}

// --- gestures -------------------------------------------------------------

void ScriptedPlayer::Frames(int count) { _app.runFrames(count); }

// The frame after the event lets the game handle the finger going down before a move or a release
// follows.
void ScriptedPlayer::Press(eng::Vec2 at) {
    _finger = at;
    _app.input().fingerDown(0, at);
    Frames(1);
}

void ScriptedPlayer::MoveTo(eng::Vec2 at) {
    _finger = at;
    _app.input().fingerMove(0, at);
    Frames(1);
}

// Two frames follow the lift, so a tap takes three frames in all, which the patience limits count.
void ScriptedPlayer::Release() {
    _app.input().fingerUp(0);
    Frames(2);
}

void ScriptedPlayer::Tap(eng::Vec2 at) {
    Press(at);
    Release();
}

void ScriptedPlayer::TapOn(const eng::SceneObject& object) { Tap(ScreenCentre(object)); }

// The finger lands on `to` before it lifts, because the last step's share is 8/8. A drag from x =
// 100 to x = 180 stops at 110, 120 and so on up to 180, and takes 11 frames with the press and the
// release.
void ScriptedPlayer::Drag(eng::Vec2 from, eng::Vec2 to) {
    Press(from);
    constexpr int kSteps = 8;
    for (int i = 1; i <= kSteps; ++i) MoveTo(from + (to - from) * (static_cast<float>(i) / kSteps));
    Release();
}

// Rubs the object in one stroke of rows that run left to right and back again. The brush and the
// spacing are in the object's own units, not in screen pixels. The stroke ends early when the
// object goes away or `done` says so.
void ScriptedPlayer::Rub(const eng::SceneObject& object, float brush, const std::function<bool()>& done) {
    const eng::Ref<eng::SceneObject> target = const_cast<eng::SceneObject&>(object).ref();
    const eng::Rect r = object.transform().rect();
    const float rowStep = brush * 1.4f, step = brush * 0.8f;
    bool pressed = false;
    int row = 0;
    for (float y = r.min.y + brush * 0.6f; y < r.max().y + rowStep * 0.5f; y += rowStep, ++row) {
        // The last row is pulled back inside the top edge. With y from -110 to 110 and a brush of
        // 50, the rows start at -80 and step by 70: -80, -10, 60, and then 130, which becomes 80.
        const float yy = std::min(y, r.max().y - brush * 0.6f);
        for (float i = 0; i <= r.width(); i += step) {
            // This leaves only the current row, but the rows after it stop at their first point in
            // the same way, without running a frame.
            if (!target || (done && done())) break;
            // Keeps the finger off the side edges: at a width of 100 it stays between 5 and 95
            // units from the left edge.
            const float inset = std::min(i, r.width() - 10);
            const float x = row % 2 == 0 ? r.min.x + inset + 5 : r.max().x - inset - 5;
            // Worked out anew for each step, since the object may move on the screen while the
            // stroke runs frames.
            const eng::Vec2 at = ScreenPointAt(*target, {x, yy});
            if (!pressed) Press(at);
            else MoveTo(at);
            pressed = true;
        }
    }
    // No finger is down if the object went away, or `done` held, before the first point.
    if (pressed) Release();
}

// --- eyes -----------------------------------------------------------------

eng::Vec2 ScriptedPlayer::ScreenPointAt(const eng::SceneObject& object, eng::Vec2 local) const {
    const eng::Vec3 at = object.transform().transformPoint(eng::Vec3(local));
    // An object under a canvas is projected with its root canvas's camera, whether or not one is
    // set; anything else goes through the world's main camera.
    const eng::Camera* camera = nullptr;
    if (auto* canvas = object.componentInParent<eng::Canvas>(true)) camera = canvas->rootCanvas()->camera.get();
    else camera = eng::Camera::main(_app.world());
    return eng::worldToScreenPoint(camera, at);
}

eng::Vec2 ScriptedPlayer::ScreenCentre(const eng::SceneObject& object) const {
    return ScreenPointAt(object, object.transform().rect().center());
}

// The edges count as on the screen, so a point at exactly the full width or height passes.
bool ScriptedPlayer::OnScreen(eng::Vec2 point) const {
    const eng::ScreenSize screen = _app.world().screenSize();
    return point.x >= 0 && point.y >= 0 && point.x <= static_cast<float>(screen.width) &&
           point.y <= static_cast<float>(screen.height);
}

// The container is looked up again at every call, so callers notice when a stage is hidden or its
// scene is replaced. A missing or inactive container gives null.
GamePlayScene* ScriptedPlayer::Shown(Stage stage) const {
    const eng::World& world = _app.world();
    GameScene* container = nullptr;
    switch (stage) {
        case Stage::Discovery: container = world.findComponent<DiscoveryScene>(); break;
        case Stage::Dig: container = world.findComponent<DigScene>(); break;
        case Stage::Clean: container = world.findComponent<CleanScene>(); break;
        case Stage::Repair: container = world.findComponent<RepairScene>(); break;
    }
    if (container == nullptr || !container->object().activeInHierarchy()) return nullptr;
    return container->Scene();
}

// Compares the scene itself, not just the stage, so another scene in the same container also means
// the old one has ended. The ref is tested first; otherwise a destroyed scene would match a stage
// that shows nothing.
bool ScriptedPlayer::StillShown(Stage stage, const eng::Ref<GamePlayScene>& scene) const {
    return scene && Shown(stage) == scene.get();
}

bool ScriptedPlayer::Covered() const { return _app.world().findComponent<TransitionScene>() != nullptr; }

// Returns at once when nothing covers the screen, and otherwise waits at most kStageChangeFrames
// frames.
bool ScriptedPlayer::WaitUntilUncovered() {
    for (int i = 0; i < kStageChangeFrames && Covered(); ++i) Frames(1);
    return !Covered();
}

// The hand rests when it has not moved for two frames, somewhere on the screen.
bool ScriptedPlayer::HandRestsWithTool() {
    const auto* bexo = _app.world().findComponent<BexoScene>();
    const eng::SceneObject* hand = bexo ? bexo->_bexoHand.get() : nullptr;
    const eng::Image* tool = bexo ? bexo->_tool.get() : nullptr;
    if (!Shows(hand) || tool == nullptr || !tool->sprite || !Shows(&tool->object())) {
        _handStill = 0;
        return false;
    }
    const eng::Vec2 at = ScreenCentre(*hand);
    // This counts calls, not frames, so callers must run a frame between two calls; otherwise the
    // hand is compared with its own position and seems to rest. If the last x was 0 and the next
    // calls see 10, 20, 20, 20 at the same height, the count goes 0, 0, 1, 2 and the fourth call
    // reports rest.
    _handStill = std::abs(at.x - _lastHand.x) < 0.01f && std::abs(at.y - _lastHand.y) < 0.01f ? _handStill + 1 : 0;
    _lastHand = at;
    return _handStill >= 2 && OnScreen(at);
}

// The count starts from zero so that stillness seen before this wait does not count. The check
// after the loop looks at the result of the last frame run.
bool ScriptedPlayer::WaitForHand(int limit) {
    _handStill = 0;
    for (int i = 0; i < limit; ++i) {
        if (HandRestsWithTool()) return true;
        Frames(1);
    }
    return HandRestsWithTool();
}

// The tool is still the child's while its picture shows on the screen and
// stays where the finger left it; one that flies off to the right is done.
bool ScriptedPlayer::ToolInPlay(const eng::SceneObject& tool) {
    const auto* image = tool.component<eng::Image>();
    if (!Shows(&tool) || image == nullptr || !image->sprite || image->color.a <= 0) return false;
    // Asking costs a frame, because the movement is measured across it. Only sideways movement
    // matters: half a pixel or more means the tool is leaving, while a shift up or down does not.
    const eng::Vec2 before = ScreenPointAt(tool, {0, 0});
    Frames(1);
    const eng::Vec2 after = ScreenPointAt(tool, {0, 0});
    return OnScreen(after) && std::abs(after.x - before.x) < 0.5f;
}

// Returns false so that a stage can write `return Fail(...)`. The first reason is kept, because
// later failures may only follow from it.
bool ScriptedPlayer::Fail(Stage stage, const std::string& why) {
    if (_stuck.empty()) _stuck = std::string(StageName(stage)) + ": " + why;
    return false;
}

GamePlayScene* ScriptedPlayer::WaitForStage(Stage stage) {
    for (int i = 0; i < kStageChangeFrames; ++i) {
        if (GamePlayScene* scene = Shown(stage)) {
            // Marks the stage as reached, not as finished; a later wait uses this to decide which
            // stage to blame.
            _played[static_cast<int>(stage)] = true;
            return scene;
        }
        Frames(1);
    }
    // A stage that never comes is blamed on the one before it, if that one was reached. If Dig was
    // played and Clean does not appear, the report names Dig and says the level did not go on to
    // Clean. This relies on the stages being numbered in play order, and Discovery has none before
    // it.
    if (stage != Stage::Discovery && _played[static_cast<int>(stage) - 1]) {
        const Stage before = static_cast<Stage>(static_cast<int>(stage) - 1);
        Fail(before, std::string("everything was done but the level did not go on to ") + StageName(stage));
    } else {
        Fail(stage, "the stage never came on the screen");
    }
    return nullptr;
}

// --- pieces of the stages -------------------------------------------------

bool ScriptedPlayer::BreakBarrier(eng::SceneObject& barrier) {
    const eng::Ref<eng::SceneObject> target = barrier.ref();
    // A barrier that leaves a pit keeps its object; the barrier itself goes.
    auto standing = [&] { return Shows(target.get()) && target->component<DestroyableBarrier>() != nullptr; };
    // The limit is in frames, and a tap takes three, so a barrier that does not break gets about
    // 300 taps. The spots repeat after five, so the sixth tap is back at the middle.
    const std::int64_t start = _app.framesRun();
    for (std::size_t tap = 0; standing() && _app.framesRun() - start < kTapPatienceFrames; ++tap)
        Tap(ScreenPointAt(*target, RectSpot(*target, kTapSpots[tap % kTapSpots.size()])));
    return !standing();
}

bool ScriptedPlayer::DigOut(eng::SceneObject& piece) {
    const eng::Ref<eng::SceneObject> slot = piece.ref();
    // The piece counts as dug once it has another parent, is hidden or is destroyed. The parent is
    // remembered only for that comparison.
    const eng::SceneObject* ground = piece.parent();
    // A piece that lifts out leaves its place in the ground for the cart.
    auto inGround = [&] { return Shows(slot.get()) && slot->parent() == ground; };
    const std::int64_t start = _app.framesRun();
    for (std::size_t tap = 0; inGround() && _app.framesRun() - start < kTapPatienceFrames; ++tap)
        Tap(ScreenPointAt(*slot, RectSpot(*slot, kTapSpots[tap % kTapSpots.size()])));
    return !inGround();
}

bool ScriptedPlayer::PlaceFragment(ImageFragment& fragment) {
    const eng::Ref<eng::SceneObject> piece = fragment.object().ref();
    // A fragment without a target is a decoy and has no place to go, so it fails here without a
    // drag.
    DragableTarget* target = fragment.Target();
    if (target == nullptr) return false;
    const eng::Ref<eng::SceneObject> place = target->object().ref();
    for (int attempt = 0; attempt < kPlaceAttempts && piece && place; ++attempt) {
        // The place becoming the fragment's parent is what shows that it was accepted. This is
        // asked before each drag, and once more after the loop for the last one.
        if (piece->parent() == place.get()) return true;
        const eng::Vec2 grab = RectSpot(*piece, kTapSpots[static_cast<std::size_t>(attempt) % kTapSpots.size()]);
        const eng::Vec2 from = ScreenPointAt(*piece, grab);
        // The fragment keeps the grab's offset under the finger: the finger
        // goes to the same spot of the place.
        const eng::Vec2 offset = from - ScreenCentre(*piece);
        // For example, a fragment centred at x = 100 and grabbed at 90 has an offset of -10, so
        // for a place centred at 300 the finger lifts at 290.
        Drag(from, ScreenCentre(*place) + offset);
    }
    return piece && place && piece->parent() == place.get();
}

bool ScriptedPlayer::TryDecoy(ImageFragment& decoy, const eng::SceneObject& place) {
    const eng::Ref<eng::SceneObject> piece = decoy.object().ref();
    const eng::SceneObject* home = piece->parent();
    const eng::Vec2 before = ScreenCentre(*piece);
    Drag(before, ScreenCentre(place));
    // With the two frames of the release, the decoy has four frames after the lift to get back.
    Frames(2);
    _decoyTried = true;
    // Refused means that the decoy has its old parent again and lies less than a pixel from where
    // it started on both axes. Hanging under another parent, or resting elsewhere, counts as not
    // refused.
    const bool back = piece && piece->parent() == home;
    const eng::Vec2 after = back ? ScreenCentre(*piece) : eng::Vec2{};
    _decoyRefused = back && std::abs(after.x - before.x) < 1 && std::abs(after.y - before.y) < 1;
    return _decoyRefused;
}

// --- stages ---------------------------------------------------------------

bool ScriptedPlayer::PlayStandIn(Stage stage, GamePlayScene& scene) {
    // A scene of another type, or one without a finish button, leaves the ref empty and is
    // reported as unplayable.
    auto* standIn = dynamic_cast<StandInGamePlayScene*>(&scene);
    const eng::Ref<eng::SceneObject> button =
        standIn && standIn->_finishButton ? standIn->_finishButton->object().ref() : eng::Ref<eng::SceneObject>();
    if (!button) return Fail(stage, "the stage shows nothing a child could play");
    const eng::Ref<GamePlayScene> shown(&scene);
    WaitUntilUncovered();
    // Each round is a tap of three frames and a wait of 30, so the button gets up to 660 frames to
    // end the stage.
    for (int tap = 0; tap < 20 && StillShown(stage, shown) && button; ++tap) {
        TapOn(*button);
        Frames(30);
    }
    return !StillShown(stage, shown) || Fail(stage, "the stand-in's button did not end the stage");
}

bool ScriptedPlayer::PlayDiscovery() {
    GamePlayScene* scene = WaitForStage(Stage::Discovery);
    if (scene == nullptr) return false;
    WaitUntilUncovered();
    const eng::Ref<GamePlayScene> shown(scene);
    // The list is made once, before the first tap, so a barrier that shows up later is not tapped.
    // BreakBarrier fails only while the barrier still stands, which is why its name can be read
    // for the message.
    for (const eng::Ref<eng::SceneObject>& barrier : ShownWith<DestroyableBarrier>(scene->object()))
        if (barrier && !BreakBarrier(*barrier))
            return Fail(Stage::Discovery, "the barrier '" + barrier->name() + "' still stands after tapping it for " +
                                              std::to_string(kTapPatienceFrames) + " frames");
    // Breaking barriers ran frames, so the scene has to be checked again before it is searched.
    if (!shown) return Fail(Stage::Discovery, "the stage went away before the entrance was found");
    const std::vector<eng::Ref<eng::SceneObject>> entrances = ShownWith<Entrance>(shown->object());
    if (entrances.empty()) return Fail(Stage::Discovery, "no entrance shows once every barrier is broken");
    TapOn(*entrances.front());
    // Success here means only that the entrance was tapped. If the tap led nowhere, PlayDig's wait
    // for its stage runs out and blames Discovery.
    return true;
}

bool ScriptedPlayer::PlayDig() {
    GamePlayScene* scene = WaitForStage(Stage::Dig);
    if (scene == nullptr) return false;
    WaitUntilUncovered();
    const eng::Ref<GamePlayScene> shown(scene);
    for (const eng::Ref<eng::SceneObject>& barrier : ShownWith<DestroyableBarrier>(scene->object()))
        if (barrier && !BreakBarrier(*barrier))
            return Fail(Stage::Dig, "the barrier '" + barrier->name() + "' still stands after tapping it for " +
                                        std::to_string(kTapPatienceFrames) + " frames");
    if (!shown) return Fail(Stage::Dig, "the stage went away before the pieces were dug");
    // Searched only after the barriers are gone, so pieces that came into view by breaking them
    // are included.
    const std::vector<eng::Ref<eng::SceneObject>> pieces = ShownWith<DiggableItemPiece>(shown->object());
    if (pieces.empty()) return Fail(Stage::Dig, "no piece lies in the ground");
    for (const eng::Ref<eng::SceneObject>& piece : pieces)
        if (piece && !DigOut(*piece))
            return Fail(Stage::Dig, "the piece '" + piece->name() + "' stays in the ground after tapping it for " +
                                        std::to_string(kTapPatienceFrames) + " frames");
    return true;
}

// With the tool the hand brought: every piece on the table rubbed all over
// and tapped twice (some tools pick rather than rub), or, at the washer's
// water, poured until the bottle is taken away; again while the tool stays.
bool ScriptedPlayer::WorkWithTool(GamePlayScene& scene, int tool) {
    auto* clean = dynamic_cast<CleanGamePlayScene*>(&scene);
    auto* washer = dynamic_cast<WLCleanGamePlayScene*>(&scene);
    // Stays empty when the scene has no tool picture; the checks below then treat the tool as
    // already taken away, and one round is enough.
    const eng::Ref<eng::SceneObject> toolPicture =
        clean && clean->Tool() ? clean->Tool()->object().ref() : eng::Ref<eng::SceneObject>();
    const eng::Ref<eng::SceneObject> water =
        washer && washer->_water ? washer->_water->object().ref() : eng::Ref<eng::SceneObject>();
    const eng::Ref<GamePlayScene> shown(&scene);
    for (int round = 0; round < kRoundsPerTool; ++round) {
        // The stage ending during the work is a success; PlayClean's loop sees it and stops too.
        if (!StillShown(Stage::Clean, shown)) return true;
        if (Shows(water.get())) {
            Press(ScreenCentre(*water));
            // The tool is not looked at for the first 11 frames, so pouring has time to start.
            // After that each pass takes two frames, because ToolInPlay runs one of its own, and a
            // full hold lasts up to 1189 frames.
            for (int held = 0; held < 600; ++held) {
                Frames(1);
                if (held > 10 && (!toolPicture || !ToolInPlay(*toolPicture))) break;
            }
            Release();
        } else {
            // The pieces are listed afresh for the rubbing and again for the tapping, since
            // rubbing may hide some or bring others into view.
            for (const eng::Ref<eng::SceneObject>& piece : ShownWith<DirtyItemPiece>(shown->object())) {
                if (!piece) continue;
                const auto* mask = piece->component<MaskPicture>();
                Rub(*piece, mask ? mask->BrushSize() : MaskPicture::kDefaultBrushSize);
            }
            if (!shown) return true;
            for (const eng::Ref<eng::SceneObject>& piece : ShownWith<DirtyItemPiece>(shown->object()))
                for (int tap = 0; tap < 2 && piece; ++tap) TapOn(*piece);
        }
        // Gives the game a few frames to take the tool away before asking whether it is still in
        // play.
        Frames(10);
        if (!toolPicture || !ToolInPlay(*toolPicture)) return true;
    }
    return Fail(Stage::Clean, "tool " + std::to_string(tool) + " is still in the hand after " +
                                  std::to_string(kRoundsPerTool) + " rounds over every piece");
}

bool ScriptedPlayer::PlayClean() {
    GamePlayScene* scene = WaitForStage(Stage::Clean);
    if (scene == nullptr) return false;
    // This must come before the casts and the loop below, which need a real cleaning scene.
    if (dynamic_cast<CleanGamePlayScene*>(scene) == nullptr) return PlayStandIn(Stage::Clean, *scene);
    auto* washer = dynamic_cast<WLCleanGamePlayScene*>(scene);
    const eng::Ref<eng::SceneObject> green = washer ? washer->_buttonGreen : eng::Ref<eng::SceneObject>();
    const eng::Ref<eng::SceneObject> water =
        washer && washer->_water ? washer->_water->object().ref() : eng::Ref<eng::SceneObject>();
    const eng::Ref<GamePlayScene> shown(scene);
    // Two clocks run here: `start` bounds the whole stage, while `idleSince` is moved forward
    // after each tool or button tap, so only time spent waiting counts against the hand's
    // patience.
    const std::int64_t start = _app.framesRun();
    std::int64_t idleSince = start;
    int tools = 0;
    _handStill = 0;
    while (StillShown(Stage::Clean, shown)) {
        // Checked between actions, not during them, so a long round with a tool can run past the
        // limit before it is noticed.
        if (_app.framesRun() - start > kCleanLimitFrames)
            return Fail(Stage::Clean, "the stage did not end after " + std::to_string(kCleanLimitFrames) + " frames");
        if (Shows(green.get())) {
            // The washer is done: its green button drains it.
            TapOn(*green);
            Frames(40);
            // Once the water drains the washer ends the stage by itself.
            if (!Shows(water.get()) || water->transform().localScale().x < 0.99f) return true;
            // The water still shows at nearly full size, so the button is tapped again on the next
            // pass if it is still there. Restarting the idle clock leaves the whole-stage limit to
            // end a washer that does not drain.
            idleSince = _app.framesRun();
            continue;
        }
        if (HandRestsWithTool()) {
            // Counted before the work starts, so messages call the first tool number 1.
            if (!WorkWithTool(*shown, ++tools)) return false;
            idleSince = _app.framesRun();
            // Without this the old stillness would carry over, and a hand that had not moved could
            // be taken for the next tool's arrival.
            _handStill = 0;
            continue;
        }
        if (_app.framesRun() - idleSince > kHandPatienceFrames)
            return Fail(Stage::Clean, tools == 0 ? std::string("the guide's hand never brought a tool")
                                                 : "after tool " + std::to_string(tools) +
                                                       " no other tool came and the stage did not end");
        Frames(1);
    }
    return true;
}

bool ScriptedPlayer::PressCheck(GamePlayScene& scene) {
    auto* repair = dynamic_cast<RepairGamePlayScene*>(&scene);
    if (repair == nullptr) return Fail(Stage::Repair, "the stage has no check button");
    const eng::Ref<GamePlayScene> shown(&scene);
    const eng::Ref<eng::Button> checks[] = {repair->_checkButton, repair->_checkButton2};
    // Asked again before each tap, because the button that shows may change from one to the other
    // or disappear after a tap.
    auto shownCheck = [&]() -> eng::SceneObject* {
        for (const eng::Ref<eng::Button>& button : checks)
            if (button && Shows(&button->object())) return &button->object();
        return nullptr;
    };
    for (int i = 0; i < 600 && shownCheck() == nullptr; ++i) Frames(1);
    if (shownCheck() == nullptr) return Fail(Stage::Repair, "no check button came after the finished picture was clean");
    // A tap may come too early to count, so up to four are made, each with as many as 120 frames
    // for the stage to end.
    for (int tap = 0; tap < 4 && StillShown(Stage::Repair, shown); ++tap) {
        if (eng::SceneObject* check = shownCheck()) TapOn(*check);
        for (int i = 0; i < 120 && StillShown(Stage::Repair, shown); ++i) Frames(1);
    }
    return !StillShown(Stage::Repair, shown) || Fail(Stage::Repair, "the check button did not end the level");
}

bool ScriptedPlayer::PlayRepair() {
    GamePlayScene* scene = WaitForStage(Stage::Repair);
    if (scene == nullptr) return false;
    auto* repair = dynamic_cast<RepairGamePlayScene*>(scene);
    if (repair == nullptr) return PlayStandIn(Stage::Repair, *scene);
    WaitUntilUncovered();
    const eng::Ref<GamePlayScene> shown(scene);
    std::vector<eng::Ref<ImageFragment>> fragments, decoys;
    // Only fragments that show now are taken. One with a target belongs in the picture; one
    // without is a decoy.
    for (ImageFragment* fragment : scene->object().componentsInChildren<ImageFragment>())
        if (Shows(&fragment->object())) (fragment->Target() ? fragments : decoys).emplace_back(fragment);
    for (std::size_t i = 0; i < fragments.size(); ++i) {
        if (!fragments[i]) continue;
        // One decoy is tried on the last free place: it fits nowhere.
        if (i + 1 == fragments.size() && !decoys.empty() && decoys.front())
            TryDecoy(*decoys.front(), fragments[i]->Target()->object());
        if (!PlaceFragment(*fragments[i]))
            return Fail(Stage::Repair, "the fragment '" + fragments[i]->object().name() + "' does not go into its place");
    }
    if (!shown) return Fail(Stage::Repair, "the stage went away while the fragments were placed");
    // Looked up only after the fragments are in place, since this item carries the mask that the
    // finishing tool wipes.
    CompleteItem* item = repair->Complete();
    MaskPicture* mask = item ? item->_mask.get() : nullptr;
    if (mask == nullptr) return Fail(Stage::Repair, "no finished picture to wipe");
    if (!WaitForHand(kHandPatienceFrames)) return Fail(Stage::Repair, "the guide's hand never brought the finishing tool");
    // The cover's disappearance is the sign that the picture is clean. Its brush size is read
    // before the strokes, because the mask may be gone once the wiping works.
    const eng::Ref<eng::SceneObject> cover = mask->object().ref();
    const float brush = mask->BrushSize();
    for (int stroke = 0; stroke < kRoundsPerTool && Shows(cover.get()); ++stroke) {
        // The callback ends the stroke as soon as the cover goes, so the finger does not keep
        // rubbing a finished picture.
        Rub(*cover, brush, [&] { return !Shows(cover.get()); });
        Frames(2);
    }
    if (Shows(cover.get()))
        return Fail(Stage::Repair, "the finished picture is still not clean after " + std::to_string(kRoundsPerTool) +
                                       " strokes over all of it");
    if (!shown) return Fail(Stage::Repair, "the stage went away before the check button");
    return PressCheck(*shown);
}

bool ScriptedPlayer::AwaitMuseum() {
    for (int i = 0; i < kMuseumFrames; ++i) {
        // The manager is fetched every frame and may be null, which simply counts as not open yet.
        if (UIManager* ui = UIManager::Instance(); ui && ui->IsActive("MuseumGamePlayScene")) return true;
        Frames(1);
    }
    return Fail(Stage::Repair, "the level ended but the museum never opened");
}

PlayReport ScriptedPlayer::PlayLevel() {
    const std::int64_t start = _app.framesRun();
    PlayReport report;
    // The chain stops at the first stage that fails, so no later stage is waited for and `stuck`
    // names the reason. A refused or accepted decoy does not affect `finished`; it is reported
    // only in the two flags below.
    report.finished = PlayDiscovery() && PlayDig() && PlayClean() && PlayRepair() && AwaitMuseum();
    report.decoyTried = _decoyTried;
    report.decoyRefused = _decoyRefused;
    // The reason and the decoy flags are members that this call does not clear, so use a new
    // player for each level.
    report.stuck = _stuck;
    report.frames = _app.framesRun() - start;
    return report;
}

}  // namespace rv::player
