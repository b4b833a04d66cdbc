#include "engine/io/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace eng {

std::optional<FolderLock> FolderLock::tryAcquire(const std::filesystem::path& folder, Failure* failure) {
    auto refuse = [&](Refusal refusal, int error) -> std::optional<FolderLock> {
        if (failure) *failure = {refusal, "cannot lock " + folder.string() + ": " + std::strerror(error)};
        return std::nullopt;
    };
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return refuse(Refusal::Unavailable, errno);
    // flock belongs to the open folder description: a second open, in this
    // process or another, is refused while this one holds it.
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if (error == EINTR) continue;
        ::close(fd);
        const Refusal refusal = error == EWOULDBLOCK                                      ? Refusal::HeldElsewhere
                                : error == ENOLCK || error == EOPNOTSUPP || error == EINVAL ? Refusal::Unsupported
                                                                                            : Refusal::Unavailable;
        return refuse(refusal, error);
    }
    return FolderLock(fd);
}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) ::close(fd_);  // closing the last descriptor releases the lock
}

}  // namespace eng
