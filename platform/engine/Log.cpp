/*
 * Passes each line at or above the minimum level to a replaceable sink, or to stderr while none is
 * set. One mutex guards both sink and level. LogCapture installs its own sink and puts the
 * previous one back when destroyed, so nested captures must end in reverse order.
 */
#include "platform/engine/Log.hpp"

#include <cstdio>
#include <mutex>

namespace engine {
namespace {
std::mutex& LogMutex() {
    static std::mutex m;
    return m;
}
Log::Sink& CurrentSink() {
    static Log::Sink sink;
    return sink;
}
LogLevel& MinimumLevel() {
    static LogLevel level = LogLevel::Info;
    return level;
}
const char* LevelName(LogLevel l) {
    switch (l) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}
}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
    // Held through the sink call, so a sink must not call back into Log: std::mutex is not
    // recursive.
    std::lock_guard lock(LogMutex());
    if (level < MinimumLevel()) return;
    if (auto& sink = CurrentSink()) {
        sink(level, message);
        return;
    }
    std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()), message.data());
}

Log::Sink Log::SetSink(Sink sink) {
    std::lock_guard lock(LogMutex());
    auto previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

void Log::SetMinimumLevel(LogLevel level) {
    std::lock_guard lock(LogMutex());
    MinimumLevel() = level;
}

LogCapture::LogCapture() {
    // The sink keeps a pointer to this object, which is why a LogCapture cannot be copied.
    previous_ = Log::SetSink([this](LogLevel, std::string_view m) {
        text_.append(m);
        text_.push_back('\n');
    });
}

LogCapture::~LogCapture() {
    Log::SetSink(std::move(previous_));
}

int LogCapture::Count(std::string_view s) const {
    int n = 0;
    // Resumes after each whole match, so overlaps don't count: "aa" occurs twice in "aaaa".
    for (size_t pos = text_.find(s); pos != std::string::npos; pos = text_.find(s, pos + s.size())) ++n;
    return n;
}

}  // namespace engine
