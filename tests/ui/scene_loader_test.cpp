/*
 * Checks that scene files in JSON turn into live objects, and that bad ones fail as a whole with a
 * message that says where. A fixture holds a world, the registered component types, an asset
 * library and a loader that joins them; its tests pass in text or a file name and inspect the
 * resulting tree, the error, the log and the object count. Two further tests use the asset library
 * alone, to pin down when a picture is opened, decoded or refused.
 */
#include "engine/io/scene_loader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/canvas.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/io/scene_assets.h"
#include "engine/io/scene_types.h"
#include "engine/ui/button.h"
#include "engine/ui/grid_layout.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_scene_types.h"

namespace eng {
namespace {

// Remembers what its references held when it woke up.
class Probe : public Component {
public:
    static constexpr std::string_view typeName = "Probe";
    // The names given here are the keys a scene file uses under "fields". The 3 is the value count
    // gets when the file leaves it out; it wins over the member's own 0.
    static void describe(FieldList& f) {
        f.add("target", &Probe::target);
        f.add("targets", &Probe::targets);
        f.add("button", &Probe::button);
        f.add("count", &Probe::count, 3);
    }
    Ref<SceneObject> target;
    std::vector<Ref<SceneObject>> targets;
    Ref<Button> button;
    int count = 0;
    bool wiredAtAwake = false;

protected:
    // One filled reference is enough to make this true, so it shows that wiring came before
    // waking, not that every field was set.
    void awake() override { wiredAtAwake = target || !targets.empty() || button; }
};

class SceneLoading : public ::testing::Test {
protected:
    SceneLoading() : assets(RV_SOURCE_DIR "/tests/ui/scenes/art"), loader(types, assets, RV_SOURCE_DIR "/tests/ui/scenes") {
        addCoreSceneTypes(types);
        addUiSceneTypes(types);
        types.add<Probe>();
        assets.addSprite("ui/star", Sprite::over(std::make_shared<Texture>(64, 32)));
    }
    // Error messages for scenes given as text begin with this "test.json", as they would with a
    // real file's name.
    SceneLoadResult text(const std::string& json) { return loader.loadText(world, json, "test.json"); }

    // Members are built in declaration order, so types and assets exist before the loader that is
    // given both. Moving the loader above them would hand it objects not yet constructed.
    World world;
    SceneTypes types;
    AssetLibrary assets;
    SceneLoader loader;
};

TEST_F(SceneLoading, BuildsObjectsComponentsFieldsAndReferences) {
    // The root's Probe refers to "ok" before the object with that id appears in the text, so a
    // reference may point forward. The same id serves two fields: one wants the object, the other
    // a Button on it.
    const auto result = text(R"({
      "format": 1,
      "root": {
        "name": "UI",
        "rect": { "sizeDelta": [1920, 1080] },
        "components": [
          { "type": "Canvas", "fields": { "sortingOrder": 4 } },
          { "type": "Probe", "fields": { "target": { "ref": "ok" }, "button": { "ref": "ok" } } }
        ],
        "children": [
          { "name": "Ok", "id": "ok", "active": true,
            "rect": { "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0], "anchoredPosition": [0, 40],
                      "sizeDelta": [-100, 160], "rotation": 15, "scale": [2, 2] },
            "components": [
              { "type": "Image", "id": "okImage",
                "fields": { "sprite": "ui/star", "color": "#ff800080", "raycastTarget": false } },
              { "type": "Button", "enabled": false, "fields": { "targetGraphic": { "ref": "okImage" } } }
            ] },
          { "name": "Grid", "components": [ { "type": "GridLayout",
              "fields": { "cellSize": [80, 90], "constraint": "FixedColumnCount", "childAlignment": 4 } } ] },
          { "name": "Plain", "transform": { "position": [1, 2, 3], "rotation": [0, 180, 0] },
            "components": [ { "type": "Text", "fields": { "text": "Hello", "alignment": "UpperLeft" } } ] }
        ]
      }
    })");
    ASSERT_TRUE(result) << result.error;
    SceneObject& ui = *result.root;
    EXPECT_TRUE(ui.activeInHierarchy());
    EXPECT_EQ(ui.component<Canvas>()->sortingOrder, 4);

