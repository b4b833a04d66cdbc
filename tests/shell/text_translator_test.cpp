/*
 * Checks how translated text reaches labels on scene objects, and how bundles placed in a scene or
 * a folder fill the tables. A translator in automatic mode writes its label on the first frame and
 * again at each language change, while in manual mode it leaves the text to its caller. The tables
 * and the language belong to a world, and the static calls go to whichever world the innermost
 * scope names.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/app/shell/game_play_statics.h"
#include "game/app/shell/localization.h"
#include "game/app/shell/localization_bundle.h"
#include "game/app/shell/text_translator.h"
#include "game/app/shell/translation_records.h"
#include "engine/io/scene_assets.h"
#include "engine/io/scene_loader.h"
#include "engine/io/scene_types.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_scene_types.h"
#include "game/app/shell/shell_scene_types.h"
#include "game/framework/loaded_world.h"

namespace rv {
namespace {

class TranslatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The members are built before SetUp runs, so the scope is already in place and these
        // calls fill this fixture's world.
        Localization::Clear();
        LoadTranslations(std::vector<std::string>{"2", "English", "German", "play", "2", "0", "Play", "1", "Spielen"},
                         "test");
        Localization::SetLocale(ELanguage::English);
    }
    void TearDown() override { Localization::Clear(); }

    // An object with a label and a translator, created inactive so the
    // fields can be set before the translator wakes.
    TextTranslator& labelled(const std::string& key, bool autoMode) {
        eng::SceneObject& object = world.createObject("Label");
        object.setActive(false);
        label = &object.addComponent<eng::Text>();
        TextTranslator& translator = object.addComponent<TextTranslator>();
        translator._localeKey = key;
        translator._autoMode = autoMode;
        object.setActive(true);
        return translator;
    }

    eng::World world;
    LoadedWorld::Scope scene{world};  // the static calls reach this world's tables
    // Set by labelled() to the latest label made; it must not be read once that object is
    // destroyed.
    eng::Text* label = nullptr;
};

TEST_F(TranslatorTest, AutoModeFillsOnStartAndFollowsLanguageChangesUntilDestroyed) {
    TextTranslator& translator = labelled("Play", true);
    EXPECT_EQ(translator._cnFont, "");
    world.runFrame(0.1f);
    EXPECT_EQ(label->text, "Play");

    // No frame runs before the check, so the label has to change within the SetLocale call itself.
    Localization::SetLocale(ELanguage::German);
    EXPECT_EQ(label->text, "Spielen");

    // The label went with its object, so the check looks at the log instead of the text.
    eng::LogCapture capture;
    world.destroyImmediate(translator.object());
    Localization::SetLocale(ELanguage::English);
    EXPECT_TRUE(capture.records().empty()) << "a destroyed translator no longer listens";
}

// Neither the first frame nor a language change writes the label. SetText shows its argument as it
// is and does not look it up as a key, so "Level 3" appears without the missing-key marker.
TEST_F(TranslatorTest, ManualModeLeavesTheLabelToTheCaller) {
    TextTranslator& translator = labelled("Play", false);
    world.runFrame(0.1f);
    EXPECT_EQ(label->text, "");
    Localization::SetLocale(ELanguage::German);
    EXPECT_EQ(label->text, "");
    translator.SetText("Level 3");
    EXPECT_EQ(label->text, "Level 3");
}

TEST_F(TranslatorTest, DefaultKeyAndMissingLabel) {
    eng::SceneObject& bare = world.createObject("Bare");
    TextTranslator& translator = bare.addComponent<TextTranslator>();
    EXPECT_EQ(translator._localeKey, "UNDEFINED");
    EXPECT_TRUE(translator._autoMode);
    eng::LogCapture capture;
    // The object has no Text component, which comes to light when the translator starts on the
    // first frame.
    world.runFrame(0.1f);
    EXPECT_TRUE(capture.contains(eng::LogLevel::Warning, "no text label")) << "reported, not a crash";
}

TEST_F(TranslatorTest, BundleComponentsAddToTheTablesWhenCreated) {
    eng::SceneObject& object = world.createObject("Bundle");
    object.setActive(false);
    LocalizationBundle& bundle = object.addComponent<LocalizationBundle>();
    bundle._translations = {"1", "German", "quit", "1", "0", "Beenden"};
    // While the object is inactive its texts stay out of the tables. The German table itself
    // already exists from SetUp, so at() does not throw.
    EXPECT_EQ(Localization::Locales().at(ELanguage::German).count("QUIT"), 0u);
    object.setActive(true);
    EXPECT_EQ(Localization::Locales().at(ELanguage::German).at("QUIT"), "Beenden");
    EXPECT_EQ(bundle.Records().size(), 6u);
}

TEST_F(TranslatorTest, AnAuthoredLabelTranslatesItselfWhenTheSceneLoads) {
    eng::SceneTypes types;
    eng::addUiSceneTypes(types);
    AddShellSceneTypes(types);
    eng::AssetLibrary assets;
    const eng::SceneLoader loader(types, assets, RV_SOURCE_DIR);
    // Here the fields come from the scene text instead of being set by hand, and the lower-case
    // key still finds "Play".
    const auto loaded = loader.loadText(world, R"({"format": 1, "root": {"name": "PlayLabel", "components": [
        {"type": "Text"},
        {"type": "TextTranslator", "fields": {"_localeKey": "play", "_cnFont": "fonts/cn"}}]}})", "label.json");
    ASSERT_TRUE(loaded) << loaded.error;
    world.runFrame(0.1f);
    const eng::Text* text = loaded.root->component<eng::Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, "Play");
    EXPECT_EQ(loaded.root->component<TextTranslator>()->_cnFont, "fonts/cn");
}

// Each world keeps its own tables and language: a second world (a test next
// to the game, a reload) neither sees nor changes the first one's.
TEST_F(TranslatorTest, TwoWorldsKeepTheirOwnTablesAndLanguage) {
    eng::World other;
    eng::SceneObject& bundle = other.createObject("Bundle");
    bundle.setActive(false);
    bundle.addComponent<LocalizationBundle>()._translations = {"1", "English", "play", "1", "0", "Go",
                                                               "quit", "1", "0", "Stop"};
    bundle.setActive(true);  // fills the tables of its own world, not the loaded one
    {
        // The inner scope sends the static calls to the second world until the block ends; after
        // that they reach the fixture's world again.
        LoadedWorld::Scope otherScene(other);
        EXPECT_EQ(Localization::GetText("quit"), "Stop");
        Localization::SetLocale(ELanguage::English);
        GamePlayStatics::_language = ELanguage::French;
    }
    // The second world gave "play" the text "Go" and added "quit". Neither shows here, and
    // switching this world to German leaves the other in English.
    EXPECT_EQ(Localization::GetText("play"), "Play");
    EXPECT_EQ(Localization::GetText("quit"), "UNLOCALIZED (quit)");
    Localization::SetLocale(ELanguage::German);
    EXPECT_EQ(ELanguage(GamePlayStatics::_language), ELanguage::Unknown) << "the other world's language stays there";
    // Of() reads a given world's tables directly, with no scope needed.
    EXPECT_EQ(Localization::Of(other).curLang, ELanguage::English);
    EXPECT_EQ(Localization::Of(other).GetText("play"), "Go");
}

TEST_F(TranslatorTest, TheShippedFolderLoadsEveryBundle) {
    // The result is the number of bundles loaded, so adding or removing a shipped bundle means
    // changing this 2.
    EXPECT_EQ(LoadTranslationFolder(std::filesystem::path(RV_SOURCE_DIR) / "content" / "localization"), 2);
    eng::LogCapture capture;
    // A missing folder counts as no bundles and logs one error; the capture starts after the good
    // load so that only this call is counted.
    EXPECT_EQ(LoadTranslationFolder(std::filesystem::path(RV_BINARY_DIR) / "no-such-folder"), 0);
    EXPECT_EQ(capture.count(eng::LogLevel::Error), 1u);
}

}  // namespace
}  // namespace rv
