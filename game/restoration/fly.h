#pragma once
// Landing places and the flight onto them. A FlyTarget marks a place and
// tells when a picture has arrived (the world boxes overlap or touch); Fly
// moves its own object to a target with critically damped smoothing and
// reports the arrival.
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/quat.h"
#include "engine/math/vec.h"
#include "game/framework/function.h"
#include "game/framework/timer.h"

namespace eng {
class Transform;
}

namespace rv {

// Every smoothed move of the restoration mode is capped at this speed.
inline constexpr float kMaxFlySpeed = 5000.0f;

class FlyTarget : public eng::Component {
public:
    static constexpr std::string_view typeName = "FlyTarget";

    bool IsArrived(const eng::Transform& src) const;
};

// One step of critically damped smoothing of `mover`'s world position
// towards `target`'s, in the plane; depth is kept.
void SmoothTowards(eng::Transform& mover, const eng::Transform& target, eng::Vec2& velocity, float smoothTime,
                   float maxSpeed, float dt);

class Fly : public eng::Component {
public:
    static constexpr std::string_view typeName = "Fly";
    static void describe(eng::FieldList& f);

    enum class EState { Normal = 0, BeforeFly = 1, Fly = 2, AfterFly = 3, Unknown = 268435455 };

    // Ignored while a flight runs; with a point the target moves there first.
    void MoveTo(const eng::Vec2* point = nullptr);
    void SetArriveCallback(Function<> callback) {
        if (callback) _onArriveCallback = std::move(callback);
    }
    EState State() const { return _state; }
    FlyTarget* Target() const { return _target.get(); }

    float _flyDuration = 1;
    float _maxSpeed = kMaxFlySpeed;
    eng::Ref<FlyTarget> _target;

protected:
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    void EnsureTarget();

    eng::Vec2 _currentSpeed;
    Function<> _onArriveCallback;
    EState _state = EState::Unknown;
    bool _targetAlreadyHave = true;
};

// Wobbles its object briefly and puts it back exactly as it stood.
class Shake : public eng::Component {
public:
    static constexpr std::string_view typeName = "Shake";
    static void describe(eng::FieldList& f);

    enum class EState { Normal = 0, BeforeShake = 1, Shake = 2, AfterShake = 3, Unknown = 268435455 };

    // Ignored while a shake runs.
    void Play();
    bool IsFinish() const { return _finish; }
    void SetFinishCallback(Function<> callback) {
        if (callback) _onFinishCallback = std::move(callback);
    }

    float _time = 0.1f;
    float _range = 30;

protected:
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    void Restore();

    bool _finish = false;
    bool _forward = false;
    Timer _timer;
    eng::Vec3 _vector;
    eng::Quat _quaternion;
    Function<> _onFinishCallback;
    EState _state = EState::Unknown;
};

}  // namespace rv
