#pragma once
// Base of the authored tween components: one tween of the component's own
// object, set up from authored fields and kept after completion so it can be
// restarted and rewound any number of times. The tween is made in start(), or
// earlier by the first control call; auto-play applies when it is made.
#include "engine/core/component.h"
#include "engine/tween/tween_handle.h"

namespace eng {

class TweenManager;

class AuthoredTween : public Component {
public:
    static void describe(FieldList& f);
    // Member names of the enumeration fields, for scene files.
    template <class Hints>
    static void describeScene(Hints& h) {
        h.enumNames("ease", easeNames());
        h.enumNames("loopType", {"Restart", "Yoyo", "Incremental"});
        h.enumNames("updatePhase", {"Frame", "FixedStep"});
    }

    float duration = 1;
    float delay = 0;
    Ease ease = Ease::OutQuad;
    int loops = 1;  // -1 = endless
    LoopType loopType = LoopType::Restart;
    bool autoPlay = true;
    bool autoKill = false;
    UpdatePhase updatePhase = UpdatePhase::Frame;

    // The tween (made on first use); none without a tween system, or once
    // killed.
    TweenHandle tween();

    void play() { tween().play(); }
    void pause() { tween().pause(); }
    void restart(bool includeDelay = true) { tween().restart(includeDelay); }
    void rewind(bool includeDelay = true) { tween().rewind(includeDelay); }
    void complete() { tween().complete(); }
    void playForward() { tween().playForward(); }
    void playBackwards() { tween().playBackwards(); }
    void goTo(float time, bool andPlay = false) { tween().goTo(time, andPlay); }
    void setUpdatePhase(UpdatePhase phase);
    bool isPlaying() { return tween().isPlaying(); }

protected:
    // Makes the tween with the authored target values; the base applies the
    // shared settings afterwards.
    virtual TweenHandle makeTween(TweenManager& tweens) = 0;

    void start() override { tween(); }
    void onDestroy() override { tween_.kill(); }

private:
    TweenHandle tween_;
    bool made_ = false;
};

}  // namespace eng
