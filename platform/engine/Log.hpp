#pragma once
// One place every module writes its log lines to. Tests can capture them.
#include <functional>
#include <sstream>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Log {
  public:
    using Sink = std::function<void(LogLevel, std::string_view)>;
    static void Write(LogLevel level, std::string_view message);
    static void Info(std::string_view m) { Write(LogLevel::Info, m); }
    static void Warning(std::string_view m) { Write(LogLevel::Warning, m); }
    static void Error(std::string_view m) { Write(LogLevel::Error, m); }
    // Replaces the sink (stderr by default); returns the previous one.
    static Sink SetSink(Sink sink);
    // Lines below this level are dropped (Info by default; headless runs may raise it).
    static void SetMinimumLevel(LogLevel level);
};

// Captures every line written while it lives, for tests.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    const std::string& Text() const { return text_; }
    bool Contains(std::string_view s) const { return text_.find(s) != std::string::npos; }
    int Count(std::string_view s) const;
    void Clear() { text_.clear(); }

  private:
    std::string text_;
    Log::Sink previous_;
};

}  // namespace engine