    SceneObject& ok = *ui.find("Ok");
    const Transform& t = ok.transform();
    EXPECT_EQ(t.anchorMax(), (Vec2{1, 0}));
    EXPECT_EQ(t.sizeDelta(), (Vec2{-100, 160}));
    EXPECT_EQ(t.anchoredPosition(), (Vec2{0, 40}));
    // A rect's rotation is a single angle about z, and its two-number scale leaves z at 1. The
    // plain transform further down takes three numbers for position and rotation.
    EXPECT_NEAR(t.localEulerAngles().z, 15, 1e-3);
    EXPECT_EQ(t.localScale(), (Vec3{2, 2, 1}));

    auto* image = ok.component<Image>();
    EXPECT_EQ(image->sprite, assets.sprite("ui/star"));
    EXPECT_FALSE(image->raycastTarget);
    // The colour text is read as red, green, blue, alpha, two hex digits each: 80 is 128 out of
    // 255, for green and alpha alike.
    EXPECT_NEAR(image->color.g, 128 / 255.0f, 1e-6);
    EXPECT_NEAR(image->color.a, 128 / 255.0f, 1e-6);
    auto* button = ok.component<Button>();
    EXPECT_FALSE(button->enabled());
    EXPECT_EQ(button->targetGraphic.get(), image);

    auto* probe = ui.component<Probe>();
    EXPECT_EQ(probe->target.get(), &ok);
    EXPECT_EQ(probe->button.get(), button);  // object id: first component that fits
    EXPECT_TRUE(probe->wiredAtAwake);        // nothing wakes before it is wired
    EXPECT_EQ(probe->count, 3);              // declared default kept

