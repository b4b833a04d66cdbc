/*
 * Exercises two small components: a label that shows the frame rate above text supplied by an
 * updator, and a dictionary filled from key names typed as text. Both are driven through a world
 * and judged by the label or the log.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "game/framework/debug_info.h"
#include "game/framework/serializable_enum_sample.h"

namespace rv {
namespace {

class TestUpdator : public DebugInfoUpdator<TestUpdator> {
public:
    int updates = 0;
    // Counts its own calls, so the label reveals that the updator runs once a frame, independent
    // of the rate's period.
    void Update() override { _debugInfo = "updates " + std::to_string(++updates); }
};

TEST(DebugInfo, ShowsTheRateEveryPeriodAndTheUpdatorsText) {
    eng::World world;
    eng::SceneObject& object = world.createObject("Fps");
    eng::Text& label = object.addComponent<eng::Text>();
    object.addComponent<DebugInfo<TestUpdator>>();

    // Frame times that floats hold exactly, so the period ends where expected.
    world.runFrame(0.125f);  // 0.125 s of the 0.2 s period gone: no rate yet
    EXPECT_EQ(label.text, "\nupdates 1");
    // The period ends at 0.25 s with two frames counted: 2 / 0.25 = 8.
    world.runFrame(0.125f);
    EXPECT_EQ(label.text, "FPS: 8.0\nupdates 2");
    for (int i = 0; i < 3; ++i) world.runFrame(0.0625f);
    EXPECT_EQ(label.text, "FPS: 8.0\nupdates 5") << "kept until the next period ends";
    // Three frames made only 0.1875 s; the fourth reaches 0.25 s, and 4 / 0.25 = 16. The 0.05 s
    // overshoot of the first period is not carried over, or the third frame would have ended this
    // one.
    world.runFrame(0.0625f);
    EXPECT_EQ(label.text, "FPS: 16.0\nupdates 6");
}

TEST(SerializableEnum, FillsFromNamesInAnyCaseAndLogsEachEntry) {
    eng::World world;
    eng::SceneObject& a = world.createObject("A");
    eng::SceneObject& holder = world.createObject("Holder");
    // Kept inactive while the items are entered, because activation is what reads them.
    holder.setActive(false);
    SerializableEnum& sample = holder.addComponent<SerializableEnum>();
    sample._dict.items = {{"enum2", a}, {"ENUM1", {}}, {"Enum9", a}};

    eng::LogCapture capture;
    holder.setActive(true);
    // Two of three: Enum9 is no key and is dropped with a warning, while Enum1 is kept although it
    // has no object.
    EXPECT_EQ(sample._dict.Dict().size(), 2u);
    EXPECT_TRUE(capture.contains(eng::LogLevel::Info, "Enum2 => A"));
    EXPECT_TRUE(capture.contains(eng::LogLevel::Info, "Enum1 => none"));
    EXPECT_TRUE(capture.contains(eng::LogLevel::Warning, "'Enum9' is not a sample key"));
}

}  // namespace
}  // namespace rv
