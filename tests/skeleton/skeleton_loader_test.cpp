/*
 * Checks what the skeleton parser makes of JSON text, both good and bad. The shared fixture covers
 * the normal path from names to indices and typed timelines, and a small inline text covers
 * defaults. A table of malformed texts then runs through one parameterised test, which expects a
 * null result and a logged reason. Errors are observed through a LogCapture, which has to exist
 * before the call that logs.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/skeleton/skeleton_loader.h"
#include "skeleton_fixture.h"

namespace {

TEST(SkeletonLoader, ReadsBonesSlotsSkinsAndAnimations) {
    auto data = skeleton_test::fixtureData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->name, "fixture");
    ASSERT_EQ(data->bones.size(), 3u);
    // Names in the JSON become indices: the hand's parent "arm" is bone 1, and below, slot "Tool"
    // hangs on bone 2, the hand.
    EXPECT_EQ(data->bones[2].parent, 1);
    EXPECT_FLOAT_EQ(data->bones[1].setup.rotation, 90);
    EXPECT_FLOAT_EQ(data->bones[2].setup.scale.x, 2);
    // Only scaleX is authored for the hand, so y must fall back to 1, not 0.
    EXPECT_FLOAT_EQ(data->bones[2].setup.scale.y, 1);

    ASSERT_EQ(data->slots.size(), 3u);
    EXPECT_EQ(data->slots[1].bone, 2);
    EXPECT_EQ(data->slots[0].color, (eng::SlotColor{1, 0.5f, 1, 1}));

    ASSERT_NE(data->findSkin("gold"), nullptr);
    EXPECT_EQ(data->findSkin("default"), data->defaultSkin);
    auto shovel = data->defaultSkin->attachment(data->findSlot("Tool02"), "Tool02");
    ASSERT_NE(shovel, nullptr);
    EXPECT_EQ(shovel->image, "shovel.svg");

    const eng::AnimationData* keys = data->findAnimation("keys");
    ASSERT_NE(keys, nullptr);
    EXPECT_FLOAT_EQ(keys->duration, 3);
    EXPECT_EQ(keys->boneTimelines.size(), 2u);
    ASSERT_EQ(keys->attachmentTimelines.size(), 1u);
    // The key at 1.5 s has a null attachment, which is stored as an empty name and means that the
    // slot shows nothing.
    EXPECT_EQ(keys->attachmentTimelines[0].keys[1].attachment, "");
}

TEST(SkeletonLoader, DurationDefaultsToTheLastKey) {
    // The animation has no "duration" and its keys end at 1.5 s, so 1.5 becomes the duration. The
    // keys also leave out "value", which the parser accepts.
    auto data = eng::parseSkeleton(R"({"bones": [{"name": "root"}], "animations": [
        {"name": "a", "timelines": [{"property": "rotation", "bone": "root", "keys": [{"time": 0.25}, {"time": 1.5}]}]}]})",
                                   "inline");
    ASSERT_NE(data, nullptr);
    EXPECT_FLOAT_EQ(data->findAnimation("a")->duration, 1.5f);
    EXPECT_NE(data->defaultSkin, nullptr);  // an empty default skin when none is authored
}

// One bad text and the reason expected for it. The label in what also becomes part of the test's
// name, so it must stay unique after punctuation and spaces turn into underscores.
struct MalformedCase {
    const char* what;
    const char* json;
    // A fragment searched for in the error log, not the whole message, so the wording around it
    // can change freely.
    const char* logged;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// MalformedCase. It makes failures show the label in place of raw pointers.
void PrintTo(const MalformedCase& c, std::ostream* os) { *os << c.what; }

class SkeletonLoaderRejects : public testing::TestWithParam<MalformedCase> {};

TEST_P(SkeletonLoaderRejects, WithALogLineAndNoData) {
    // Must be created before parsing, or the error would be logged unseen. The checks below want
    // both the source name passed to the parser and the specific reason.
    eng::LogCapture capture;
    EXPECT_EQ(eng::parseSkeleton(GetParam().json, "broken.json"), nullptr);
    EXPECT_TRUE(capture.contains(eng::LogLevel::Error, "broken.json")) << GetParam().what;
    EXPECT_TRUE(capture.contains(eng::LogLevel::Error, GetParam().logged)) << GetParam().what;
}

// Each text is meant to break a single rule, so the logged fragment shows which check refused it.
// "parent declared later" does define bone b, but after its child, so parents must come first.
// "huge number" is valid JSON and fits a double, but 1e300 is beyond a float.
INSTANTIATE_TEST_SUITE_P(
    Malformed, SkeletonLoaderRejects,
    testing::Values(
        MalformedCase{"truncated text", R"({"bones": [{"name": "root"})", "not a usable skeleton file"},
        MalformedCase{"top-level array", R"([])", "must be an object"},
        MalformedCase{"no bones", R"({"bones": []})", "at least one bone"},
        MalformedCase{"parent declared later", R"({"bones": [{"name": "a", "parent": "b"}, {"name": "b"}]})",
                      "parent 'b'"},
        MalformedCase{"duplicate bone", R"({"bones": [{"name": "a"}, {"name": "a"}]})", "two bones named 'a'"},
        MalformedCase{"number as text", R"({"bones": [{"name": "a", "x": "3"}]})", "'x' must be a number"},
        MalformedCase{"huge number", R"({"bones": [{"name": "a", "x": 1e300}]})", "out of range"},
        MalformedCase{"slot on unknown bone", R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "z"}]})",
                      "unknown bone 'z'"},
        MalformedCase{"colour out of range",
                      R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a", "color": [2, 0, 0, 1]}]})",
                      "'color'"},
        MalformedCase{"skin on unknown slot",
                      R"({"bones": [{"name": "a"}], "skins": [{"name": "default", "attachments": [
                          {"slot": "s", "name": "x", "image": "x.svg"}]}]})",
                      "unknown slot 's'"},
        MalformedCase{"attachment without image",
                      R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}],
                          "skins": [{"name": "default", "attachments": [{"slot": "s", "name": "x"}]}]})",
                      "missing 'image'"},
        MalformedCase{"keys out of order",
                      R"({"bones": [{"name": "a"}], "animations": [{"name": "n", "timelines": [
                          {"property": "rotation", "bone": "a", "keys": [{"time": 1}, {"time": 0.5}]}]}]})",
                      "out of time order"},
        MalformedCase{"timeline without keys",
                      R"({"bones": [{"name": "a"}], "animations": [{"name": "n", "timelines": [
                          {"property": "scale", "bone": "a", "keys": []}]}]})",
                      "at least one key"},
        MalformedCase{"unknown property",
                      R"({"bones": [{"name": "a"}], "animations": [{"name": "n", "timelines": [
                          {"property": "shear", "bone": "a", "keys": [{"time": 0}]}]}]})",
                      "unknown timeline property 'shear'"},
        MalformedCase{"unknown interpolation",
                      R"({"bones": [{"name": "a"}], "animations": [{"name": "n", "timelines": [
                          {"property": "rotation", "bone": "a", "keys": [{"time": 0, "interpolation": "cubic"}]}]}]})",
                      "unknown interpolation 'cubic'"},
        MalformedCase{"duplicate animation",
                      R"({"bones": [{"name": "a"}], "animations": [{"name": "n"}, {"name": "n"}]})",
                      "two animations named 'n'"}),
    [](const testing::TestParamInfo<MalformedCase>& info) {
        // GoogleTest accepts only letters, digits and underscores here, so "top-level array"
        // becomes "top_level_array". The cast to unsigned char is needed because std::isalnum is
        // undefined for negative char values.
        std::string name = info.param.what;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

TEST(SkeletonLoader, MissingFileIsLoggedAndYieldsNothing) {
    eng::LogCapture capture;
    // A file that cannot be opened is reported the same way as bad text: a null result and an
    // error in the log, with no exception reaching the caller.
    EXPECT_EQ(eng::loadSkeleton(std::string(RV_BINARY_DIR) + "/no/such/skeleton.json"), nullptr);
    EXPECT_TRUE(capture.contains(eng::LogLevel::Error, "cannot open skeleton file"));
}

}  // namespace
