// Logging: information, warning and error channels with {}-style formatted
// arguments ("{0}" positional forms too). Every message goes to the console
// (unless muted) and to every registered sink; tests read what was logged
// through a LogCapture. Huge messages are cut and endless repeats kept off
// the console, so that one bad line of content cannot flood it.
#pragma once

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
  LogLevel level;
  std::string message;
};

class Log {
 public:
  using Sink = std::function<void(const LogEntry&)>;

  // A longer message is cut to this many bytes, saying how long it was.
  static constexpr size_t kMaxMessageBytes = 4096;
  // The console shows one message text this often; later copies are left
  // out (sinks still get each one).
  static constexpr int kMaxRepeats = 20;

  static void Write(LogLevel level, std::string message);

  template <typename... Args>
  static void Info(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Info, fmt::format(format, std::forward<Args>(args)...));
  }
  template <typename... Args>
  static void Warning(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Warning, fmt::format(format, std::forward<Args>(args)...));
  }
  template <typename... Args>
  static void Error(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Error, fmt::format(format, std::forward<Args>(args)...));
  }

  // Returns a handle for RemoveSink.
  static int AddSink(Sink sink);
  static void RemoveSink(int handle);
  // The console echo; tests that expect errors may mute it.
  static void SetConsoleEnabled(bool enabled);
  static bool ConsoleEnabled();
};

// Records every message logged while it lives.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogEntry>& Entries() const { return entries_; }
  // Messages of one level, in order.
  std::vector<std::string> Messages(LogLevel level) const;
  // True if some message of the level contains the text.
  bool Contains(LogLevel level, std::string_view text) const;
  size_t Count(LogLevel level) const;
  void Clear() { entries_.clear(); }

 private:
  std::vector<LogEntry> entries_;
  int handle_;
};

}  // namespace platform
