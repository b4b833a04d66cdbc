/*
 * Runs the save manager against real files in a scratch folder and checks the bytes, the folder's
 * contents, the log and the content in memory. A manager is built inactive, configured, then
 * activated, which triggers its first load. The tests change progress through repair(), save, and
 * load again, or put a damaged file in place and watch what the load does with it. Expected file
 * texts come from the shared fixtures, and a fixed clock makes the names of set-aside files
 * predictable. The tests outside the fixture build their own world because they need a different
 * setup before activation.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/app/device_services.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/io/file.h"
#include "game/data/game_data_manager.h"
#include "game/data/user_data.h"
#include "game/data/user_serialized_data.h"
#include "game/framework/loaded_world.h"
#include "save_fixtures.h"

namespace fs = std::filesystem;

namespace {

using rv::UserSerializedData;

// The folder is named after the running test and emptied on every call, so results of an earlier
// run cannot leak in. It needs a running test, and a second call within the same test wipes what
// the first one collected.
fs::path scratchFolder() {
    const fs::path folder = fs::path(RV_BINARY_DIR) / "test-scratch" / "data" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

// The save manager's object with its content holder, created inactive so the
// settings are in place before it wakes up and loads.
rv::GameDataManager& makeSaveManager(eng::World& world, const fs::path& folder, bool withContent = true) {
    eng::SceneObject& object = world.createObject("GameDataManager");
    object.setActive(false);
    auto& manager = object.addComponent<rv::GameDataManager>();
    // Without a holder gameData stays unset, which is the case WithoutContentHolderNothingHappens
    // looks at.
    if (withContent) manager.gameData = object.addComponent<rv::UserData>();
    manager.dataFolder = folder.string();
    // The hour ends up in the suffix of set-aside files: 9 o'clock gives "-090000".
    manager.clock = [] { return std::chrono::sys_days{std::chrono::year{2026} / 12 / 24} + std::chrono::hours{9}; };
    return manager;
}

// Each test body starts with a manager that has already done its first load on an empty folder, so
// a test of start-up behaviour with other settings has to build its own manager.
class SaveFile : public ::testing::Test {
protected:
    void SetUp() override {
        manager_.object().setActive(true);  // wakes up: resets the content and loads
    }

    // Asks the manager anew on each call, so no reference is kept across a Load. The holder must
    // exist, as the pointer is not checked.
    UserSerializedData& content() { return *manager_.Data<UserSerializedData>(); }
    fs::path path() const { return manager_.DataFileFullPath(); }
    // Binary mode keeps line ends and the byte-order mark as given. The temporary stream closes at
    // the end of the statement, so the text is on disk before the next Load.
    void writeFile(const std::string& text) { std::ofstream(path(), std::ios::binary) << text; }
    std::string fileText() const { return eng::readFile(path()).value_or("<missing>"); }
    // Sorted, because directory iteration has no defined order. Temporary files would show up here
    // too, so comparing the full list also proves that none were left.
    std::vector<std::string> folderNames() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // Adds a user only when there is none, so repeated calls collect their records in user 0.
    void repair(int id, float carTime) {
        if (content().GetUserCount() == 0) content().AddUser();
        content().GetUser(0)->CulturalRelicUnlocked(id);
        content().GetUser(0)->RoadmapCarPositionChanged(id, carTime);
    }

    // The order of these members matters: manager_ is initialised from world_ and folder_, which
    // must be constructed before it.
    eng::World world_;
    fs::path folder_ = scratchFolder();
    rv::GameDataManager& manager_ = makeSaveManager(world_, folder_);
};

TEST_F(SaveFile, FileNameComesFromTheProductName) {
    EXPECT_EQ(manager_.BuildDataFileName(), "relic_vale_save.dat");
    manager_.productName = "Dig Site";
    // The file name is the product name in lower case with the space turned into an underscore,
    // while the platform folder below keeps "Dig Site" as written.
    EXPECT_EQ(manager_.BuildDataFileName(), "dig_site_save.dat");
    EXPECT_EQ(manager_.DataFileFullPath(), folder_ / "dig_site_save.dat");
    manager_.dataFolder.clear();  // the platform folder of the product
    EXPECT_EQ(manager_.GetDataPath().filename(), "Dig Site");
    // The device's folder (the command line's --data-dir) comes before the convention.
    world_.addSystem<eng::FixedDeviceServices>().dataFolder = folder_ / "device";
    EXPECT_EQ(manager_.GetDataPath(), folder_ / "device");
}

TEST_F(SaveFile, WithoutAFileStartUpWritesOneWithNoUserAndTheFirstUserArrivesWithTheNextSave) {
    manager_.Load();  // the second load of start-up
    EXPECT_EQ(content().GetUserCount(), 0);
    ASSERT_TRUE(eng::fileExists(path()));
    // The byte-order mark is part of the encrypted text, so it appears only after decryption.
    EXPECT_EQ(manager_.xs.Decrypt(fileText(), manager_.encrypt32ByteKey), std::string(fixtures::kBom) + fixtures::document("<_users />"));

    repair(3, 12.5f);
    ASSERT_TRUE(manager_.Save());
    manager_.Load();
    EXPECT_EQ(content().GetUser(0)->GetRoadmapCarPosition(3), 12.5f);
}

TEST_F(SaveFile, TheEncryptedFileIsOneLineOfBase64ThatOtherToolsProduceToo) {
    repair(3, 12.5f);
    ASSERT_TRUE(manager_.Save());
    // Comparing with text from an independent tool pins everything at once: element order, number
    // format, byte-order mark, cipher, padding and the absence of line breaks.
    EXPECT_EQ(fileText(), fixtures::kOneRecordEncrypted);

    // The same data as another tool might leave it: a byte-order mark in front, a Windows line
    // break after 76 characters and a newline at the end. The reader has to skip all three.
    writeFile(std::string(fixtures::kBom) + fixtures::kOneRecordEncrypted.substr(0, 76) + "\r\n" + fixtures::kOneRecordEncrypted.substr(76) + "\n");
    manager_.Load();
    ASSERT_EQ(content().GetUserCount(), 1);
    EXPECT_EQ(content().GetUser(0)->GetRoadmapCarPosition(3), 12.5f);
}

TEST_F(SaveFile, WithEncryptionOffTheFileIsThePlainDocument) {
    manager_.usingEncrypt = false;
    repair(3, 12.5f);
    content().GetUser(0)->CulturalRelicPositionChanged(3, {10, -20, 0});
    ASSERT_TRUE(manager_.Save());
    // The byte-order mark takes 3 bytes and the XML declaration 38 characters.
    EXPECT_EQ(fileText().substr(0, 3 + 38), std::string(fixtures::kBom) + R"(<?xml version="1.0" encoding="utf-8"?>)");
    // A copy by value, so the comparison after Load is against the content as it was saved.
    const UserSerializedData saved = content();
    manager_.Load();
    EXPECT_EQ(content(), saved);

    writeFile(fixtures::kOneRecordXml);  // no byte-order mark
    manager_.Load();
    // The record in this file has a nil position. The position set earlier must be gone, which
    // shows that loading replaces the content instead of merging into it.
    EXPECT_FALSE(content().GetUser(0)->GetCulturalRelicPosition(3));
    EXPECT_EQ(content().GetUser(0)->GetRoadmapCarPosition(), 12.5f);
}

TEST_F(SaveFile, AnUnreadableFileIsKeptAsideAndTheGameStartsClean) {
    // One damaged file: the encryption setting it is read under, its text, and a word the warning
    // must contain, which shows at which stage reading stopped.
    struct Case {
        const char* what;
        bool encrypted;
        std::string text;
        const char* reason;
    };
    const std::string& b64 = fixtures::kOneRecordEncrypted;
    // The full text has 576 characters. Half plus one is 289, no multiple of 4, so Base64 decoding
    // fails. 64 characters decode to 48 bytes, three whole cipher blocks, but the block with the
    // padding is missing, so decryption fails. Replacing the first four characters alters only the
    // first three bytes; the cipher works block by block (ECB), so the padding at the end survives
    // and the damage shows only as broken XML.
    const Case cases[] = {
        {"truncated Base64", true, b64.substr(0, b64.size() / 2 + 1), "Base64"},
        {"Base64 cut at a block", true, b64.substr(0, 64), "decrypted"},
        {"URL-safe alphabet", true, std::string(b64).replace(b64.find('+'), 1, "-"), "Base64"},
        {"flipped cipher bytes", true, "AAAA" + b64.substr(4), "XML"},
        {"empty file", true, "", "decrypted"},
        {"plain text while encryption is on", true, fixtures::kOneRecordXml, "Base64"},
        {"malformed XML", false, fixtures::kOneRecordXml.substr(0, 200), "XML"},
        {"another type", false, R"(<?xml version="1.0"?><Settings />)", "Settings"},
    };
    for (const Case& c : cases) {
        // The clock stands still, so each case produces the same file names; the previous case's
        // files have to go first.
        for (const auto& entry : fs::directory_iterator(folder_)) fs::remove(entry.path());
        manager_.usingEncrypt = c.encrypted;
        writeFile(c.text);
        eng::LogCapture log;
        manager_.Load();

        EXPECT_EQ(content().GetUserCount(), 0) << c.what;
        // The damaged file has moved to the stamped name, and a new save with the reset content
        // has taken the normal name.
        EXPECT_EQ(folderNames(), (std::vector<std::string>{"relic_vale_save.dat", "relic_vale_save.dat.unreadable-20261224-090000"})) << c.what;
        EXPECT_EQ(eng::readFile(folder_ / "relic_vale_save.dat.unreadable-20261224-090000"), c.text) << c.what;
        // Counts records of every level, so an extra info line would fail here as well.
        ASSERT_EQ(log.records().size(), 1u) << c.what;
        EXPECT_EQ(log.records()[0].level, eng::LogLevel::Warning) << c.what;
        EXPECT_NE(log.records()[0].message.find(c.reason), std::string::npos) << c.what << ": " << log.records()[0].message;
        EXPECT_NE(log.records()[0].message.find("unreadable-20261224-090000"), std::string::npos) << c.what;
        EXPECT_FALSE(log.contains(manager_.encrypt32ByteKey)) << c.what;

        manager_.Load();  // the reset content now loads
        EXPECT_EQ(folderNames().size(), 2u) << c.what;
    }
}

TEST_F(SaveFile, AWrongKeyNeverRevealsTheKey) {
    repair(1, 1.0f);
    ASSERT_TRUE(manager_.Save());
    // A key the manager accepts but that does not fit the file: this counts as an unreadable file,
    // with a warning and a reset, unlike the unusable keys in the next test.
    manager_.encrypt32ByteKey = "ZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZ";
    eng::LogCapture log;
    manager_.Load();
    EXPECT_FALSE(content().GetUser(0)->IsCulturalRelicUnlocked(1));  // reset: the user stays, its list is empty
    EXPECT_EQ(log.count(eng::LogLevel::Warning), 1u);
    // Four letters are enough to catch a log line that shows only part of the key.
    EXPECT_FALSE(log.contains("ZZZZ"));
    EXPECT_FALSE(log.contains(std::string(rv::kDefaultSaveKey)));
}

TEST_F(SaveFile, AnUnusableKeySettingLeavesTheFileAlone) {
    repair(1, 1.0f);
    ASSERT_TRUE(manager_.Save());
    // The keys have 5 characters, 33 characters, and 32 bytes that make only 31 characters, since
    // the first one takes two bytes in UTF-8.
    const std::string before = fileText();
    // The last one is 32 bytes, but not 32 single-byte characters.
    for (const std::string& key : std::vector<std::string>{"short", std::string(33, '1'), "\xC3\xA4" + std::string(30, '1')}) {
        manager_.encrypt32ByteKey = key;
        eng::LogCapture log;
        manager_.Load();
        EXPECT_FALSE(manager_.Save());
        EXPECT_EQ(fileText(), before);
        // The file is not set aside either: a bad setting says nothing about the state of the
        // file.
        EXPECT_EQ(folderNames().size(), 1u);
        EXPECT_TRUE(log.contains(eng::LogLevel::Error, "32 single-byte"));
        EXPECT_FALSE(log.contains(key));
    }
}

TEST_F(SaveFile, ASaveThatFailsAtAnyStepKeepsThePreviousSaveAndTheProgressInMemory) {
    repair(1, 5.0f);
    ASSERT_TRUE(manager_.Save());
    const std::string previous = fileText();
    repair(2, 9.0f);
    const UserSerializedData inMemory = content();

    for (eng::WriteStep failing : {eng::WriteStep::Open, eng::WriteStep::Write, eng::WriteStep::Flush, eng::WriteStep::Rename}) {
        // The comparison gives a nonzero result just for the chosen step, so the steps before it
        // really run and leave something to clean up.
        manager_.xs.writeFault = [failing](eng::WriteStep step) { return step == failing; };
        eng::LogCapture log;
        EXPECT_FALSE(manager_.Save()) << eng::toString(failing);
        EXPECT_TRUE(log.contains(eng::LogLevel::Error, "previous save is kept")) << eng::toString(failing);
        EXPECT_EQ(content(), inMemory) << eng::toString(failing);
        EXPECT_EQ(fileText(), previous) << eng::toString(failing);
        EXPECT_EQ(folderNames(), std::vector<std::string>{"relic_vale_save.dat"}) << eng::toString(failing);
    }

    // The previous save still loads, and the next save goes through.
    manager_.xs.writeFault = {};
    // A second manager reads the file on its own. Loading through manager_ would overwrite the
    // unsaved relic 2 that the next save still has to write.
    rv::GameDataManager& reader = makeSaveManager(world_, folder_);
    reader.object().setActive(true);
    EXPECT_TRUE(reader.Data<UserSerializedData>()->GetUser(0)->IsCulturalRelicUnlocked(1));
    EXPECT_FALSE(reader.Data<UserSerializedData>()->GetUser(0)->IsCulturalRelicUnlocked(2));
    EXPECT_TRUE(manager_.Save());
    reader.Load();
    EXPECT_EQ(*reader.Data<UserSerializedData>(), inMemory);
}

TEST_F(SaveFile, ASaveTheSystemRefusesIsLoggedAndChangesNothing) {
    repair(1, 5.0f);
    const UserSerializedData inMemory = content();
    // A regular file where a parent folder should be makes the path impossible whatever the user's
    // permissions, so the test also works when run as root.
    std::ofstream(folder_ / "not-a-folder") << "x";
    manager_.dataFolder = (folder_ / "not-a-folder" / "saves").string();
    eng::LogCapture log;
    EXPECT_FALSE(manager_.Save());
    EXPECT_EQ(log.count(eng::LogLevel::Error), 1u);
    EXPECT_TRUE(log.contains("not-a-folder"));
    EXPECT_EQ(content(), inMemory);
    EXPECT_EQ(eng::readFile(folder_ / "not-a-folder"), "x");
}

TEST_F(SaveFile, OnlyTheNewestFewUnreadableFilesAreKept) {
    manager_.unreadableCopiesKept = 2;
    int hour = 0;
    // The clock reads hour by reference, so each round of the loop stamps its file differently:
    // hour 3 gives "-030000".
    manager_.clock = [&hour] { return std::chrono::sys_days{std::chrono::year{2026} / 12 / 24} + std::chrono::hours{hour}; };
    for (hour = 1; hour <= 4; ++hour) {
        writeFile("broken " + std::to_string(hour));
        eng::LogCapture quiet;
        manager_.Load();
    }
    // Four broken files with two kept: the copies of hours 1 and 2 are deleted, those of hours 3
    // and 4 remain.
    EXPECT_EQ(folderNames(), (std::vector<std::string>{"relic_vale_save.dat", "relic_vale_save.dat.unreadable-20261224-030000",
                                                       "relic_vale_save.dat.unreadable-20261224-040000"}));
}

TEST(SaveManager, WithoutContentHolderNothingHappens) {
    eng::World world;
    const fs::path folder = scratchFolder();
    rv::GameDataManager& manager = makeSaveManager(world, folder, false);
    manager.object().setActive(true);
    manager.Load();
    EXPECT_FALSE(manager.Save());
    EXPECT_EQ(manager.Data<UserSerializedData>(), nullptr);
    // Neither the wake-up, nor Load, nor the refused Save may create a file when there is no
    // content to write.
    EXPECT_TRUE(fs::is_empty(folder));
}

TEST(SaveManager, IsTheScenesSingletonAndItsContentIsFoundThroughIt) {
    eng::World world;
    // Instance() takes no world, so this world has to be the loaded one before it is asked.
    rv::LoadedWorld::Scope loaded(world);
    rv::GameDataManager& manager = makeSaveManager(world, scratchFolder());
    manager.object().setActive(true);
    ASSERT_EQ(rv::GameDataManager::Instance(), &manager);
    EXPECT_EQ(rv::GameDataManager::Instance()->Data<UserSerializedData>(), manager.Data<UserSerializedData>());
}

TEST(SaveManager, AHolderDestroyedLaterReadsAsNone) {
    eng::World world;
    const fs::path folder = scratchFolder();
    rv::GameDataManager& manager = makeSaveManager(world, folder);
    manager.object().setActive(true);
    ASSERT_NE(manager.Data<UserSerializedData>(), nullptr);
    // Only the holder goes, the manager lives on. Its gameData must then read as none instead of
    // pointing at a destroyed component.
    world.destroyImmediate(*manager.gameData);
    EXPECT_EQ(manager.Data<UserSerializedData>(), nullptr);
    EXPECT_FALSE(manager.Save());
}

}  // namespace

// A folder that cannot be written at start-up: both reads of the save say so
// once, and without claiming that an earlier save is kept.
TEST(SaveFileStartUp, AFolderThatCannotBeWrittenIsToldOnceAndPromisesNoOldSave) {
    // The data folder's own path is a regular file, so the save can be neither found nor created
    // below it.
    const fs::path blocked = scratchFolder() / "not-a-folder";
    std::ofstream(blocked) << "a file where the data folder should be";
    eng::World world;
    // The capture starts before activation, otherwise the messages of the first load would be
    // missed.
    eng::LogCapture log;
    rv::GameDataManager& manager = makeSaveManager(world, blocked);
    manager.object().setActive(true);  // the first read
    manager.Load();                    // the second, as the entry component does
    std::size_t told = 0;
    // Each comparison adds 0 or 1, so this counts the matching messages over both loads.
    for (const eng::LogRecord& r : log.records()) told += r.message.find("could not save progress") != std::string::npos;
    EXPECT_EQ(told, 1u);
    // No save ever existed here, so the wording used when an earlier save survives would be false.
    EXPECT_FALSE(log.contains("previous save is kept"));
    EXPECT_EQ(log.count(eng::LogLevel::Info), 1u) << "the missing file is told once as well";
}
