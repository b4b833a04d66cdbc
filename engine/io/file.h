#pragma once
// File helpers for data that must survive crashes: whole-file reads, writes
// that replace a file atomically, and keeping an unreadable file aside
// instead of overwriting it.
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

bool fileExists(const std::filesystem::path& path);

// The whole file as bytes; none (and the reason in *error) when it cannot be read.
std::optional<std::string> readFile(const std::filesystem::path& path, std::string* error = nullptr);

// The steps of an atomic write, in order.
enum class WriteStep { Open, Write, Flush, Rename, SyncFolder };
std::string_view toString(WriteStep step);

// For tests: returns true to make the given step fail as if the system had
// refused it (a full disk, a read-only folder, a kill between steps).
using WriteFaultInjector = std::function<bool(WriteStep)>;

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
WriteOutcome writeFileAtomically(const std::filesystem::path& path, std::string_view data,
                                 const WriteFaultInjector& fault = {});

// Renames `path` to "<name>.unreadable-YYYYMMDD-HHMMSS" (UTC, with a counter
// if that name is taken) next to it, then deletes the oldest such copies
// beyond `keep`. Returns the new path, or none when the rename failed (the
// file then stays where it is).
std::optional<std::filesystem::path> moveAside(const std::filesystem::path& path,
                                               std::chrono::system_clock::time_point now, int keep = 5);

}  // namespace eng
