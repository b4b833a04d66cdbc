/*
 * Builds the tweens that animate one value: straight interpolation, shake, jump and path. The make
 * functions at the end hand each one out as a plain Tween, so the classes stay private here. Each
 * class fills in two hooks: captureStart reads the value it sets out from, and render turns the
 * time reached into a fraction through progressAt and writes the matching value. Where a class
 * stores its start, captureStart has to run before render. Both hooks first ask AccessTween
 * whether the target still exists.
 */
#include "engine/tween/value_tweens.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <type_traits>
#include <vector>

#include "engine/tween/tween_pool.h"

namespace eng {
namespace {

// Base for tweens that write one value through a TweenAccess. The target is
// asked whether it is alive before every read and write.
template <class T>
class AccessTween : public Tween {
public:
    // A negative length becomes 0. The duration is set here in the base so that it is ready when a
    // derived constructor body needs it, as ShakeTween's does to count its waypoints.
    AccessTween(TweenPool& pool, TweenAccess<T> access, float length) : Tween(pool, false), access_(std::move(access)) {
        duration = std::max(0.f, length);
    }

protected:
    // On false the tween has already been dropped, so callers must return without touching
    // access_. A missing get or set counts as a lost target, because calling an empty
    // std::function throws.
    bool targetAlive() {
        if (access_.get && access_.set && (!access_.alive || access_.alive())) return true;
        dropForLostTarget();
        return false;
    }

    TweenAccess<T> access_;
};

// Needs only addition, subtraction and scaling by a float, so numbers, vectors and colors share
// it. The fraction is not clamped: from 0 to 10, a u of 1.1 gives 11.
template <class T>
T lerpValue(const T& a, const T& b, float u) {
    return a + (b - a) * u;
}

// fmod keeps the sign and leaves less than a full turn, so one correction is enough: 340 becomes
// -20 and -270 becomes 90. Exactly 180 or -180 stays as it is.
float shortestTurn(float delta) {
    delta = std::fmod(delta, 360.f);
    if (delta > 180) delta -= 360;
    if (delta < -180) delta += 360;
    return delta;
}

// given_ keeps the target as passed in, and end_ is worked out from it at capture, when the start
// value is known. Nothing overwrites given_, so a repeated capture would derive end_ afresh.
template <class T>
class ValueTween final : public AccessTween<T> {
public:
    ValueTween(TweenPool& pool, TweenAccess<T> access, T end, float length)
        : AccessTween<T>(pool, std::move(access), length), given_(end) {}

    // Read only in captureStart, so it has to be set before the start is captured. It has no
    // effect on relative tweens or on Vec2 and Color values.
    bool shortestRotation = false;

private:
    void captureStart() override {
        if (!this->targetAlive()) return;
        start_ = this->access_.get();
        end_ = this->relative ? start_ + given_ : given_;
        // Each axis turns on its own, and end_ may leave the 0 to 360 range: start 350 and target
        // 10 give a turn of 20 and an end of 370, so the interpolation crosses 360 instead of
        // running back.
        if constexpr (std::is_same_v<T, Vec3>) {
            if (shortestRotation && !this->relative)
                end_ = start_ + Vec3{shortestTurn(given_.x - start_.x), shortestTurn(given_.y - start_.y),
                                     shortestTurn(given_.z - start_.z)};
        }
        if constexpr (std::is_same_v<T, float>) {
            if (shortestRotation && !this->relative) end_ = start_ + shortestTurn(given_ - start_);
        }
    }

    // Only the time reached matters, not the time before it, so a long frame lands on the same
    // value as several short ones.
    void render(double, double to, bool) override {
        if (!this->targetAlive()) return;
        int loop = 0;
        const float u = this->progressAt(to, loop);
        T from = start_, target = end_;
        // Later loops shift both ends by whole distances. From 2 to 5, loop 2 has a step of 6 and
        // runs from 8 to 11.
        if (this->loopType == LoopType::Incremental && loop > 0) {
            const T step = (end_ - start_) * static_cast<float>(loop);
            from = from + step;
            target = target + step;
        }
        this->access_.set(lerpValue(from, target, u));
    }

