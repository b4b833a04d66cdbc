// The parent is told once, on the start screen, when this run cannot save.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/scene_object.h"
#include "engine/io/folder_lock.h"
#include "engine/ui/text.h"
#include "game/app/save_notice.h"
#include "game/app/shell/language.h"
#include "game/app/shell/localization.h"
#include "game/app/shell/translation_records.h"
#include "game/app/shell/ui_manager.h"
#include "tests/game/screens_world.h"

namespace fs = std::filesystem;

namespace rv {
namespace {

// Every test works in a temporary folder of its own, which either becomes the world's data folder
// or holds the obstacle put in its way.
class SaveNoticeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps parallel runs apart and the test name keeps the tests of one run
        // apart.
        folder = fs::temp_directory_path() / ("rv-notice-" + std::to_string(::getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    // The test body's world is already gone here and has removed its own data folder; removing an
    // absent folder is no error.
    void TearDown() override { fs::remove_all(folder); }
    // The game's translations, into the world's own tables as the game loads them.
    static void LoadTranslations(test::ScreensWorld& screens) {
        // A failed assertion returns only from this helper, so the calling test carries on.
        ASSERT_EQ(LoadTranslationFolder(kTranslations, Localization::Of(screens.world())), 2);
    }
    static inline const fs::path kTranslations = fs::path(RV_SOURCE_DIR) / "content" / "localization";
    // This is also false when a parent is inactive, so a hidden start screen counts as no notice.
    static bool Shown(test::ScreensWorld& screens) {
        return screens.ui("StartScreen/SaveNotice/Panel").activeInHierarchy();
    }
    static std::string Label(test::ScreensWorld& screens) {
        return screens.ui("StartScreen/SaveNotice/Panel/Label").component<eng::Text>()->text;
    }
    fs::path folder;
};

TEST_F(SaveNoticeTest, AnotherCopyHoldingTheFolderIsShownOnceAndGoesAway) {
    // Taken before the world is built, so the game finds the folder held; declared first, it also
    // outlives the world.
    auto otherCopy = eng::FolderLock::tryAcquire(folder);
    ASSERT_TRUE(otherCopy);
    test::ScreensWorld screens({.dataFolder = folder});
    ASSERT_TRUE(screens.loaded()) << screens.error();
    LoadTranslations(screens);
    screens.scenario().runFrames(2);
    ASSERT_TRUE(Shown(screens));
    EXPECT_EQ(Label(screens), "The game is already open elsewhere. Progress made here is not saved.");
    screens.scenario().runSeconds(9.0f);
    EXPECT_FALSE(Shown(screens)) << "it goes away by itself";

    // Into the settings and back: not again.
    screens.tapOn("StartScreen/SettingButton");
    screens.scenario().runFrames(1);
    screens.tapOn("ParentLock/ExitButton");
    screens.scenario().runSeconds(1.0f);
    // Without this check the next one would pass merely because the start screen was hidden.
    EXPECT_TRUE(UIManager::Instance()->IsActive("StartScreen"));
    EXPECT_FALSE(Shown(screens));
}

TEST_F(SaveNoticeTest, AFolderThatCannotBeMadeIsShownInTheGamesLanguageAndATapHidesIt) {
    // A regular file stands where a parent folder is needed, so "a-file/saves" cannot be created
    // whatever the user's permissions.
    std::ofstream(folder / "a-file") << "x";
    test::ScreensWorld screens({.language = "German", .dataFolder = folder / "a-file" / "saves"});
    ASSERT_TRUE(screens.loaded()) << screens.error();
    LoadTranslations(screens);
    screens.scenario().runFrames(2);
    ASSERT_TRUE(Shown(screens));
    EXPECT_EQ(Label(screens), "Der Fortschritt kann auf diesem Gerät gerade nicht gespeichert werden.");
    screens.tapOn("StartScreen/SaveNotice/Panel");
    screens.scenario().runFrames(1);
    EXPECT_FALSE(Shown(screens));
    EXPECT_TRUE(UIManager::Instance()->IsActive("StartScreen")) << "the tap did nothing else";
}

TEST_F(SaveNoticeTest, NothingIsShownWhileSaving) {
    test::ScreensWorld screens({.dataFolder = folder});
    ASSERT_TRUE(screens.loaded()) << screens.error();
    // The other tests see their notice after two frames, so two seconds leave ample time for a
    // wrong one.
    screens.scenario().runSeconds(2.0f);
    EXPECT_FALSE(Shown(screens));
}

TEST_F(SaveNoticeTest, EveryLanguageOfTheBundleHasBothNotices) {
    LocalizationTables tables;
    ASSERT_EQ(LoadTranslationFolder(kTranslations, tables), 2);
    for (const auto& [language, table] : tables.locales) {
        for (SaveAvailability why : {SaveAvailability::InUseByAnotherCopy, SaveAvailability::FolderUnwritable}) {
            // The table is searched directly, so the key must first be brought into its stored
            // form.
            const std::string key = Localization::ToUpperKey(SaveNotice::MessageKey(why));
            const auto text = table.find(key);
            // Fatal, because the next line dereferences the iterator.
            ASSERT_NE(text, table.end()) << key << " in language " << static_cast<int>(language);
            EXPECT_FALSE(text->second.empty()) << key;
        }
    }
    // The loop would pass on an empty set of tables; this lower bound rules that out and still
    // admits further languages.
    EXPECT_GE(tables.locales.size(), 9u);
}

}  // namespace
}  // namespace rv