    auto* grid = ui.find("Grid")->component<GridLayout>();
    EXPECT_EQ(grid->cellSize, (Vec2{80, 90}));
    EXPECT_EQ(grid->constraint, GridConstraint::FixedColumnCount);
    // Enum fields take a member's name or its number: the file gives 4 here and a name for
    // constraint.
    EXPECT_EQ(grid->childAlignment, GridAlignment::MiddleCenter);
    EXPECT_EQ(ui.find("Plain")->component<Text>()->alignment, TextAlignment::UpperLeft);
    EXPECT_EQ(ui.find("Plain")->transform().localPosition(), (Vec3{1, 2, 3}));
}

TEST_F(SceneLoading, PrefabCopiesHaveTheirOwnIdsAndTakeOverrides) {
    const auto result = loader.load(world, "board.json");
    ASSERT_TRUE(result) << result.error;
    SceneObject& board = *result.root;
    SceneObject* left = board.find("Left");
    SceneObject* right = board.find("Right");
    ASSERT_TRUE(left && right);
    EXPECT_EQ(left->transform().anchoredPosition(), (Vec2{-200, 0}));
    EXPECT_EQ(left->transform().sizeDelta(), (Vec2{120, 120}));  // the prefab's value stays
    EXPECT_FALSE(right->activeSelf());
    EXPECT_EQ(right->child(1)->name(), "Extra");

    // Each copy's internal reference points into that copy.
    EXPECT_EQ(left->component<Probe>()->target.get(), left->find("Label"));
    EXPECT_EQ(right->component<Probe>()->target.get(), right->find("Label"));
    EXPECT_EQ(board.component<Probe>()->targets, (std::vector<Ref<SceneObject>>{*left, *right}));
}

TEST_F(SceneLoading, ErrorsNameFileObjectAndFieldAndLeaveNothingBehind) {
    struct Case {
        const char* json;
        const char* message;
    };
    // A message gives the file, the object's path from the root, then the component and field if
    // one is to blame. For the looping prefab the file named is a prefab, not test.json, because
    // the error was met inside it.
    const Case cases[] = {
        {R"({"format":1,"root":{"name":"A","children":[{"name":"B","components":[{"type":"Nope"}]}]}})",
         "test.json: /A/B: unknown component type \"Nope\""},
        {R"({"format":1,"root":{"name":"A","components":[{"type":"Image","fields":{"colour":[1,1,1,1]}}]}})",
         "test.json: /A: Image.colour: unknown field"},
        {R"({"format":1,"root":{"name":"A","components":[{"type":"Probe","fields":{"target":{"ref":"ghost"}}}]}})",
         "test.json: /A: Probe.target: dangling reference: no object with id \"ghost\""},
        {R"({"format":1,"root":{"name":"A","id":"a","components":[{"type":"Probe","fields":{"button":{"ref":"a"}}}]}})",
         "test.json: /A: Probe.button: object \"a\" has no component of this field's type"},
        {R"({"format":1,"root":{"name":"A","components":[{"type":"Image","fields":{"sprite":"ui/nope"}}]}})",
         "test.json: /A: Image.sprite: unknown sprite \"ui/nope\""},
        {R"({"format":1,"root":{"name":"A","components":[{"type":"Probe","fields":{"count":"three"}}]}})",
         "test.json: /A: Probe.count: expected an integer"},
        {R"({"format":1,"root":{"name":"A","components":[{"type":"Text","fields":{"alignment":"Centre"}}]}})",
         "test.json: /A: Text.alignment: unknown member \"Centre\""},
        {R"({"format":1,"root":{"name":"A","components":[{"type":"Text","fields":{"alignment":9}}]}})",
         "test.json: /A: Text.alignment: no member with value 9"},
        {R"({"format":1,"root":{"name":"A","children":[{"name":"B","activ":false}]}})",
         "test.json: /A/B: unknown key \"activ\""},
        {R"({"format":1,"root":{"name":"A","children":[{"prefab":"prefabs/loop_a.json"}]}})",
         "prefabs/loop_b.json: /A/A/B: prefab: \"prefabs/loop_a.json\" includes itself"},
        {R"({"format":1,"root":{"name":"A","children":[{"prefab":"../secret.json"}]}})",
         "is not a content path"},
        {R"({"format":2,"root":{"name":"A"}})", "test.json: /: \"format\" must be 1"},
        {R"({"format":1,"root":{"name":"A")", "test.json: not valid JSON"},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so that a message logged by an earlier one can't satisfy
        // the check.
        LogCapture capture;
        // The cases share one world, so the count is taken afresh each time; finding it unchanged
        // shows that a failed load leaves no object behind, even when the error sits below the
        // root.
        const std::size_t before = world.objectCount();
        const auto result = text(c.json);
        EXPECT_FALSE(result) << c.json;
        // A search, not a comparison, as some expected texts are only a part of the message, such
        // as "is not a content path".
        EXPECT_NE(result.error.find(c.message), std::string::npos) << result.error;
        EXPECT_TRUE(capture.contains(LogLevel::Error, c.message)) << c.message;
        EXPECT_EQ(world.objectCount(), before) << c.json;
    }
    LogCapture capture;
    EXPECT_FALSE(loader.load(world, "missing.json"));
    EXPECT_TRUE(capture.contains("missing.json: cannot read the file"));
}

// Objects nested a few thousand levels deep: a clear error, not a stack
// overflow; as deep as the limit still loads.
TEST_F(SceneLoading, NestingBeyondTheLimitFailsTheLoad) {
    // Wraps a leaf in depth objects, so the text holds depth + 1 levels. With kMaxObjectDepth - 1
    // wrappers the leaf is exactly at the limit, and with kMaxObjectDepth it is one level past it.
    auto nested = [](int depth) {
        std::string json = R"({"format":1,"root":)";
        for (int i = 0; i < depth; ++i) json += R"({"name":"N","children":[)";
        json += R"({"name":"Leaf"})";
        for (int i = 0; i < depth; ++i) json += "]}";
        return json + "}";
    };
    EXPECT_TRUE(text(nested(SceneLoader::kMaxObjectDepth - 1))) << "the leaf is at the limit";
    for (int depth : {SceneLoader::kMaxObjectDepth, 5000}) {
        LogCapture capture;
        // Counted after the successful load above, whose objects stay in the world.
        const std::size_t before = world.objectCount();
        const auto result = text(nested(depth));
        EXPECT_FALSE(result) << depth;
        EXPECT_NE(result.error.find("nested more than"), std::string::npos) << result.error.substr(0, 200);
        EXPECT_EQ(world.objectCount(), before);
    }
}

TEST(SceneAssets, DecodesCookedPicturesBottomRowFirstAndStaysInsideTheArtFolder) {
    AssetLibrary assets(RV_SOURCE_DIR "/tests/ui/scenes/art");
    auto sprite = assets.sprite("dot");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->pixelRect().size, (Vec2{4, 2}));
    // This check must come before the first pixel() call, because reading a pixel makes the
    // texture decode.
    EXPECT_FALSE(sprite->texture()->hasCpuCopy());  // the size is read from the header; nothing decoded yet
    EXPECT_EQ(sprite->texture()->pixel(0, 0), (Color32{0, 0, 255, 255}));  // bottom row: blue
    EXPECT_EQ(sprite->texture()->pixel(3, 1), (Color32{255, 0, 0, 255}));  // top row: red
    EXPECT_EQ(assets.sprite("dot"), sprite);                               // decoded once
    EXPECT_FALSE(assets.sprite("../scenes/board"));
    EXPECT_FALSE(assets.sprite("nothing"));
}

