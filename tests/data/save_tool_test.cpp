/*
 * Checks the text dump of save content in process, then drives the built command line tool from
 * outside. The fixture gives each test a scratch folder holding the same one-record save in
 * encrypted and plain form; the tests build paths into it, launch the tool and compare its exit
 * code, its output or the files it wrote with the shared fixtures. The exit codes expected here
 * are 0 for success, 1 for a file or key that cannot be used and 2 for wrong arguments.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/io/file.h"
#include "game/data/game_data_manager.h"
#include "game/data/save_dump.h"
#include "save_fixtures.h"

namespace fs = std::filesystem;

namespace {

// The two records cover both optional states: relic 3 gets a car time but no position, relic 4 a
// position but no car time, so its duration stays at the -1 that unlocking sets. The second user
// shows the output for an empty list. Bit patterns separate values that decimals may blur: -0 is
// 0x80000000, while plain zero would be 0x00000000.
TEST(SaveDump, PrintsOneValueALineWithBitPatterns) {
    rv::UserSerializedData content;
    rv::User& user = content.AddUser();
    user.CulturalRelicUnlocked(3);
    user.RoadmapCarPositionChanged(3, 12.5f);
    user.CulturalRelicUnlocked(4);
    user.CulturalRelicPositionChanged(4, {10, -0.0f, 0.1f});
    content.AddUser();
    EXPECT_EQ(rv::DumpSaveContent(content),
              "users 2\n"
              "user 0 records 2\n"
              "user 0 record 0 id 3\n"
              "user 0 record 0 position nil\n"
              "user 0 record 0 duration 12.5 (0x41480000)\n"
              "user 0 record 1 id 4\n"
              "user 0 record 1 position.x 10 (0x41200000)\n"
              "user 0 record 1 position.y -0 (0x80000000)\n"
              "user 0 record 1 position.z 0.1 (0x3dcccccd)\n"
              "user 0 record 1 duration -1 (0xbf800000)\n"
              "user 0 last 12.5 (0x41480000)\n"
              "user 1 records 0\n"
              "user 1 last -1 (0xbf800000)\n");
}

// Runs the built tool; the ordinary build makes it next to the tests.
class SaveTool : public ::testing::Test {
protected:
    void SetUp() override {
        // If this assertion fails, SetUp returns at once and the test body is not run, so a
        // missing tool gives one clear message.
        tool_ = fs::path(RV_BINARY_DIR) / "tools" / "relicvale-save";
        ASSERT_TRUE(fs::exists(tool_)) << "relicvale-save is not built";
        folder_ = fs::path(RV_BINARY_DIR) / "test-scratch" / "data" /
                  (std::string("SaveTool.") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clearing before the test, not after it, removes leftovers of an earlier run yet keeps
        // the files of a failed test for inspection.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        std::ofstream(folder_ / "save.dat", std::ios::binary) << fixtures::kOneRecordEncrypted;
        std::ofstream(folder_ / "plain.xml", std::ios::binary) << fixtures::kOneRecordXml;
    }

    struct Result {
        // Exit code of the tool, or -1 if it could not be started or did not exit normally, for
        // example when killed by a signal.
        int status;
        std::string out;
    };
    // Arguments are file names made by this test: plain words, quoted anyway.
    Result run(const std::vector<std::string>& args) const {
        // Single quotes keep spaces in the build path intact, but a path or argument must not
        // itself contain a single quote.
        std::string command = "'" + tool_.string() + "'";
        for (const auto& arg : args) command += " '" + arg + "'";
        // Folds the error stream into the pipe, so tests can search error messages in the same
        // string as normal output.
        command += " 2>&1";
        Result result{-1, {}};
        FILE* pipe = ::popen(command.c_str(), "r");
        if (!pipe) return result;
        char buffer[4096];
        while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) result.out.append(buffer, n);
        // pclose returns a wait status, not the exit code, hence the macros on the next step. It
        // must come after the read loop has reached the end of the output.
        const int status = ::pclose(pipe);
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return result;
    }
    std::string file(const std::string& name) const { return (folder_ / name).string(); }

    fs::path tool_;
    fs::path folder_;
};

// Dump of the record that both fixture forms hold: relic 3, no position, car time 12.5.
constexpr const char* kOneRecordDump =
    "users 1\nuser 0 records 1\nuser 0 record 0 id 3\nuser 0 record 0 position nil\n"
    "user 0 record 0 duration 12.5 (0x41480000)\nuser 0 last 12.5 (0x41480000)\n";

TEST_F(SaveTool, DumpsEncryptedAndPlainFiles) {
    EXPECT_EQ(run({"dump", file("save.dat")}).out, kOneRecordDump);
    const auto plain = run({"dump", file("plain.xml"), "--plain"});
    EXPECT_EQ(plain.status, 0);
    EXPECT_EQ(plain.out, kOneRecordDump);
}

TEST_F(SaveTool, ConvertsBetweenTheTwoFormsAndRewritesThroughTheSavePath) {
    // The plain form gains a byte order mark on the way out. Encrypting that file must then give
    // back the fixture byte for byte, so the same text and key have to produce the same bytes.
    ASSERT_EQ(run({"decrypt", file("save.dat"), file("out.xml")}).status, 0);
    EXPECT_EQ(eng::readFile(file("out.xml")), std::string(fixtures::kBom) + fixtures::kOneRecordXml);
    ASSERT_EQ(run({"encrypt", file("out.xml"), file("again.dat")}).status, 0);
    EXPECT_EQ(eng::readFile(file("again.dat")), fixtures::kOneRecordEncrypted);

    const std::string key = "abcdefghijklmnopqrstuvwxyz012345";
    ASSERT_EQ(run({"rewrite", file("save.dat"), file("rewritten.dat")}).status, 0);
    EXPECT_EQ(eng::readFile(file("rewritten.dat")), fixtures::kOneRecordEncrypted);
    // The input has no byte order mark but the output does, which shows that rewrite loads the
    // content and writes it anew instead of copying the file.
    ASSERT_EQ(run({"rewrite", file("plain.xml"), file("plain2.xml"), "--plain"}).status, 0);
    EXPECT_EQ(eng::readFile(file("plain2.xml")), std::string(fixtures::kBom) + fixtures::kOneRecordXml);
    ASSERT_EQ(run({"encrypt", file("plain.xml"), file("other.dat"), "--key", key}).status, 0);
    EXPECT_EQ(run({"dump", file("other.dat"), "--key", key}).out, kOneRecordDump);
    EXPECT_EQ(run({"check", file("other.dat")}).status, 1);  // the default key does not open it
}

TEST_F(SaveTool, ReportsUnreadableFilesAndBadUsageWithoutRevealingTheKey) {
    // A shortened copy of the encrypted fixture: the file exists but its content is incomplete,
    // unlike missing.dat below, which does not exist at all.
    std::ofstream(folder_ / "broken.dat", std::ios::binary) << fixtures::kOneRecordEncrypted.substr(0, 101);
    const auto broken = run({"check", file("broken.dat")});
    EXPECT_EQ(broken.status, 1);
    EXPECT_NE(broken.out.find("cannot read"), std::string::npos) << broken.out;
    EXPECT_EQ(run({"check", file("save.dat")}).status, 0);
    EXPECT_EQ(run({"dump", file("missing.dat")}).status, 1);

    const auto badKey = run({"dump", file("save.dat"), "--key", "tooshortkey"});
    EXPECT_EQ(badKey.status, 1);
    // The captured text includes the error stream, so this covers both places where the rejected
    // key could be echoed.
    EXPECT_EQ(badKey.out.find("tooshortkey"), std::string::npos);
    EXPECT_EQ(run({}).status, 2);
    EXPECT_EQ(run({"dump"}).status, 2);
    EXPECT_EQ(run({"frobnicate", file("save.dat")}).status, 2);
    // The input exists and the command is known, so the status of 2 comes from combining encrypt
    // with --plain. The next check makes sure the refusal happens before an output file is
    // created.
    EXPECT_EQ(run({"encrypt", file("plain.xml"), file("x"), "--plain"}).status, 2);
    EXPECT_FALSE(fs::exists(folder_ / "x"));
}

}  // namespace
