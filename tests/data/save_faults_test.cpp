// Progress is never lost: saves that the system refuses at any step, and
// saves cut off by a kill at a random moment.
//
// The kill run is sized for CI; RV_KILL_RUNS raises it (docs/testing.md).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/io/file.h"
#include "game/data/game_data_manager.h"
#include "game/data/user_data.h"
#include "game/data/user_serialized_data.h"

namespace fs = std::filesystem;

namespace {

using rv::UserSerializedData;

fs::path scratchFolder() {
    const fs::path folder = fs::path(RV_BINARY_DIR) / "test-scratch" / "save-faults" /
                            ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

rv::GameDataManager& startManager(eng::World& world, const fs::path& folder) {
    eng::SceneObject& object = world.createObject("GameDataManager");
    object.setActive(false);
    auto& manager = object.addComponent<rv::GameDataManager>();
    manager.gameData = object.addComponent<rv::UserData>();
    manager.dataFolder = folder.string();
    object.setActive(true);  // wakes: loads (and cleans up after killed saves)
    return manager;
}

// Progress as one number: how many relics are repaired (ids 1 ... n).
int repaired(rv::GameDataManager& manager) {
    const UserSerializedData& content = *manager.Data<UserSerializedData>();
    return content.GetUserCount() == 0 ? 0 : static_cast<int>(content.GetUser(0)->List().size());
}
void repairNext(rv::GameDataManager& manager) {
    UserSerializedData& content = *manager.Data<UserSerializedData>();
    if (content.GetUserCount() == 0) content.AddUser();
    content.GetUser(0)->CulturalRelicUnlocked(repaired(manager) + 1);
}

std::vector<std::string> temporariesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().find(".tmp") != std::string::npos) names.push_back(entry.path().filename().string());
    return names;
}

TEST(SaveFaults, EveryStepFailingWithAnIoErrorOrAFullDiskKeepsThePreviousSave) {
    const fs::path folder = scratchFolder();
    eng::World world;
    rv::GameDataManager& manager = startManager(world, folder);
    repairNext(manager);
    ASSERT_TRUE(manager.Save());

    const eng::WriteStep steps[] = {eng::WriteStep::Open,  eng::WriteStep::Write,  eng::WriteStep::Flush,
                                    eng::WriteStep::Close, eng::WriteStep::Rename, eng::WriteStep::SyncFolder};
    for (const eng::WriteStep failing : steps) {
        for (const int error : {EIO, ENOSPC}) {
            const std::string what = std::string(eng::toString(failing)) + " / " + std::strerror(error);
            const std::string previous = eng::readFile(manager.DataFileFullPath()).value_or("");
            repairNext(manager);
            const int inMemory = repaired(manager);
            manager.xs.writeFault = [&](eng::WriteStep step) { return step == failing ? error : 0; };
            eng::LogCapture log;
            const bool saved = manager.Save();
            manager.xs.writeFault = {};

            if (failing == eng::WriteStep::SyncFolder) {
                // After the rename the new save is in place; the folder sync
                // only makes it durable sooner. Said once, as a warning.
                EXPECT_TRUE(saved) << what;
                EXPECT_EQ(log.count(eng::LogLevel::Warning), 1u) << what;
                EXPECT_EQ(log.count(eng::LogLevel::Error), 0u) << what;
            } else {
                EXPECT_FALSE(saved) << what;
                EXPECT_EQ(eng::readFile(manager.DataFileFullPath()), previous) << what << ": the previous save is intact";
                ASSERT_EQ(log.count(eng::LogLevel::Error), 1u) << what << ": logged once";
                EXPECT_TRUE(log.contains(eng::LogLevel::Error, std::string(eng::toString(failing)) + " failed")) << what;
                EXPECT_TRUE(log.contains(eng::LogLevel::Error, std::strerror(error))) << what;
            }
            EXPECT_EQ(repaired(manager), inMemory) << what << ": the progress in memory is kept";
            EXPECT_EQ(temporariesIn(folder), std::vector<std::string>{}) << what;

            // The next save carries everything that is in memory.
            ASSERT_TRUE(manager.Save()) << what;
            eng::World reader;
            rv::GameDataManager& check = startManager(reader, folder);
            EXPECT_EQ(repaired(check), inMemory) << what;
        }
    }
}

// A child process saves growing progress in a loop and is killed at a random
// moment; after every kill the file reads back whole, with the progress of
// the child's last completed save or the one it was writing, and the next
// start leaves no temporary file behind.
TEST(SaveKill, AKillAtAnyMomentLeavesAWholeSaveAndNoLeftovers) {
    const fs::path folder = scratchFolder();
    const char* runsSetting = std::getenv("RV_KILL_RUNS");
    const int runs = runsSetting ? std::max(1, std::atoi(runsSetting)) : 200;
    std::mt19937 random(424242);
    int lastSeen = 0, killedWithLeftovers = 0;
    for (int run = 0; run < runs; ++run) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            eng::log::setMinimumLevel(eng::LogLevel::Error);
            eng::World world;
            rv::GameDataManager& manager = startManager(world, folder);
            // One save made before the parent starts its clock: every run
            // moves the progress on, and the kill lands in later saves.
            repairNext(manager);
            if (!manager.Save()) ::_exit(3);
            if (::write(ready[1], "r", 1) != 1) ::_exit(2);
            for (;;) {
                repairNext(manager);
                if (!manager.Save()) ::_exit(3);
            }
        }
        ::close(ready[1]);
        char signal = 0;
        const bool started = ::read(ready[0], &signal, 1) == 1;
        ::close(ready[0]);
        ::usleep(std::uniform_int_distribution<unsigned>(0, 4000)(random));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(started) << "run " << run << ": the child did not start";
        ASSERT_TRUE(WIFSIGNALED(status)) << "run " << run << ": the saving loop stopped by itself (" << status << ")";
        killedWithLeftovers += temporariesIn(folder).empty() ? 0 : 1;

        // The next start: the file reads whole, nothing is lost, and what the
        // killed save left behind is gone.
        eng::World world;
        eng::LogCapture log;
        rv::GameDataManager& next = startManager(world, folder);
        ASSERT_TRUE(next.CanSave()) << "run " << run;
        EXPECT_EQ(log.count(eng::LogLevel::Warning) + log.count(eng::LogLevel::Error), 0u)
            << "run " << run << ": the save was not whole";
        const int now = repaired(next);
        ASSERT_GT(now, lastSeen) << "run " << run << ": the saves of this run are lost";
        lastSeen = now;
        ASSERT_EQ(temporariesIn(folder), std::vector<std::string>{}) << "run " << run;
    }
    EXPECT_GT(killedWithLeftovers, 0) << "some kills must land inside a save, or the clean-up is not exercised";
    RecordProperty("killsThatLeftATemporaryFile", killedWithLeftovers);
}

}  // namespace
