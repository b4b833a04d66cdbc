/*
 * Exercises reading, atomic replacement and moving aside of files on a real folder. The fixture
 * gives every test an emptied folder, so comparing the full list of names also proves that no
 * temporary stays behind. Failures are provoked through a callback that is asked at a write step
 * and returns true to make that step fail.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/log.h"
#include "engine/io/file.h"
#include "tests/io/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

class FileTest : public rv::test::ScratchFolderTest {
protected:
    FileTest() : ScratchFolderTest("io") {}
    // Writes directly, not through the atomic writer under test, so the starting content does not
    // depend on it.
    void write(const fs::path& path, const std::string& content) { std::ofstream(path, std::ios::binary) << content; }
};

TEST_F(FileTest, ReadsBackWhatWasWrittenByteForByte) {
    const fs::path path = folder_ / "a.dat";
    // The explicit length 10 keeps the embedded null and also takes in the literal's closing null;
    // without it the string would end after "<x>".
    const std::string content = std::string("\xEF\xBB\xBF<x>\0\r\n", 10) + std::string(5000, 'q');
    ASSERT_TRUE(eng::writeFileAtomically(path, content));
    EXPECT_TRUE(eng::fileExists(path));
    EXPECT_EQ(eng::readFile(path), content);
    EXPECT_EQ(names(), std::vector<std::string>{"a.dat"});  // no temporary left over
}

TEST_F(FileTest, MissingFileIsNoneWithAReason) {
    std::string error;
    EXPECT_FALSE(eng::fileExists(folder_ / "none"));
    EXPECT_FALSE(eng::fileExists(folder_));  // a folder is no file
    EXPECT_FALSE(eng::readFile(folder_ / "none", &error));
    EXPECT_NE(error.find("none"), std::string::npos);
}

TEST_F(FileTest, AFailureAtAnyStepKeepsTheOldFileAndLeavesNoTemporary) {
    const fs::path path = folder_ / "save.dat";
    for (eng::WriteStep failing : {eng::WriteStep::Open, eng::WriteStep::Write, eng::WriteStep::Flush, eng::WriteStep::Rename}) {
        // Restores the old content before each simulated failure, so one pass cannot hide damage
        // done by the one before.
        write(path, "old progress");
        const auto outcome = eng::writeFileAtomically(path, "new progress", [&](eng::WriteStep step) { return step == failing; });
        EXPECT_FALSE(outcome) << eng::toString(failing);
        EXPECT_NE(outcome.error.find(eng::toString(failing)), std::string::npos) << outcome.error;
        EXPECT_EQ(eng::readFile(path), "old progress") << eng::toString(failing);
        EXPECT_EQ(names(), std::vector<std::string>{"save.dat"}) << eng::toString(failing);
    }
}

TEST_F(FileTest, AFailedFolderSyncStillLeavesTheNewFileInPlace) {
    eng::LogCapture log;
    const fs::path path = folder_ / "save.dat";
    write(path, "old");
    // The folder sync failing is no failure of the write: the new content is already in place, so
    // the result is success and the problem shows up as a warning in the log. The capture has to
    // exist before this call to see it.
    EXPECT_TRUE(eng::writeFileAtomically(path, "new", [](eng::WriteStep step) { return step == eng::WriteStep::SyncFolder; }));
    EXPECT_EQ(eng::readFile(path), "new");
    EXPECT_TRUE(log.contains(eng::LogLevel::Warning, "sync"));
}

TEST_F(FileTest, WritingIntoAMissingFolderFailsCleanly) {
    const auto outcome = eng::writeFileAtomically(folder_ / "missing" / "save.dat", "x");
    EXPECT_FALSE(outcome);
    EXPECT_NE(outcome.error.find("open"), std::string::npos);
}

TEST_F(FileTest, MoveAsideNamesTheCopyByTimeAndKeepsTheNewestFew) {
    const fs::path path = folder_ / "save.dat";
    // Built from sys_days, so the time is in UTC and the expected name does not depend on the
    // machine's time zone.
    const auto t0 = std::chrono::sys_days{std::chrono::year{2026} / 12 / 23} + std::chrono::hours{1} + std::chrono::minutes{2} + std::chrono::seconds{3};
    write(path, "broken 0");
    const auto first = eng::moveAside(path, t0, 3);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->filename(), "save.dat.unreadable-20261223-010203");
    EXPECT_FALSE(eng::fileExists(path));
    EXPECT_EQ(eng::readFile(*first), "broken 0");

    write(path, "broken 1");  // same second: a counter keeps both
    EXPECT_EQ(eng::moveAside(path, t0, 3)->filename(), "save.dat.unreadable-20261223-010203-01");
    // Passes 2, 3 and 4 add that many hours to 01:02:03, giving 03, 04 and 05 o'clock. With the
    // two earlier copies that makes five, and the limit of 3 drops both from 01:02:03.
    for (int i = 2; i < 5; ++i) {
        write(path, "broken " + std::to_string(i));
        ASSERT_TRUE(eng::moveAside(path, t0 + std::chrono::hours{i}, 3));
    }
    EXPECT_EQ(names(), (std::vector<std::string>{"save.dat.unreadable-20261223-030203", "save.dat.unreadable-20261223-040203",
                                                 "save.dat.unreadable-20261223-050203"}));
    // The content is checked as well as the name, since the newest copy must hold the last broken
    // file.
    EXPECT_EQ(eng::readFile(folder_ / "save.dat.unreadable-20261223-050203"), "broken 4");
}

TEST_F(FileTest, MoveAsideOfAMissingFileIsNone) {
    EXPECT_FALSE(eng::moveAside(folder_ / "none.dat", std::chrono::system_clock::time_point{}));
}

}  // namespace
