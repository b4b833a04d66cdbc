// A fixture with an empty folder of the test's own under the build tree.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace rv::test {

class ScratchFolderTest : public ::testing::Test {
protected:
    explicit ScratchFolderTest(std::string area) : area_(std::move(area)) {}

    void SetUp() override {
        folder_ = std::filesystem::path(RV_BINARY_DIR) / "test-scratch" / area_ /
                  ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    // The names in the folder, sorted.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& entry : std::filesystem::directory_iterator(folder_)) out.push_back(entry.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }

    std::filesystem::path folder_;

private:
    std::string area_;
};

}  // namespace rv::test
