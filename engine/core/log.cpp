/*
 * Passes log records through one process-wide state: write drops those below the minimum level,
 * then hands the rest to the current sink under a mutex. LogCapture puts in a sink that stores
 * records, and gives back the previous sink and level when it ends, so nested captures must end in
 * reverse order of creation.
 */
#include "engine/core/log.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <utility>

namespace eng {

namespace {

void printToStderr(const LogRecord& record) {
    // A string_view promises no terminator, so the level's length is passed as the precision.
    std::fprintf(stderr, "[%.*s] %s: %s\n", static_cast<int>(toString(record.level).size()),
                 toString(record.level).data(), record.category.c_str(), record.message.c_str());
}

// Worker threads (pictures decoding side by side) may log too: one record at a time.
struct LogState {
    LogSink sink = printToStderr;
    // Atomic, because write tests it before taking the lock.
    std::atomic<LogLevel> minimum = LogLevel::Info;
    // Recursive, so a sink that logs does not deadlock on its own thread.
    std::recursive_mutex mutex;
};

LogState& state() {
    // Built on first use, so logging from another file's static initialiser works.
    static LogState instance;
    return instance;
}

}  // namespace

std::string_view toString(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

namespace log {

void write(LogLevel level, std::string_view category, std::string_view message) {
    auto& s = state();
    if (level < s.minimum) return;
    std::lock_guard lock(s.mutex);
    // With an empty sink the record is silently dropped.
    if (s.sink) s.sink(LogRecord{level, std::string(category), std::string(message)});
}

void setMinimumLevel(LogLevel level) { state().minimum = level; }
LogLevel minimumLevel() { return state().minimum; }

LogSink setSink(LogSink sink) {
    // Waits for a record another thread is writing, so the old sink is no longer running there on
    // return.
    std::lock_guard lock(state().mutex);
    return std::exchange(state().sink, std::move(sink));
}

}  // namespace log

LogCapture::LogCapture() : previousLevel_(log::minimumLevel()) {
    previous_ = log::setSink([this](const LogRecord& r) { records_.push_back(r); });
    log::setMinimumLevel(LogLevel::Debug);
}

LogCapture::~LogCapture() {
    log::setSink(std::move(previous_));
    log::setMinimumLevel(previousLevel_);
}

bool LogCapture::contains(std::string_view fragment) const {
    for (const auto& r : records_)
        if (r.message.find(fragment) != std::string::npos) return true;
    return false;
}

bool LogCapture::contains(LogLevel level, std::string_view fragment) const {
    for (const auto& r : records_)
        if (r.level == level && r.message.find(fragment) != std::string::npos) return true;
    return false;
}

std::size_t LogCapture::count(LogLevel level) const {
    std::size_t n = 0;
    for (const auto& r : records_) n += r.level == level ? 1 : 0;
    return n;
}

}  // namespace eng
