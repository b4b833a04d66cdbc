#pragma once
// File helpers for data that must survive crashes: whole-file reads, writes
// that replace a file atomically, and keeping an unreadable file aside
// instead of overwriting it.
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

bool fileExists(const std::filesystem::path& path);

// The steps of a whole-file read, for fault injection.
enum class ReadStep { Open, Read };

// For tests: returns the system error (errno value) a step should fail with
// as if the system had refused it, or 0 to let it run.
using ReadFaultInjector = std::function<int(ReadStep)>;

struct ReadOutcome {
    std::string content;  // every byte of the file, when ok
    std::string error;    // what failed, when !ok
    int systemError = 0;  // errno of the failure; ENOENT or ENOTDIR: there is no file
    bool ok() const { return systemError == 0; }
    bool missing() const { return systemError == ENOENT || systemError == ENOTDIR; }
};

// Reads the whole file or fails: a failed or short read is an error, never
// a shorter text.
ReadOutcome readWholeFile(const std::filesystem::path& path, const ReadFaultInjector& fault = {});

// The whole file as bytes; none (and the reason in *error) when it cannot be read.
std::optional<std::string> readFile(const std::filesystem::path& path, std::string* error = nullptr);

// The steps of an atomic write, in order: create the temporary file, write
// it, flush it to the disk (fsync), close it (where a deferred write error
// shows), rename it over the file, sync the folder.
enum class WriteStep { Open, Write, Flush, Close, Rename, SyncFolder };
std::string_view toString(WriteStep step);

// For tests: returns the system error (an errno value such as EIO or ENOSPC)
// that the given step should fail with as if the system had refused it, or 0
// to let it run. (A lambda that answers true fails the step with EPERM.)
using WriteFaultInjector = std::function<int(WriteStep)>;

struct WriteOutcome {
    bool ok = false;
    std::string error;  // what failed, when !ok
    explicit operator bool() const { return ok; }
};

// Writes `data` to a temporary file in the same folder, flushes it to disk,
// renames it over `path` and syncs the folder. Until the rename, the old file
// is untouched; after it, the new content is complete. On failure the
// temporary file is removed. A failed folder sync after the rename is logged
// and does not fail the write: the new file is in place.
//
// Every write creates its own temporary file (exclusively, with a unique
// name: ".<name>.tmp-XXXXXX"), so two writers of one path never write into
// each other's temporary file: the file holds one of their contents whole.
WriteOutcome writeFileAtomically(const std::filesystem::path& path, std::string_view data,
                                 const WriteFaultInjector& fault = {});

// Removes the temporary files that writes of `path` left behind when they
// were cut off (a kill, a power loss). Only call it while no other write of
// `path` can be running (the data folder's lock is held). Returns how many
// were removed.
int removeStaleTemporaries(const std::filesystem::path& path);

// Whether a file can be created in `folder` now (creates one and removes it
// again); false with the reason in *error.
bool canCreateFilesIn(const std::filesystem::path& folder, std::string* error = nullptr);

// Renames `path` to "<name>.unreadable-YYYYMMDD-HHMMSS" (UTC, with a counter
// if that name is taken) next to it, then deletes the oldest such copies
// beyond `keep`. Returns the new path, or none when the rename failed (the
// file then stays where it is).
std::optional<std::filesystem::path> moveAside(const std::filesystem::path& path,
                                               std::chrono::system_clock::time_point now, int keep = 5);

}  // namespace eng
