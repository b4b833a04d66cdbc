#pragma once
// Small targets for tween tests: plain values whose liveness a test can end.
#include <gtest/gtest.h>

#include <memory>

#include "engine/tween/tween_manager.h"

namespace rvtest {

struct Target {
    float value = 0;
    eng::Vec3 position;
    eng::Color colour;
};

// A target that can be destroyed while tweens still point at it.
struct Owned {
    std::shared_ptr<Target> target = std::make_shared<Target>();

    eng::TweenAccess<float> value() const {
        std::weak_ptr<Target> weak = target;
        return {[weak] { return weak.lock()->value; }, [weak](const float& v) { weak.lock()->value = v; },
                [weak] { return !weak.expired(); }};
    }
    eng::TweenAccess<eng::Vec3> position() const {
        std::weak_ptr<Target> weak = target;
        return {[weak] { return weak.lock()->position; },
                [weak](const eng::Vec3& v) { weak.lock()->position = v; }, [weak] { return !weak.expired(); }};
    }
};

inline eng::TweenAccess<float> valueOf(Target& t) {
    return {[&t] { return t.value; }, [&t](const float& v) { t.value = v; }, {}};
}
inline eng::TweenAccess<eng::Vec3> positionOf(Target& t) {
    return {[&t] { return t.position; }, [&t](const eng::Vec3& v) { t.position = v; }, {}};
}
inline eng::TweenAccess<eng::Color> colourOf(Target& t) {
    return {[&t] { return t.colour; }, [&t](const eng::Color& v) { t.colour = v; }, {}};
}

// Runs whole frames of `dt` until `seconds` have passed.
inline void runFrames(eng::TweenManager& tweens, float seconds, float dt = 0.01f) {
    const int frames = static_cast<int>(seconds / dt + 0.5f);
    for (int i = 0; i < frames; ++i) tweens.advanceFrame(dt);
}

inline void expectNear(eng::Vec3 actual, eng::Vec3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace rvtest
