#pragma once
// A file's bytes mapped read-only into memory. Its pages come from the
// system's file cache as they are first read and, being clean, may be given
// back and read again whenever the system needs the memory: a long recording
// played from a mapping costs the process only what has been played lately,
// not a copy of the whole. The file must not be shortened while mapped.
#include <cstddef>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

namespace eng {

class MappedFile {
public:
    // None (with the reason in *error) when the file cannot be opened or mapped, or is empty.
    static std::shared_ptr<const MappedFile> open(const std::filesystem::path& path, std::string* error = nullptr);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    std::span<const std::byte> bytes() const { return {data_, size_}; }
    // Lets the system have the pages wholly inside [offset, offset + length)
    // back now: the bytes stay readable and come from the file again when next read.
    void dropPages(std::size_t offset, std::size_t length) const;

private:
    MappedFile(const std::byte* data, std::size_t size) : data_(data), size_(size) {}
    const std::byte* data_;
    std::size_t size_;
};

}  // namespace eng
