/*
 * Answers questions about a desktop machine from environment variables, a spawned browser opener
 * and a TCP probe. The functions that take a map hold the rules, and their overloads fill that map
 * from the real environment, so the rules can be run on made-up values. The probe works on a
 * detached thread and shares two atomic flags with its owner.
 */
#include "engine/app/desktop_device.h"

#include <netdb.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>
#include <cstdlib>
#include <fcntl.h>

#include "engine/app/device_services.h"
#include "engine/core/log.h"

extern char** environ;

namespace eng {

namespace {

// Unset variables are left out of the map, and lookup() turns them into empty strings, so callers
// treat unset and empty alike.
std::map<std::string, std::string> processEnvironment(std::initializer_list<const char*> names) {
    std::map<std::string, std::string> env;
    for (const char* name : names)
        if (const char* v = std::getenv(name)) env[name] = v;
    return env;
}

std::string lookup(const std::map<std::string, std::string>& env, const std::string& key) {
    auto it = env.find(key);
    return it == env.end() ? std::string() : it->second;
}

bool connectsWithin(const addrinfo* address, int timeoutMs) {
    // Non-blocking, so that connect() returns at once and the wait is bounded by poll() instead of
    // the system's own connect timeout.
    int fd = ::socket(address->ai_family, address->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, address->ai_protocol);
    if (fd < 0) return false;
    bool ok = false;
    if (::connect(fd, address->ai_addr, address->ai_addrlen) == 0) {
        ok = true;
    } else if (errno == EINPROGRESS) {
        pollfd p{fd, POLLOUT, 0};
        // A timeout gives 0 and an interrupted wait gives -1; both count as not connected.
        if (::poll(&p, 1, timeoutMs) == 1) {
            int err = 0;
            socklen_t len = sizeof err;
            // A refused connection also wakes poll(), so only SO_ERROR tells whether the connect
            // succeeded.
            ok = ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) == 0 && err == 0;
        }
    }
    ::close(fd);
    return ok;
}

}  // namespace

std::string systemLocaleTag(const std::map<std::string, std::string>& environment) {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        std::string value = lookup(environment, name);
        if (value.empty()) continue;
        // "zh_CN.UTF-8@stroke" -> "zh_CN"; the C locale names no language.
        value = value.substr(0, value.find_first_of(".@"));
        // This ends the search: with LC_ALL=C and LANG=fr_FR the answer is empty, since LC_ALL
        // outranks LANG.
        if (value == "C" || value == "POSIX") return "";
        return value;
    }
    return "";
}

std::string systemLocaleTag() { return systemLocaleTag(processEnvironment({"LC_ALL", "LC_MESSAGES", "LANG"})); }

std::filesystem::path persistentDataFolder(const std::string& productFolder,
                                           const std::map<std::string, std::string>& environment) {
    std::filesystem::path base = lookup(environment, "XDG_DATA_HOME");
    // With HOME=/home/u this gives /home/u/.local/share; without HOME the folder is relative to
    // the working directory.
    if (base.empty() || !base.is_absolute()) {
        std::string home = lookup(environment, "HOME");
        base = std::filesystem::path(home.empty() ? "." : home) / ".local" / "share";
    }
    return base / productFolder;
}

std::filesystem::path persistentDataFolder(const std::string& productFolder) {
    return persistentDataFolder(productFolder, processEnvironment({"XDG_DATA_HOME", "HOME"}));
}

bool isOpenableLink(const std::string& url) { return isWebLink(url); }

bool openLinkInBrowser(const std::string& url) {
    if (!isOpenableLink(url)) {
        log::warning("device", "refused to open a link that is not a web address");
        return false;
    }
    // posix_spawnp passes the link as one argument: no shell ever sees it.
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    // The error comes back as the return value, not through errno. Success means the opener
    // started, not that a page was shown.
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
        log::warning("device", "no browser could be started for " + url);
        return false;
    }
    // xdg-open hands over to the browser and exits at once; reap it so no zombie stays.
    std::thread([pid] { int status = 0; ::waitpid(pid, &status, 0); }).detach();
    log::info("device", "opened " + url);
    return true;
}

ReachabilityProbe::ReachabilityProbe(std::string host, std::string port) : state_(std::make_shared<State>()) {
    // The thread holds its own reference to the state and never touches the probe object, which
    // may be destroyed while a lookup is still running.
    std::thread([state = state_, host = std::move(host), port = std::move(port)] {
        addrinfo hints{};
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* found = nullptr;
        if (::getaddrinfo(host.c_str(), port.c_str(), &hints, &found) == 0) {
            // Addresses are tried in turn until one connects, each for up to two seconds, so three
            // silent ones take about six.
            for (addrinfo* a = found; a && !state->reachable; a = a->ai_next)
                if (connectsWithin(a, 2000)) state->reachable = true;
            ::freeaddrinfo(found);
        }
        // Stored last with release order: a reader that sees finished through its acquire load
        // also sees the final value of reachable.
        state->finished.store(true, std::memory_order_release);
    }).detach();
}

}  // namespace eng
