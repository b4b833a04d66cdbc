#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/ui/graphic.h"
#include "screens_world.h"

namespace rv {
namespace {

// FNV-1a over everything a player could see change: which objects are shown,
// where they are, how big, in what colour.
class StateHash {
public:
    void add(std::uint32_t word) {
        for (int i = 0; i < 4; ++i) {
            value_ ^= (word >> (8 * i)) & 0xFFu;
            value_ *= 1099511628211ull;
        }
    }
    void add(float f) { add(std::bit_cast<std::uint32_t>(f)); }
    void add(const std::string& text) {
        for (unsigned char c : text) add(static_cast<std::uint32_t>(c));
    }
    std::uint64_t value() const { return value_; }

private:
    std::uint64_t value_ = 14695981039346656037ull;
};

void HashWorld(eng::World& world, StateHash& hash) {
    for (eng::SceneObject* root : world.roots()) {
        for (eng::SceneObject* object : root->subtree()) {
            hash.add(object->name());
            hash.add(static_cast<std::uint32_t>(object->activeInHierarchy()));
            const eng::Vec3 p = object->transform().position();
            const eng::Vec3 s = object->transform().localScale();
            for (float f : {p.x, p.y, p.z, s.x, s.y, s.z}) hash.add(f);
            if (const auto* graphic = object->component<eng::Graphic>())
                for (float f : {graphic->color.r, graphic->color.g, graphic->color.b, graphic->color.a}) hash.add(f);
        }
    }
}

// The player's first minute: the start screen's entrance, the gate opened,
// a wrong digit (a shake), the gate again, the start button and its slide.
std::vector<std::uint64_t> PlayFirstMinute() {
    test::ScreensWorld screens;
    StateHash hash;
    std::vector<std::uint64_t> perStep;
    auto run = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            screens.scenario().runFrames(1);
            HashWorld(screens.world(), hash);
        }
        perStep.push_back(hash.value());
    };
    run(90);
    screens.tapOn("StartScreen/SettingButton");
    run(20);
    for (int digit = 1; digit <= 9; ++digit) {
        if (!screens.ui("ParentLock").activeInHierarchy()) break;
        screens.tapOn("ParentLock/Digits/Digit" + std::to_string(digit));
        run(5);
    }
    run(30);
    screens.tapOn("StartScreen/StartButton");
    run(240);
    return perStep;
}

// Two runs of the same input give the same frames, step by step: no wall
// clock, no unseeded randomness, no order that depends on addresses.
TEST(Determinism, TheSameInputPlaysTheSameFrames) {
    const std::vector<std::uint64_t> first = PlayFirstMinute();
    const std::vector<std::uint64_t> second = PlayFirstMinute();
    ASSERT_EQ(first.size(), second.size());
    EXPECT_NE(first.front(), first.back()) << "the scenario must change what is seen";
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], second[i]) << "step " << i;
}

}  // namespace
}  // namespace rv
