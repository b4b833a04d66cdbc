/*
 * Reads whole files, replaces files through a synced temporary and a rename, and sets unreadable
 * files aside under time-stamped names. The read and write paths ask an optional fault injector
 * before their system calls, so an injected error takes the same exit as a real one. Failures
 * travel back as errno values or messages in the result, and descriptors close themselves on every
 * early return.
 */
#include "engine/io/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

#include "engine/core/log.h"

namespace eng {
namespace fs = std::filesystem;
namespace {

// Closes the descriptor when it goes out of scope.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() { reset(); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Closes now and reports whether the close succeeded.
    bool reset() {
        if (fd_ < 0) return true;
        const bool ok = ::close(fd_) == 0;
        // Cleared even when close fails, so the destructor cannot close the same number again
        // after the system has given it to another file.
        fd_ = -1;
        return ok;
    }

private:
    int fd_;
};

// Writes until nothing is left, since one call may accept only part: if 4096 of 10000 bytes are
// taken, the view moves on and 5904 remain. An interrupted call is repeated; on any other failure
// errno is left for the caller to report.
bool writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t written = ::write(fd, data.data(), data.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Makes the rename itself durable, as syncing a file does not cover its folder entry. It returns
// nothing because the rename has already happened by then.
void syncFolder(const fs::path& folder, const WriteFaultInjector& fault) {
    FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if ((fault && fault(WriteStep::SyncFolder) != 0) || !dir.valid() || ::fsync(dir.get()) != 0) {
        log::warning("io", "could not sync folder " + folder.string() + " after replacing a file; the new file is in place");
    }
}

std::string utcStamp(std::chrono::system_clock::time_point now) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm utc{};
    ::gmtime_r(&seconds, &utc);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &utc);
    return buffer;
}

// Expects the prefix to include everything before the time stamp, so copies of other files in the
// folder are not counted.
void pruneAsideCopies(const fs::path& folder, const std::string& prefix, int keep) {
    std::vector<fs::path> copies;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        if (entry.path().filename().string().rfind(prefix, 0) == 0) copies.push_back(entry.path());
    }
    if (static_cast<int>(copies.size()) <= keep) return;
    // The names sort by time: the stamp is fixed-width and the counter zero-padded.
    std::sort(copies.begin(), copies.end());
    // Removes from the oldest end: with 7 copies and a keep of 5, indexes 0 and 1 go. Adding to
    // the index instead of subtracting from the size avoids unsigned wrap-around.
    for (std::size_t i = 0; i + static_cast<std::size_t>(keep) < copies.size(); ++i) fs::remove(copies[i], ec);
}

// What every temporary file of a write of `path` begins with.
std::string temporaryPrefix(const fs::path& path) { return "." + path.filename().string() + ".tmp"; }

}  // namespace

bool fileExists(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

ReadOutcome readWholeFile(const fs::path& path, const ReadFaultInjector& fault) {
    auto failed = [&](std::string_view what, int error) {
        // An outcome counts as ok when its error is 0, so a failure that arrives without a code
        // must be given one.
        if (error == 0) error = EIO;
        return ReadOutcome{{}, "cannot " + std::string(what) + " " + path.string() + ": " + std::strerror(error), error};
    };
    auto injected = [&](ReadStep step) { return fault ? fault(step) : 0; };

    if (const int error = injected(ReadStep::Open)) return failed("open", error);
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file.valid()) return failed("open", errno);
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) return failed("read", errno);
    // A folder can be opened read-only, so the type is checked on the open descriptor; anything
    // but a regular file is reported as EISDIR.
    if (!S_ISREG(info.st_mode)) return failed("read", EISDIR);
    ReadOutcome outcome;
    // The size is only a reservation. The loop reads until end of file, so a file that grows or
    // shrinks meanwhile is still read to its actual end.
    outcome.content.reserve(static_cast<std::size_t>(std::max<off_t>(info.st_size, 0)));
    char buffer[16 * 1024];
    for (;;) {
        if (const int error = injected(ReadStep::Read)) return failed("read", error);
        const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            return failed("read", errno);
        }
        if (got == 0) break;
        // Appends exactly the count read, which may be less than the buffer; zero bytes in the
        // file are kept.
        outcome.content.append(buffer, static_cast<std::size_t>(got));
    }
    return outcome;
}

std::optional<std::string> readFile(const fs::path& path, std::string* error) {
    ReadOutcome outcome = readWholeFile(path);
    if (!outcome.ok()) {
        if (error) *error = std::move(outcome.error);
        return std::nullopt;
    }
    return std::move(outcome.content);
}

