#pragma once
// What the game asks of the device: its language, where to keep files, whether
// the internet can be reached, opening a link, quitting. The desktop build
// answers from the environment; tests substitute their own answers.
#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace eng {

// The locale's language and region as the system names it, e.g. "zh_CN",
// "en_US", "fr"; "" when none is set. Read from LC_ALL, LC_MESSAGES, LANG.
std::string systemLocaleTag(const std::map<std::string, std::string>& environment);
std::string systemLocaleTag();

// The folder for the product's persistent files: $XDG_DATA_HOME/<product>, or
// ~/.local/share/<product> when XDG_DATA_HOME is unset or not absolute.
std::filesystem::path persistentDataFolder(const std::string& productFolder,
                                           const std::map<std::string, std::string>& environment);
std::filesystem::path persistentDataFolder(const std::string& productFolder);

// Only web links may leave the app; anything else (files, custom schemes,
// control characters) is refused so that downloaded text cannot start programs.
bool isOpenableLink(const std::string& url);

// Hands a web link to the system browser without going through a shell.
// Returns false (and logs) when the link is refused or no browser could start.
bool openLinkInBrowser(const std::string& url);

// Answers "is the internet reachable" without ever stalling a frame: the check
// (a TCP connection to a known host) runs on its own thread and the answer is
// "not reachable" until it has succeeded once. The probe never waits for its
// thread: a slow name lookup must not hold up quitting.
class ReachabilityProbe {
public:
    ReachabilityProbe(std::string host, std::string port);
    ReachabilityProbe(const ReachabilityProbe&) = delete;
    ReachabilityProbe& operator=(const ReachabilityProbe&) = delete;

    bool reachable() const { return state_->reachable.load(std::memory_order_relaxed); }
    bool finished() const { return state_->finished.load(std::memory_order_acquire); }

private:
    struct State {
        std::atomic<bool> reachable{false};
        std::atomic<bool> finished{false};
    };
    std::shared_ptr<State> state_;  // shared with the checking thread
};

}  // namespace eng