    T given_;
    T start_{}, end_{};
};

// All random numbers are drawn in the constructor, so rendering the same time twice gives the same
// value.
class ShakeTween final : public AccessTween<Vec3> {
public:
    ShakeTween(TweenPool& pool, TweenAccess<Vec3> access, float length, Vec3 strength, const ShakeSettings& settings)
        : AccessTween<Vec3>(pool, std::move(access), length), snapping_(settings.snapping) {
        // Any other ease would bunch the waypoints together in time.
        ease = Ease::Linear;
        makeOffsets(strength, settings);
    }

private:
    void makeOffsets(Vec3 strength, const ShakeSettings& settings) {
        // A vibrato of 10 over 0.55 seconds gives 5 entries. The minimum of 2 leaves room for one
        // offset and the closing zero, and keeps the division by count - 1 below from dividing by
        // zero.
        const int count = std::max(2, static_cast<int>(std::floor(static_cast<float>(settings.vibrato) * duration)));
        const float randomness = std::clamp(settings.randomness, 0.f, 180.f);
        const float firstAngle = pool_.random01() * 360.f;
        float angle = firstAngle;
        offsets_.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count - 1; ++i) {
            // Half a turn, give or take the randomness: at 90 the direction changes by 90 to 270
            // degrees, at 0 it flips straight back.
            if (i > 0) angle += 180.f + (pool_.random01() * 2 - 1) * randomness;
            // With 5 entries the fading strengths are 1, 0.75, 0.5 and 0.25.
            const float magnitude = settings.fadeOut ? 1.f - static_cast<float>(i) / static_cast<float>(count - 1) : 1.f;
            const float radians = angle * std::numbers::pi_v<float> / 180.f;
            // The depth axis follows the turn away from the first direction, so
            // a shake about that axis alone starts at full strength and swings
            // from side to side.
            const float depth = std::cos((angle - firstAngle) * std::numbers::pi_v<float> / 180.f);
            offsets_.push_back(
                Vec3{strength.x * std::cos(radians), strength.y * std::sin(radians), strength.z * depth} * magnitude);
        }
        // The zero offset at the end brings the value back to its start.
        offsets_.push_back({});
    }

    void captureStart() override {
        if (targetAlive()) start_ = access_.get();
    }

    void render(double, double to, bool) override {
        if (!targetAlive()) return;
        int loop = 0;
        const float u = progressAt(to, loop);
        // With 5 offsets and u at 0.5, along is 2.5: halfway from the offset at index 1 to the one
        // at index 2. The first stretch sets out from zero.
        const float along = u * static_cast<float>(offsets_.size());
        // At u = 1 along equals the size, one past the last index. The clamp picks the last
        // offset, and within then comes out as 1.
        const std::size_t index = std::min(offsets_.size() - 1, static_cast<std::size_t>(along));
        const float within = std::clamp(along - static_cast<float>(index), 0.f, 1.f);
        const Vec3 before = index == 0 ? Vec3{} : offsets_[index - 1];
        Vec3 value = start_ + lerp(before, offsets_[index], within);
        if (snapping_) value = {std::round(value.x), std::round(value.y), std::round(value.z)};
        access_.set(value);
    }

    std::vector<Vec3> offsets_;
    Vec3 start_;
    bool snapping_;
};

// Moves along the straight line from start to end and adds the height of the hops to y. A jump
// count below 1 is raised to 1.
class JumpTween final : public AccessTween<Vec3> {
public:
    JumpTween(TweenPool& pool, TweenAccess<Vec3> access, Vec3 end, float power, int jumps, float length)
        : AccessTween<Vec3>(pool, std::move(access), length), given_(end), power_(power), jumps_(std::max(1, jumps)) {
        ease = Ease::Linear;
    }

private:
    void captureStart() override {
        if (!targetAlive()) return;
        start_ = access_.get();
        end_ = relative ? start_ + given_ : given_;
    }