std::string_view toString(WriteStep step) {
    switch (step) {
        case WriteStep::Open: return "open";
        case WriteStep::Write: return "write";
        case WriteStep::Flush: return "flush";
        case WriteStep::Close: return "close";
        case WriteStep::Rename: return "rename";
        case WriteStep::SyncFolder: return "folder sync";
    }
    return "?";
}

WriteOutcome writeFileAtomically(const fs::path& path, std::string_view data, const WriteFaultInjector& fault) {
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    // The temporary file must share the target's folder, because rename cannot replace a file
    // across file systems.
    std::string temporaryName = (folder / temporaryPrefix(path)).string() + "-XXXXXX";  // mkostemp fills in the Xs
    // Before a successful open the name is still a template, so there is nothing to unlink. The
    // error comes in by value, so an unlink that changes errno does not alter the message.
    auto fail = [&](WriteStep step, int error) {
        if (step != WriteStep::Open) ::unlink(temporaryName.c_str());
        return WriteOutcome{false, std::string(toString(step)) + " failed for " + temporaryName + ": " + std::strerror(error == 0 ? EIO : error)};
    };
    auto injected = [&](WriteStep step) { return fault ? fault(step) : 0; };

    if (const int error = injected(WriteStep::Open)) return fail(WriteStep::Open, error);
    // Created exclusively under a fresh name, mode 0600.
    FileDescriptor file(::mkostemp(temporaryName.data(), O_CLOEXEC));
    if (!file.valid()) return fail(WriteStep::Open, errno);
    if (const int error = injected(WriteStep::Write)) return fail(WriteStep::Write, error);
    if (!writeAll(file.get(), data)) return fail(WriteStep::Write, errno);
    if (const int error = injected(WriteStep::Flush)) return fail(WriteStep::Flush, error);
    // The data must reach the disk before the rename; otherwise a power loss could leave the new
    // name pointing at incomplete content.
    if (::fsync(file.get()) != 0) return fail(WriteStep::Flush, errno);
    if (const int error = injected(WriteStep::Close)) return fail(WriteStep::Close, error);
    // Closed explicitly because the destructor would drop the result, and a late write error may
    // show only here.
    if (!file.reset()) return fail(WriteStep::Close, errno);
    if (const int error = injected(WriteStep::Rename)) return fail(WriteStep::Rename, error);
    if (::rename(temporaryName.c_str(), path.c_str()) != 0) return fail(WriteStep::Rename, errno);
    syncFolder(folder, fault);
    return WriteOutcome{true, {}};
}

int removeStaleTemporaries(const fs::path& path) {
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    const std::string prefix = temporaryPrefix(path);
    int removed = 0;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        // The prefix has to match at position 0, which covers whatever ending mkostemp chose.
        // Folders and other non-regular entries are left alone.
        if (name.rfind(prefix, 0) != 0 || !entry.is_regular_file(ec)) continue;
        if (fs::remove(entry.path(), ec)) ++removed;
    }
    return removed;
}

bool canCreateFilesIn(const fs::path& folder, std::string* error) {
    // A nameless file first: nothing is left behind even if we are killed.
    if (FileDescriptor unnamed(::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600)); unnamed.valid()) return true;
    // These three codes are taken to mean that nameless files are not supported here, and lead to
    // the named probe below. Any other, such as EACCES, is a real refusal. The failed descriptor's
    // destructor makes no system call, so errno is still that of open.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
        if (error) *error = "cannot create files in " + folder.string() + ": " + std::strerror(errno);
        return false;
    }
    std::string name = (folder / ".write-check-XXXXXX").string();
    FileDescriptor probe(::mkostemp(name.data(), O_CLOEXEC));
    if (!probe.valid()) {
        if (error) *error = "cannot create files in " + folder.string() + ": " + std::strerror(errno);
        return false;
    }
    ::unlink(name.c_str());
    return true;
}

std::optional<fs::path> moveAside(const fs::path& path, std::chrono::system_clock::time_point now, int keep) {
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    const std::string prefix = path.filename().string() + ".unreadable-";
    const std::string stamp = prefix + utcStamp(now);
    fs::path target = folder / stamp;
    std::error_code ec;
    // Rename would silently replace an existing copy, so a free name is sought first: the bare
    // stamp, then "-01" up to "-99".
    for (int counter = 1; fs::exists(target, ec) && counter < 100; ++counter) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, "-%02d", counter);
        target = folder / (stamp + suffix);
    }
    // Reached with a taken name only when all hundred are in use; the file then stays where it is.
    if (fs::exists(target, ec)) return std::nullopt;
    fs::rename(path, target, ec);
    if (ec) return std::nullopt;
    syncFolder(folder, {});
    // At least one copy is kept, so a keep of 0 or less does not delete every copy, including the
    // one just made.
    pruneAsideCopies(folder, prefix, std::max(keep, 1));
    return target;
}

}  // namespace eng

