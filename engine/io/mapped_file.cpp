/*
 * Maps a regular, non-empty file privately for reading and hands it out as a shared object that
 * unmaps it when the last owner lets go. The descriptor is needed only while the mapping is made.
 */
#include "engine/io/mapped_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace eng {

std::shared_ptr<const MappedFile> MappedFile::open(const std::filesystem::path& path, std::string* error) {
    auto refuse = [&](const std::string& why) -> std::shared_ptr<const MappedFile> {
        if (error) *error = path.string() + ": " + why;
        return nullptr;
    };
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return refuse(std::string("cannot open the file: ") + std::strerror(errno));
    struct stat info {};
    // mmap refuses a length of zero, so an empty file has to stop here.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size <= 0) {
        ::close(fd);
        return refuse("not a file with anything in it");
    }
    const auto size = static_cast<std::size_t>(info.st_size);
    void* data = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);  // the mapping keeps the file
    if (data == MAP_FAILED) return refuse(std::string("cannot map the file: ") + std::strerror(errno));
    // The constructor is private, out of make_shared's reach.
    return std::shared_ptr<const MappedFile>(new MappedFile(static_cast<const std::byte*>(data), size));
}

MappedFile::~MappedFile() { ::munmap(const_cast<std::byte*>(data_), size_); }

void MappedFile::dropPages(std::size_t offset, std::size_t length) const {
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    if (offset >= size_ || page == 0) return;
    // Clamping length first keeps the sum from wrapping when a caller passes a huge one.
    const std::size_t end = std::min(size_, offset + std::min(length, size_ - offset));
    const auto base = reinterpret_cast<std::uintptr_t>(data_);  // page-aligned: mmap's own address
    // Rounded inwards, so neighbouring bytes keep their pages: with 4096-byte pages, offset 5000
    // and length 10000 give 8192 to 12288, one page.
    const std::size_t first = (offset + page - 1) / page * page, last = end / page * page;
    if (last > first)
        ::madvise(reinterpret_cast<void*>(base + first), last - first, MADV_DONTNEED);  // a hint: failing changes nothing
}

}  // namespace eng
