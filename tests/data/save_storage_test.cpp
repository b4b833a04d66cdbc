// The save file where the device gets in the way: a read the system refuses,
// a second copy of the game on the same data folder, saves cut off by a
// kill, a data folder that cannot be made.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/io/file.h"
#include "game/data/game_data_manager.h"
#include "game/data/user_data.h"
#include "game/data/user_serialized_data.h"

namespace fs = std::filesystem;

namespace {

using rv::SaveAvailability;
using rv::UserSerializedData;

// Emptied on every call. The read error test calls it once per error code, so each round starts
// without the files of the one before.
fs::path scratchFolder() {
    const fs::path folder = fs::path(RV_BINARY_DIR) / "test-scratch" / "save-storage" /
                            ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

// Created inactive: the test sets it up before it wakes and loads.
rv::GameDataManager& makeManager(eng::World& world, const fs::path& folder) {
    eng::SceneObject& object = world.createObject("GameDataManager");
    object.setActive(false);
    auto& manager = object.addComponent<rv::GameDataManager>();
    manager.gameData = object.addComponent<rv::UserData>();
    manager.dataFolder = folder.string();
    return manager;
}

// Changes only the content in memory; a Save has to follow before the file shows it.
void repair(rv::GameDataManager& manager, int id) {
    auto& content = *manager.Data<UserSerializedData>();
    if (content.GetUserCount() == 0) content.AddUser();
    content.GetUser(0)->CulturalRelicUnlocked(id);
}

// Sorted for a stable comparison. The list covers the whole folder, so set-aside copies and
// temporary files would be noticed too.
std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A good save on disk, written by an earlier run.
std::string writeGoodSave(const fs::path& folder) {
    // The world is local, so the earlier manager is gone when this returns and the test's own
    // manager does not have to share the folder with it.
    eng::World world;
    rv::GameDataManager& earlier = makeManager(world, folder);
    earlier.object().setActive(true);
    repair(earlier, 4);
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and does not
    // compile in a function that returns a string.
    EXPECT_TRUE(earlier.Save());
    return eng::readFile(earlier.DataFileFullPath()).value_or("");
}

TEST(SaveStorage, AReadErrorAtStartUpKeepsTheFileAndStopsSavingForTheSession) {
    // An I/O error, a denied permission and too many open files: none of them says that the save
    // itself is damaged.
    for (const int error : {EIO, EACCES, EMFILE}) {
        const fs::path folder = scratchFolder();
        const std::string good = writeGoodSave(folder);
        eng::World world;
        rv::GameDataManager& manager = makeManager(world, folder);
        // Must be set before activation, since waking up does the first load. Only the Read step
        // fails; other steps see 0 and go on.
        manager.xs.readFault = [error](eng::ReadStep step) { return step == eng::ReadStep::Read ? error : 0; };
        eng::LogCapture log;
        manager.object().setActive(true);

        EXPECT_EQ(manager.Availability(), SaveAvailability::ReadFailed) << error;
        EXPECT_TRUE(log.contains(eng::LogLevel::Error, std::strerror(error))) << "the log names the cause";
        EXPECT_EQ(namesIn(folder), std::vector<std::string>{"relic_vale_save.dat"}) << "nothing moved aside";
        // Gives the session progress that differs from the file, so a save that went through would
        // change the bytes compared below.
        repair(manager, 7);
        EXPECT_FALSE(manager.Save());
        EXPECT_EQ(eng::readFile(manager.DataFileFullPath()), good) << "the good save is never overwritten";

        // The fault gone, the next load of the session reads the progress,
        // but the session still does not write.
        manager.xs.readFault = {};
        manager.Load();
        EXPECT_TRUE(manager.Data<UserSerializedData>()->GetUser(0)->IsCulturalRelicUnlocked(4));
        // A later good load does not lift the stop: the failed read at start-up decides for the
        // whole session.
        EXPECT_FALSE(manager.CanSave());
    }
}

TEST(SaveStorage, ASecondCopyOnTheSameFolderReadsButNeverWrites) {
    const fs::path folder = scratchFolder();
    writeGoodSave(folder);
    eng::World world;
    rv::GameDataManager& first = makeManager(world, folder);
    // The first manager has to wake before the fork, so that it already holds the folder when the
    // second one starts.
    first.object().setActive(true);
    ASSERT_TRUE(first.CanSave());
    repair(first, 5);
    ASSERT_TRUE(first.Save());
    const std::string saved = eng::readFile(first.DataFileFullPath()).value_or("");

    // The second copy is another process, as it is on a device.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        eng::World otherWorld;
        eng::LogCapture log;
        rv::GameDataManager& second = makeManager(otherWorld, folder);
        second.object().setActive(true);
        // Relic 5 was saved by the first copy just before the fork, so seeing it proves that the
        // second copy read the current file.
        const bool readIt = second.Data<UserSerializedData>()->GetUserCount() == 1 &&
                            second.Data<UserSerializedData>()->GetUser(0)->IsCulturalRelicUnlocked(5);
        repair(second, 9);
        bool wrote = false;
        // Save() stands on the left of the || so that it runs in all 20 rounds, even after one has
        // returned true.
        for (int i = 0; i < 20; ++i) wrote = second.Save() || wrote;
        // Twenty refused saves may produce a single warning. The child reports through its exit
        // status, as a failed expectation recorded in its memory would not reach the parent, and
        // _exit keeps it from running the parent's clean-up code.
        const bool toldOnce = log.count(eng::LogLevel::Warning) == 1 && log.contains("another copy");
        ::_exit(second.Availability() == SaveAvailability::InUseByAnotherCopy && readIt && !wrote && toldOnce ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The exit status only means something after a normal exit, so a child that crashed counts as
    // a failure as well.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the second copy must read the progress, refuse to save and say so once";
    EXPECT_EQ(eng::readFile(first.DataFileFullPath()), saved);
    // The second copy must also leave no temporary file and set nothing aside.
    EXPECT_EQ(namesIn(folder), std::vector<std::string>{"relic_vale_save.dat"});

    repair(first, 6);
    EXPECT_TRUE(first.Save()) << "the copy that holds the folder goes on saving";
}

TEST(SaveStorage, TemporariesLeftByAKilledSaveAreRemovedAtStartUp) {
    const fs::path folder = scratchFolder();
    const std::string good = writeGoodSave(folder);
    // Covers both forms of name, the plain ".tmp" and the one with a suffix after it; the log has
    // to count the two together.
    for (const char* stale : {".relic_vale_save.dat.tmp", ".relic_vale_save.dat.tmp-k1LLed"})
        std::ofstream(folder / stale) << "half a save";
    eng::World world;
    rv::GameDataManager& manager = makeManager(world, folder);
    eng::LogCapture log;
    manager.object().setActive(true);
    EXPECT_EQ(namesIn(folder), std::vector<std::string>{"relic_vale_save.dat"});
    EXPECT_TRUE(log.contains(eng::LogLevel::Info, "removed 2"));
    EXPECT_TRUE(manager.Data<UserSerializedData>()->GetUser(0)->IsCulturalRelicUnlocked(4));
    // The clean-up matches temporaries only: the real save next to them stays the same byte for
    // byte.
    EXPECT_EQ(eng::readFile(manager.DataFileFullPath()), good);
}

TEST(SaveStorage, AFolderThatCannotBeMadeIsTheCauseTheLogNames) {
    const fs::path folder = scratchFolder();
    std::ofstream(folder / "a-file") << "x";
    eng::World world;
    // "saves" would lie below a regular file, so creating the folder fails with ENOTDIR, whatever
    // the user's permissions.
    rv::GameDataManager& manager = makeManager(world, folder / "a-file" / "saves");
    eng::LogCapture log;
    manager.object().setActive(true);
    EXPECT_EQ(manager.Availability(), SaveAvailability::FolderUnwritable);
    // One error for the whole start-up, so the checks below all look at the same message.
    ASSERT_EQ(log.count(eng::LogLevel::Error), 1u);
    EXPECT_TRUE(log.contains(eng::LogLevel::Error, "cannot create the data folder"));
    EXPECT_TRUE(log.contains(eng::LogLevel::Error, std::strerror(ENOTDIR))) << "the folder's own error";
    EXPECT_FALSE(log.contains("open failed")) << "not a later failure that only echoes it";
    EXPECT_FALSE(manager.Save());
    // The file in the way is neither replaced nor emptied to make room for the folder.
    EXPECT_EQ(eng::readFile(folder / "a-file"), "x");
}

}  // namespace
