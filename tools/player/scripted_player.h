#pragma once
// A player that goes through a level the way a child does, by touches only.
// It looks at what the stage shows — what stands where, which pieces lie on
// the table, where the guide's hand is, whether the tool still sits under
// the finger, which button is up — and taps, rubs and drags there. It never
// reads a stage's inner counters or calls into its rules, so a level it
// cannot finish is one a child could not finish either; it then says in
// which stage it got stuck and on what.
//
//     rv::player::ScriptedPlayer player(session.app());
//     const rv::player::PlayReport report = player.PlayLevel();
//     if (!report.finished) std::cerr << report.stuck;
#include <cstdint>
#include <functional>
#include <string>

#include "engine/app/headless_app.h"
#include "engine/core/ref.h"
#include "engine/math/vec.h"

namespace eng {
class SceneObject;
}

namespace rv {
class GamePlayScene;
class ImageFragment;
}  // namespace rv

namespace rv::player {

enum class Stage { Discovery, Dig, Clean, Repair };
const char* StageName(Stage stage);

struct PlayReport {
    bool finished = false;      // the check button was pressed and the museum opened
    bool decoyTried = false;    // a decoy was dropped on a free place
    bool decoyRefused = false;  // … and went back where it was picked up
    std::string stuck;          // "<stage>: what could not be got through"; empty when finished
    std::int64_t frames = 0;    // frames the run took
};

class ScriptedPlayer {
public:
    explicit ScriptedPlayer(eng::HeadlessApp& app) : _app(app) {}

    // Gestures. A tap or a stroke ends with a frame with no finger, so the
    // next press is seen as a new touch.
    void Frames(int count);
    void Press(eng::Vec2 at);   // one frame
    void MoveTo(eng::Vec2 at);  // one frame
    void Release();             // the lift, then a frame with no finger
    void Tap(eng::Vec2 at);
    void TapOn(const eng::SceneObject& object);
    // Pressed at `from`, moved to `to` in a few steps and lifted there.
    void Drag(eng::Vec2 from, eng::Vec2 to);
    // One stroke over the object's whole rectangle: rows closer than the
    // brush is wide, steps shorter than its radius, so no texel is missed.
    // Stops early once `done` holds.
    void Rub(const eng::SceneObject& object, float brush, const std::function<bool()>& done = {});

    // What the child sees.
    eng::Vec2 ScreenPointAt(const eng::SceneObject& object, eng::Vec2 local) const;
    eng::Vec2 ScreenCentre(const eng::SceneObject& object) const;
    bool OnScreen(eng::Vec2 point) const;
    // The stage scene on the screen for `stage`, or none while that stage is not shown.
    GamePlayScene* Shown(Stage stage) const;
    // The transition screen is over the stage.
    bool Covered() const;
    // Runs frames until the stage is on the screen (after the one before it
    // has ended); none, with Stuck() set, if it never comes.
    GamePlayScene* WaitForStage(Stage stage);

    // The pieces the stages are made of.
    // Taps the barrier (over its middle and around it) until it stands no more.
    bool BreakBarrier(eng::SceneObject& barrier);
    // Taps the dug piece until it lifts out of the ground.
    bool DigOut(eng::SceneObject& piece);
    // Drags the fragment onto its place until it snaps in.
    bool PlaceFragment(ImageFragment& fragment);
    // Drags the decoy onto `place`; true when it went back where it was.
    bool TryDecoy(ImageFragment& decoy, const eng::SceneObject& place);
    // Runs frames until the guide's hand rests on the screen holding a tool,
    // at most `limit`; false if it never did.
    bool WaitForHand(int limit);

    // The stages: each waits for its stage to come on screen and plays it up
    // to its last touch (Clean, whose last tool gives no sign of being the
    // last, until the stage goes or the washer drains); false (with Stuck()
    // set) where a child would be stuck.
    bool PlayDiscovery();
    bool PlayDig();
    bool PlayClean();
    bool PlayRepair();
    // The whole level from Discovery to the museum.
    PlayReport PlayLevel();

    const std::string& Stuck() const { return _stuck; }
    bool DecoyTried() const { return _decoyTried; }
    bool DecoyRefused() const { return _decoyRefused; }

    // Frames a stage may take to come on screen after the one before it ended.
    static constexpr int kStageChangeFrames = 1800;

private:
    bool Fail(Stage stage, const std::string& why);
    bool StillShown(Stage stage, const eng::Ref<GamePlayScene>& scene) const;
    bool WaitUntilUncovered();
    bool HandRestsWithTool();
    bool ToolInPlay(const eng::SceneObject& tool);
    bool WorkWithTool(GamePlayScene& scene, int tool);
    bool PlayStandIn(Stage stage, GamePlayScene& scene);
    bool PressCheck(GamePlayScene& scene);
    bool AwaitMuseum();

    eng::HeadlessApp& _app;
    eng::Vec2 _finger;
    eng::Vec2 _lastHand{-1e9f, -1e9f};
    int _handStill = 0;
    bool _decoyTried = false;
    bool _decoyRefused = false;
    bool _played[4] = {};
    std::string _stuck;
};

}  // namespace rv::player
