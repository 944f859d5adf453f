#include "platform/base/log.h"

#include <cstdio>
#include <unordered_map>
#include <utility>

namespace platform {
namespace {

struct LogState {
  std::vector<std::pair<int, Log::Sink>> sinks;
  int nextHandle = 1;
  bool console = true;
  // How often each recent message went to the console.
  std::unordered_map<std::string, int> printed;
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

// A message longer than the bound keeps its start, cut where a character
// begins, and says how long it was.
void Shorten(std::string& message) {
  if (message.size() <= Log::kMaxMessageBytes) return;
  size_t cut = Log::kMaxMessageBytes;
  while (cut > 0 && (static_cast<unsigned char>(message[cut]) & 0xC0) == 0x80) --cut;
  const size_t length = message.size();
  message.resize(cut);
  message += fmt::format("... ({} bytes in all)", length);
}

// The console shows a message at most kMaxRepeats times; one that comes
// every frame would otherwise fill a disk.
bool ShowOnConsole(LogState& state, const std::string& message, std::FILE* out) {
  constexpr size_t kRemembered = 4096;
  if (state.printed.size() >= kRemembered && !state.printed.contains(message)) state.printed.clear();
  const int count = ++state.printed[message];
  if (count == Log::kMaxRepeats + 1)
    std::fprintf(out, "(the message above came %d times; its further copies are left out)\n", Log::kMaxRepeats);
  return count <= Log::kMaxRepeats;
}

}  // namespace

void Log::Write(LogLevel level, std::string message) {
  LogState& state = State();
  Shorten(message);
  if (state.console) {
    std::FILE* out = level == LogLevel::Info ? stdout : stderr;
    if (ShowOnConsole(state, message, out)) std::fprintf(out, "%s%s\n", Prefix(level), message.c_str());
  }
  if (state.sinks.empty()) return;
  const LogEntry entry{level, std::move(message)};
  // A sink may add or remove sinks; walk a copy.
  const auto sinks = state.sinks;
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
