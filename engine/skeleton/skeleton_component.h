#pragma once
// A skeleton on a scene object: shared skeleton data, this object's own pose
// and animation state. The skeleton system advances it once per frame, after
// the frame's tweens, and its completion events fire there.
//
// The data comes either straight from code (`data`) or from `file`, loaded
// through the skeleton system on first use. The pose and state are made on
// first use too — also while the object is still inactive, so code that
// prepares hidden screens can already subscribe to the state's events.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/skeleton/animation_state.h"
#include "engine/skeleton/skeleton.h"

namespace eng {

class SkeletonComponent : public Component {
public:
    static constexpr std::string_view typeName = "SkeletonComponent";
    static void describe(FieldList& fields);

    // Authored.
    std::string file;                          // relative to the skeleton system's content folder
    std::shared_ptr<const SkeletonData> data;  // shared with copies
    std::string skin;                          // taken when the pose is made; empty: none
    std::string animation;                     // started on track 0 when the state is made; empty: none
    bool loop = true;

    // Null when there is no usable data. Owned by this component; valid until
    // setData or the component's destruction.
    Skeleton* skeleton();
    AnimationState* animationState();

    // Replaces the data and starts over with a new pose and state (from a
    // completion listener: once the state's update is over).
    void setData(std::shared_ptr<const SkeletonData> newData);

    // One frame: advance the state (firing its events), then pose.
    void advance(float dt);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    bool ensureRuntime();

    std::unique_ptr<Skeleton> skeleton_;
    std::unique_ptr<AnimationState> state_;
    bool loadAttempted_ = false;
    bool advancing_ = false;
    bool replaceAfterUpdate_ = false;
};

}  // namespace eng
