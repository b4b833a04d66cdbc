// The file layer under what a real device does to it: two writers of one
// file, reads the system refuses, saves cut off by a kill, a folder shared by
// two copies of the program.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/io/file.h"
#include "engine/io/folder_lock.h"
#include "tests/io/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

class FileSafety : public rv::test::ScratchFolderTest {
protected:
    FileSafety() : ScratchFolderTest("io-safety") {}
};

// Two processes replace the same file over and over while a reader watches:
// every write goes through and every snapshot is one writer's content whole.
TEST_F(FileSafety, TwoProcessesWritingOneFileNeverSpliceOrFail) {
    const fs::path path = folder_ / "save.dat";
    const std::string mine(150'000, 'a'), theirs(120'000, 'b');
    ASSERT_TRUE(eng::writeFileAtomically(path, mine));
    constexpr int kWrites = 150;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int failures = 0;
        for (int i = 0; i < kWrites; ++i) failures += eng::writeFileAtomically(path, theirs) ? 0 : 1;
        ::_exit(failures == 0 ? 0 : 1);
    }
    int failures = 0, torn = 0;
    for (int i = 0; i < kWrites; ++i) {
        failures += eng::writeFileAtomically(path, mine) ? 0 : 1;
        const auto seen = eng::readFile(path);
        if (!seen || (*seen != mine && *seen != theirs)) ++torn;
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other writer's saves failed";
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(torn, 0);
    EXPECT_EQ(names(), std::vector<std::string>{"save.dat"}) << "no temporary file is left";
}

TEST_F(FileSafety, AReadTheSystemRefusesIsAnErrorNeverAShorterText) {
    const fs::path path = folder_ / "save.dat";
    const std::string content(40'000, 'x');  // more than one read
    std::ofstream(path, std::ios::binary) << content;
    struct Case {
        eng::ReadStep step;
        int nthCall;  // fail the n-th call of that step
        int error;
    };
    for (const Case c : {Case{eng::ReadStep::Open, 1, EMFILE}, Case{eng::ReadStep::Open, 1, EACCES},
                         Case{eng::ReadStep::Read, 1, EIO}, Case{eng::ReadStep::Read, 2, EIO}}) {
        int calls = 0;
        const eng::ReadOutcome read = eng::readWholeFile(path, [&](eng::ReadStep step) {
            return step == c.step && ++calls == c.nthCall ? c.error : 0;
        });
        EXPECT_FALSE(read.ok()) << c.error;
        EXPECT_FALSE(read.missing());
        EXPECT_EQ(read.systemError, c.error);
        EXPECT_TRUE(read.content.empty()) << "no partial text is handed on";
        EXPECT_NE(read.error.find("save.dat"), std::string::npos) << read.error;
    }
    EXPECT_EQ(eng::readWholeFile(path).content, content);
    EXPECT_TRUE(eng::readWholeFile(folder_ / "none").missing());
    EXPECT_FALSE(eng::readWholeFile(folder_).ok()) << "a folder is not read as an empty file";
    EXPECT_FALSE(eng::readWholeFile(folder_).missing());
}

TEST_F(FileSafety, StaleTemporariesOfOneFileAreRemovedAndNothingElse) {
    for (const char* name : {"save.dat", ".save.dat.tmp", ".save.dat.tmp-Ab12Cd", "other.dat", ".other.dat.tmp-Ab12Cd"})
        std::ofstream(folder_ / name) << "x";
    EXPECT_EQ(eng::removeStaleTemporaries(folder_ / "save.dat"), 2);
    EXPECT_EQ(names(), (std::vector<std::string>{".other.dat.tmp-Ab12Cd", "other.dat", "save.dat"}));
    EXPECT_EQ(eng::removeStaleTemporaries(folder_ / "save.dat"), 0);
}

TEST_F(FileSafety, AFolderLockIsHeldAgainstOtherOpenersUntilReleased) {
    auto first = eng::FolderLock::tryAcquire(folder_);
    ASSERT_TRUE(first);
    eng::FolderLock::Failure failure;
    EXPECT_FALSE(eng::FolderLock::tryAcquire(folder_, &failure));
    EXPECT_EQ(failure.refusal, eng::FolderLock::Refusal::HeldElsewhere);

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Another process cannot take it either (the inherited descriptor
        // is dropped first, as a separately started copy has none).
        first.reset();
        ::_exit(eng::FolderLock::tryAcquire(folder_) ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    first.reset();
    EXPECT_TRUE(eng::FolderLock::tryAcquire(folder_)) << "released with its holder";
    EXPECT_FALSE(eng::FolderLock::tryAcquire(folder_ / "missing", &failure));
    EXPECT_EQ(failure.refusal, eng::FolderLock::Refusal::Unavailable);
    EXPECT_EQ(names(), std::vector<std::string>{}) << "the lock leaves nothing in the folder";
}

TEST_F(FileSafety, AFolderThatTakesNoFilesSaysWhy) {
    std::string error;
    EXPECT_TRUE(eng::canCreateFilesIn(folder_, &error));
    EXPECT_EQ(names(), std::vector<std::string>{});
    EXPECT_FALSE(eng::canCreateFilesIn(folder_ / "missing", &error));
    EXPECT_NE(error.find("missing"), std::string::npos) << error;
}

}  // namespace
