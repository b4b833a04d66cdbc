#pragma once
// The car on the road map. It rides the authored path of its own object
// forwards or backwards until it stands within reach of the chosen level,
// smokes and hums while it drives, and reports its arrival once. Its place on
// the path is one number (a time on the path, in seconds) that the player
// record keeps, so the car is found where it was left.
#include <optional>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/quat.h"
#include "engine/math/vec.h"
#include "game/framework/function.h"

namespace eng {
class PathAnimation;
class SceneObject;
}  // namespace eng

namespace rv {

class User;

class RoadmapCar : public eng::Component {
public:
    static constexpr std::string_view typeName = "RoadmapCar";
    static void describe(eng::FieldList& f);

    // How close (horizontally, in the map's units) the car must come to a level.
    static constexpr float kArrivalDistance = 10;

    // Called by the road map when it is set up.
    void Init();
    // Starts driving to the level at `target` (a local position beside the
    // car); ignored while the car already has a target.
    void MoveTowards(eng::Vec3 target, int culturalRelicID);
    // Stored only while the car has no target.
    void SetOnPositionCallback(Function<> callback);

    // The time on the path; -1 without a path.
    float Position() const;
    // Jumps to that time on the path and stands there.
    void SetPosition(float time);
    // The record whose saved places the car may jump to.
    void SetUser(User* user);

    bool IsDriving() const { return !_isPause; }
    bool HasTarget() const { return _targetPosition != eng::Vec3{}; }
    int TargetCulturalRelicID() const { return _targetCulturalRelicID; }

    // Where the driving smoke starts.
    eng::Ref<eng::SceneObject> _particle;

protected:
    void fixedUpdate() override;
    void onDisable() override;

private:
    eng::PathAnimation* Path() const;
    std::optional<eng::Vec3> FirstWaypoint() const;
    void Arrive();

    eng::Quat _quaternion{};
    eng::Vec3 _targetPosition{};
    Function<> _onPositionCallback;
    User* _user = nullptr;
    bool _isPause = true;
    int _targetCulturalRelicID = -1;
};

}  // namespace rv
