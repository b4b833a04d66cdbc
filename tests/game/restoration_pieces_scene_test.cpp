/*
 * Loads a small scene from JSON text into a World and checks that the restoration components come
 * out wired as written. The fields and references are checked first, then CompleteItem::Init is
 * called and the sponge it has set up is checked. Art is read from the build folder and other
 * content from the source folder, so the art must have been cooked before the test runs.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/world.h"
#include "engine/io/scene_assets.h"
#include "engine/io/scene_loader.h"
#include "engine/io/scene_types.h"
#include "engine/ui/image.h"
#include "game/app/game_types.h"
#include "game/restoration/complete_item.h"
#include "game/restoration/dirt_material.h"
#include "game/restoration/dragable_target.h"
#include "game/restoration/image_fragment.h"
#include "game/restoration/mask_picture.h"

namespace {

namespace fs = std::filesystem;

// A finished picture with its sponge mask, a place and a fragment, as a
// stage template authors them.
constexpr const char* kScene = R"({
  "format": 1,
  "root": {
    "name": "Repair",
    "children": [
      { "name": "Finished", "id": "finished", "rect": { "sizeDelta": [512, 512] },
        "components": [ { "type": "CompleteItem", "fields": {
          "_mask": { "ref": "sponge" }, "_complete": { "ref": "picture" }, "_edge": { "ref": "edge" } } } ],
        "children": [
          { "name": "Picture", "id": "picture", "rect": { "sizeDelta": [512, 512] },
            "components": [ { "type": "Image", "fields": { "sprite": "restoration/bowl_piece" } } ] },
          { "name": "Edge", "id": "edge", "rect": { "sizeDelta": [512, 512] } },
          { "name": "Sponge", "id": "sponge", "rect": { "sizeDelta": [512, 512] },
            "components": [
              { "type": "Image", "fields": { "sprite": "restoration/bowl_piece" } },
              { "type": "MaskPicture", "fields": { "_material": "restoration/dirt", "_autoActive": true,
                                                   "_brushSize": 40, "_needCleanPercentage": 0.95 } } ] },
          { "name": "Place", "id": "place", "rect": { "sizeDelta": [160, 160] },
            "components": [ { "type": "DragableTarget" } ] }
        ] },
      { "name": "Shard", "rect": { "anchoredPosition": [-600, 0], "sizeDelta": [160, 160] },
        "components": [ { "type": "Image" },
                        { "type": "ImageFragment", "fields": { "_target": { "ref": "place" }, "_localScale": [1.3, 1.3] } } ] },
      { "name": "Decoy", "rect": { "anchoredPosition": [600, 0], "sizeDelta": [160, 160] },
        "components": [ { "type": "Image" }, { "type": "ImageFragment" } ] }
    ]
  }
})";

TEST(RestorationPiecesScene, MasksPlacesAndFragmentsAreAuthoredInSceneFiles) {
    eng::World world;
    eng::AssetLibrary assets(fs::path(RV_BINARY_DIR) / "content" / "art");
    // Registered before the load so that the sponge's _material field, which gives the material by
    // name, has something to resolve to.
    rv::AddDirtMaterial(assets);
    const eng::SceneTypes types = rv::MakeSceneTypes();
    const auto loaded = eng::SceneLoader(types, assets, fs::path(RV_SOURCE_DIR) / "content").loadText(world, kScene, "repair");
    ASSERT_TRUE(loaded) << loaded.error;

    // References in the JSON go by id (\"sponge\"), while findObject goes by name (\"Sponge\").
    // CompleteItem also refers to its children before they appear in the text, so the loader has
    // to resolve forward references.
    auto* item = world.findObject("Finished")->component<rv::CompleteItem>();
    rv::MaskPicture* sponge = item->_mask.get();
    ASSERT_NE(sponge, nullptr);
    // Until Init runs, the mask still points at the library's shared material.
    EXPECT_EQ(sponge->_material, assets.material(rv::DIRT_MATERIAL_NAME));
    EXPECT_TRUE(sponge->_autoActive);
    // 0.95 has no exact binary form, hence the comparison with a float tolerance.
    EXPECT_FLOAT_EQ(sponge->NeedCleanPercentage(), 0.95f);
    EXPECT_EQ(item->Complete(), world.findObject("Picture"));
    EXPECT_EQ(item->GetEdge(), world.findObject("Edge"));

    // Has to come after the checks of authored values, since it changes the sponge: the brush size
    // is 40 in the JSON and 60 from here on.
    item->Init(60);
    EXPECT_TRUE(sponge->IsActive()) << "the cooked picture can be rubbed";
    EXPECT_EQ(sponge->BrushSize(), 60);
    const eng::Material& own = *sponge->object().component<eng::Image>()->renderMaterial();
    // Compares addresses, not contents: a fresh copy can hold the same values and still has to be
    // a separate object.
    EXPECT_NE(&own, assets.material(rv::DIRT_MATERIAL_NAME).get()) << "each piece rubs its own copy";
    EXPECT_NE(own.getTexture("_RockTex"), nullptr) << "the rock picture is cooked and found";

    const auto* shard = world.findObject("Shard")->component<rv::ImageFragment>();
    // The shard and its place sit in different branches of the tree, so this also shows that a
    // reference may cross from one parent to another.
    EXPECT_EQ(shard->Target(), world.findObject("Place")->component<rv::DragableTarget>());
    EXPECT_EQ(shard->_localScale, (eng::Vec2{1.3f, 1.3f}));
    // With no _target field the pointer stays null, which is what sets a decoy apart from a real
    // fragment.
    EXPECT_EQ(world.findObject("Decoy")->component<rv::ImageFragment>()->Target(), nullptr);
}

}  // namespace