// A picture whose file is damaged is refused when it is opened (the chunks
// are checked then, though nothing is decoded); one whose compressed pixels
// are damaged opens, and shows nothing once it decodes.
TEST(SceneAssets, APictureWhoseFileIsBrokenIsRefusedAndOneWhosePixelsAreBrokenShowsNothing) {
    const auto folder = std::filesystem::temp_directory_path() / "relicvale-broken-art";
    std::filesystem::create_directories(folder);
    std::ifstream good(RV_SOURCE_DIR "/tests/ui/scenes/art/dot.png", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(good)), std::istreambuf_iterator<char>());
    // Each of these streams is a temporary that closes at the end of its statement, so the bytes
    // are written out before a library opens the file.
    std::ofstream(folder / "garbage.png", std::ios::binary) << "not a picture";
    // A PNG signature takes 8 bytes and the header chunk 25, so 40 bytes hold the 33 of the header
    // and the first 7 of the next chunk.
    std::ofstream(folder / "cut.png", std::ios::binary) << bytes.substr(0, 40);  // header whole, body cut off
    std::string scrambled = bytes;
    // The data of a PNG chunk follows its four-letter type. Overwriting eight bytes from there
    // leaves the chunk's length and type as they were, so the file can still be walked chunk by
    // chunk.
    const std::size_t data = scrambled.find("IDAT");
    ASSERT_NE(data, std::string::npos);
    for (std::size_t i = data + 4; i < data + 12 && i < scrambled.size(); ++i) scrambled[i] = '\xff';
    std::ofstream(folder / "scrambled.png", std::ios::binary) << scrambled;
    AssetLibrary assets(folder);
    LogCapture capture;
    EXPECT_FALSE(assets.sprite("garbage"));
    EXPECT_TRUE(capture.contains(LogLevel::Error, "garbage.png: cannot use picture"));
    EXPECT_FALSE(assets.sprite("cut"));
    EXPECT_TRUE(capture.contains(LogLevel::Error, "cut.png: cannot use picture"));
    auto broken = assets.sprite("scrambled");
    ASSERT_TRUE(broken);
    // Reading the pixel triggers the decoding. It fails, which gives transparent black, a width of
    // 0 and a logged error, so the width and log checks have to follow this line.
    EXPECT_EQ(broken->texture()->pixel(0, 0), (Color32{0, 0, 0, 0}));
    EXPECT_EQ(broken->texture()->width(), 0);
    EXPECT_TRUE(capture.contains(LogLevel::Error, "scrambled.png: cannot use picture"));

    // Named while frames run, a picture has only its header read: a body cut
    // off is found when it decodes, and then shows nothing; a bad header is
    // refused at once all the same.
    AssetLibrary running(folder);
    // Started after the first library's complaints, so the check below that cut.png has logged
    // nothing sees only what the second library reports.
    LogCapture later;
    EXPECT_FALSE(running.sprite("garbage", PictureOpening::HeaderOnly));
    EXPECT_TRUE(later.contains(LogLevel::Error, "garbage.png: cannot use picture"));
    auto cut = running.sprite("cut", PictureOpening::HeaderOnly);
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->pixelRect().size, (Vec2{4, 2}));
    EXPECT_FALSE(later.contains(LogLevel::Error, "cut.png"));
    // This read starts the decoding, so the check for a silent log has to stay above it.
    EXPECT_EQ(cut->texture()->pixel(0, 0), (Color32{0, 0, 0, 0}));
    EXPECT_EQ(cut->texture()->width(), 0);
    EXPECT_TRUE(later.contains(LogLevel::Error, "cut.png: cannot use picture"));
    // After the 8 signature bytes and the chunk's length and type, 20 bytes have room for the
    // width but not the height. The library exists before this file does, so it must look for a
    // picture when asked, not when built.
    std::ofstream(folder / "short.png", std::ios::binary) << bytes.substr(0, 20);  // inside the header
    EXPECT_FALSE(running.sprite("short", PictureOpening::HeaderOnly));
    EXPECT_TRUE(later.contains(LogLevel::Error, "short.png: cannot use picture"));
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace eng
