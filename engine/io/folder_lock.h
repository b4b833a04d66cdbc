#pragma once
// An advisory lock on a folder, held for as long as the object lives, so that
// two copies of the program never write the same files at once. The lock is
// the system's own (it goes away with the process, even after a kill), taken
// on the folder itself: nothing is left behind in the folder.
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

namespace eng {

class FolderLock {
public:
    // HeldElsewhere: another holder has it. Unsupported: the folder's file
    // system keeps no such locks. Unavailable: the folder cannot be opened.
    enum class Refusal { HeldElsewhere, Unsupported, Unavailable };
    struct Failure {
        Refusal refusal = Refusal::Unavailable;
        std::string error;
    };

    // Takes the lock without waiting; on failure says why.
    static std::optional<FolderLock> tryAcquire(const std::filesystem::path& folder, Failure* failure = nullptr);

    FolderLock(FolderLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

private:
    explicit FolderLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

}  // namespace eng
