/*
 * Checks the easing curves in two ways. A table of points compares evaluateEase with precomputed
 * values, including times outside 0 to 1, and its generator turns each row into a readable test
 * name. A separate sweep walks the enum by number and checks what the curves must share: exact
 * ends, no jump just before the end, and a name that converts back to the same ease.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "engine/tween/ease.h"

namespace {

using eng::Ease;

struct EasePoint {
    Ease ease;
    float t;
    float expected;
};
void PrintTo(const EasePoint& p, std::ostream* os) { *os << eng::toString(p.ease) << " at " << p.t; }

class EaseValues : public testing::TestWithParam<EasePoint> {};

TEST_P(EaseValues, MatchesTheClosedForm) {
    const EasePoint& p = GetParam();
    EXPECT_NEAR(eng::evaluateEase(p.ease, p.t), p.expected, 1e-4f) << eng::toString(p.ease) << " at " << p.t;
}

INSTANTIATE_TEST_SUITE_P(KnownPoints, EaseValues,
                         testing::Values(EasePoint{Ease::Linear, 0.3f, 0.3f},
                                         EasePoint{Ease::OutQuad, 0.5f, 0.75f},
                                         EasePoint{Ease::OutQuad, 0.25f, 0.4375f},
                                         EasePoint{Ease::InQuad, 0.5f, 0.25f},
                                         EasePoint{Ease::InOutQuad, 0.25f, 0.125f},
                                         EasePoint{Ease::InOutQuad, 0.75f, 0.875f},
                                         EasePoint{Ease::OutCubic, 0.5f, 0.875f},
                                         EasePoint{Ease::InCubic, 0.5f, 0.125f},
                                         EasePoint{Ease::InOutCubic, 0.25f, 0.0625f},
                                         EasePoint{Ease::OutSine, 1.f / 3, 0.5f},
                                         EasePoint{Ease::InSine, 0.5f, 0.29289f},
                                         EasePoint{Ease::OutExpo, 0.1f, 0.5f},
                                         EasePoint{Ease::OutBounce, 0.5f, 0.765625f},
                                         EasePoint{Ease::OutBack, 0.5f, 1.0876975f},
                                         // Outside [0, 1] time is clamped.
                                         EasePoint{Ease::OutQuad, -1.f, 0.f},
                                         EasePoint{Ease::OutBack, 2.f, 1.f}),
                         [](const auto& info) {
                             // "OutQuad_at_0_25", "OutQuad_at_minus1"
                             std::string t = std::to_string(info.param.t);
                             // to_string writes six decimals, so 0.25 arrives as "0.250000" and is
                             // cut to "0.25", while -1 is cut to "-1." and loses its bare point in
                             // the next step.
                             t.erase(t.find_last_not_of('0') + 1);
                             if (t.back() == '.') t.pop_back();
                             // A gtest parameter name may hold only letters, digits and
                             // underscores, so the sign and the point need replacing. Names must
                             // also be unique, so two rows may not share both ease and time.
                             if (t.starts_with('-')) t = "minus" + t.substr(1);
                             std::replace(t.begin(), t.end(), '.', '_');
                             return std::string(eng::toString(info.param.ease)) + "_at_" + t;
                         });

TEST(Ease, EveryEaseStartsAtZeroEndsAtOneAndHasAName) {
    // Relies on the enumerators running without gaps from 0 to InOutBounce; an ease placed after
    // that one would not be visited.
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        const auto ease = static_cast<Ease>(i);
        EXPECT_FLOAT_EQ(eng::evaluateEase(ease, 0), 0) << eng::toString(ease);
        EXPECT_FLOAT_EQ(eng::evaluateEase(ease, 1), 1) << eng::toString(ease);
        // Catches a curve that reaches 1 only through a special case at the very end.
        EXPECT_NEAR(eng::evaluateEase(ease, 0.999f), 1, 0.05f) << eng::toString(ease);
        EXPECT_EQ(eng::easeFromName(eng::toString(ease)), ease);
    }
    // The lookup is case-sensitive.
    EXPECT_FALSE(eng::easeFromName("outquad").has_value());
}

}  // namespace