    // Height above the straight line: each hop rises with out-quad in its
    // first half and comes down the same way in its second.
    float hop(float u) const {
        // With 2 jumps, u = 0.125 gives a phase of 0.25 and a half of 0.5, which out-quad turns
        // into 0.75 of power_. At u = 0.25 the first hop is at its top.
        const float along = u * static_cast<float>(jumps_);
        float phase = along - std::floor(along);
        // Keeps the height at zero from the end on; a u of 1.1 would otherwise start another hop.
        if (u >= 1) phase = 1;
        const float half = phase < 0.5f ? phase * 2 : (1 - phase) * 2;
        return power_ * evaluateEase(Ease::OutQuad, half);
    }

    void render(double, double to, bool) override {
        if (!targetAlive()) return;
        int loop = 0;
        const float u = progressAt(to, loop);
        Vec3 value = lerp(start_, end_, u);
        value.y += hop(u);
        access_.set(value);
    }

    Vec3 given_, start_, end_;
    float power_;
    int jumps_;
};

class PathTween final : public AccessTween<Vec3> {
public:
    PathTween(TweenPool& pool, TweenAccess<Vec3> access, TweenPath path, float length)
        : AccessTween<Vec3>(pool, std::move(access), length), path_(std::move(path)) {}

private:
    // The path holds its own points, so there is no start to store; the call only drops the tween
    // early if its target is gone.
    void captureStart() override { targetAlive(); }

    void render(double, double to, bool) override {
        if (!targetAlive() || path_.empty()) return;
        int loop = 0;
        access_.set(path_.pointAt(progressAt(to, loop)));
    }

    TweenPath path_;
};

template <class T>
std::unique_ptr<Tween> makeTyped(TweenPool& pool, TweenAccess<T> access, T end, float duration) {
    return std::make_unique<ValueTween<T>>(pool, std::move(access), end, duration);
}

}  // namespace

std::unique_ptr<Tween> makeValueTween(TweenPool& pool, TweenAccess<float> access, float end, float duration) {
    return makeTyped(pool, std::move(access), end, duration);
}
std::unique_ptr<Tween> makeValueTween(TweenPool& pool, TweenAccess<Vec2> access, Vec2 end, float duration) {
    return makeTyped(pool, std::move(access), end, duration);
}
std::unique_ptr<Tween> makeValueTween(TweenPool& pool, TweenAccess<Vec3> access, Vec3 end, float duration) {
    return makeTyped(pool, std::move(access), end, duration);
}
std::unique_ptr<Tween> makeValueTween(TweenPool& pool, TweenAccess<Color> access, Color end, float duration) {
    return makeTyped(pool, std::move(access), end, duration);
}

std::unique_ptr<Tween> makeRotationTween(TweenPool& pool, TweenAccess<Vec3> access, Vec3 end, float duration,
                                         RotationPath path) {
    // Made as the concrete type rather than through makeTyped, because shortestRotation is not
    // reachable through a Tween pointer.
    auto tween = std::make_unique<ValueTween<Vec3>>(pool, std::move(access), end, duration);
    tween->shortestRotation = path == RotationPath::Shortest;
    return tween;
}

std::unique_ptr<Tween> makeRotationTween(TweenPool& pool, TweenAccess<float> access, float end, float duration,
                                         RotationPath path) {
    auto tween = std::make_unique<ValueTween<float>>(pool, std::move(access), end, duration);
    tween->shortestRotation = path == RotationPath::Shortest;
    return tween;
}

std::unique_ptr<Tween> makeShakeTween(TweenPool& pool, TweenAccess<Vec3> access, float duration, Vec3 strength,
                                      const ShakeSettings& settings) {
    return std::make_unique<ShakeTween>(pool, std::move(access), duration, strength, settings);
}

std::unique_ptr<Tween> makeJumpTween(TweenPool& pool, TweenAccess<Vec3> access, Vec3 end, float power, int jumps,
                                     float duration) {
    return std::make_unique<JumpTween>(pool, std::move(access), end, power, jumps, duration);
}

std::unique_ptr<Tween> makePathTween(TweenPool& pool, TweenAccess<Vec3> access, TweenPath path, float duration) {
    return std::make_unique<PathTween>(pool, std::move(access), std::move(path), duration);
}

}  // namespace eng
