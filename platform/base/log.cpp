/*
 * Sends each log message to the console and then to registered callbacks, all held in one
 * process-wide state. Write prints first, then hands the entry to the sinks in the order they were
 * added. LogCapture is such a sink: it registers on construction, collects entries for its queries
 * and unregisters on destruction.
 */
#include "platform/base/log.h"

#include <cstdio>
#include <utility>

namespace platform {
namespace {

struct LogState {
  std::vector<std::pair<int, Log::Sink>> sinks;
  // Only ever counts up, so removing a sink does not free its handle for another.
  int nextHandle = 1;
  bool console = true;
};

// Built on first call, so logging works even during static initialisation elsewhere.
LogState& State() {
  static LogState state;
  return state;
}

const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "";
    case LogLevel::Warning: return "warning: ";
    case LogLevel::Error: return "error: ";
  }
  return "";
}

}  // namespace

void Log::Write(LogLevel level, std::string message) {
  LogState& state = State();
  if (state.console) {
    std::FILE* out = level == LogLevel::Info ? stdout : stderr;
    std::fprintf(out, "%s%s\n", Prefix(level), message.c_str());
  }
  if (state.sinks.empty()) return;
  // The move must follow the console output, which still reads message.
  const LogEntry entry{level, std::move(message)};
  // A sink may add or remove sinks; walk a copy.
  const auto sinks = state.sinks;
  // A sink removed during this loop still gets the current entry; one added gets only later ones.
  for (const auto& [handle, sink] : sinks) sink(entry);
}

int Log::AddSink(Sink sink) {
  LogState& state = State();
  const int handle = state.nextHandle++;
  state.sinks.emplace_back(handle, std::move(sink));
  return handle;
}

void Log::RemoveSink(int handle) {
  auto& sinks = State().sinks;
  // An unknown handle removes nothing.
  std::erase_if(sinks, [handle](const auto& entry) { return entry.first == handle; });
}

void Log::SetConsoleEnabled(bool enabled) { State().console = enabled; }
bool Log::ConsoleEnabled() { return State().console; }

// The sink holds this, so the object must stay at its address; entries_ is declared before handle_
// and thus exists before registration.
LogCapture::LogCapture() : handle_(Log::AddSink([this](const LogEntry& entry) { entries_.push_back(entry); })) {}

LogCapture::~LogCapture() { Log::RemoveSink(handle_); }

std::vector<std::string> LogCapture::Messages(LogLevel level) const {
  std::vector<std::string> out;
  for (const auto& entry : entries_)
    if (entry.level == level) out.push_back(entry.message);
  return out;
}

// The match is case-sensitive, and an empty text matches any entry of the level.
bool LogCapture::Contains(LogLevel level, std::string_view text) const {
  for (const auto& entry : entries_)
    if (entry.level == level && entry.message.find(text) != std::string::npos) return true;
  return false;
}

size_t LogCapture::Count(LogLevel level) const {
  size_t n = 0;
  for (const auto& entry : entries_) n += entry.level == level ? 1 : 0;
  return n;
}

}  // namespace platform
