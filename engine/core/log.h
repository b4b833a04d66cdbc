#pragma once
// The engine log: one process-wide sink with levels. Everything the engine and
// the game report goes through here, so tests can capture it and the window
// front-end can mirror it to the console.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Debug, Info, Warning, Error };

std::string_view toString(LogLevel level);

struct LogRecord {
    LogLevel level;
    std::string category;
    std::string message;
};

using LogSink = std::function<void(const LogRecord&)>;

namespace log {
void write(LogLevel level, std::string_view category, std::string_view message);
inline void debug(std::string_view category, std::string_view message) { write(LogLevel::Debug, category, message); }
inline void info(std::string_view category, std::string_view message) { write(LogLevel::Info, category, message); }
inline void warning(std::string_view category, std::string_view message) { write(LogLevel::Warning, category, message); }
inline void error(std::string_view category, std::string_view message) { write(LogLevel::Error, category, message); }

// Records below this level are dropped. The default is Info.
void setMinimumLevel(LogLevel level);
LogLevel minimumLevel();

// Replaces the sink (the default prints to stderr). Returns the previous one.
LogSink setSink(LogSink sink);
}  // namespace log

// Collects every record written while it lives, for tests; the previous sink
// is restored on destruction. Nothing is printed while a capture is active.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogRecord>& records() const { return records_; }
    bool contains(std::string_view fragment) const;
    bool contains(LogLevel level, std::string_view fragment) const;
    std::size_t count(LogLevel level) const;
    void clear() { records_.clear(); }

private:
    std::vector<LogRecord> records_;
    LogSink previous_;
    LogLevel previousLevel_;
};

}  // namespace eng
