// The log's bounds: one bad line of content (a megabytes-long value, an
// error repeated every frame) filled 100 MB of console output.
#include "support/engine_fixture.h"

#include "platform/base/log.h"

#include <unistd.h>

#include <cstdio>
#include <string>

using namespace platform;

namespace {

// What the error stream received while it lived.
class CapturedErrorStream {
 public:
  // Keeps a duplicate of the real error stream before pointing its descriptor at a temporary file.
  CapturedErrorStream() : file_(std::tmpfile()), saved_(::dup(STDERR_FILENO)) {
    // Text still buffered from before must go to the real stream, not into the capture.
    std::fflush(stderr);
    ::dup2(::fileno(file_), STDERR_FILENO);
  }
  ~CapturedErrorStream() {
    Restore();
    std::fclose(file_);
  }
  std::string Text() {
    Restore();
    std::string text;
    std::rewind(file_);
    for (int c = std::fgetc(file_); c != EOF; c = std::fgetc(file_)) text += static_cast<char>(c);
    return text;
  }

 private:
  // Runs from both Text and the destructor; the -1 in saved_ makes the second run do nothing.
  void Restore() {
    if (saved_ < 0) return;
    // Flushed before switching back, or the last captured text would end up on the real stream.
    std::fflush(stderr);
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
    saved_ = -1;
  }
  std::FILE* file_;
  int saved_;
};

size_t Occurrences(const std::string& text, const std::string& part) {
  size_t count = 0;
  // Continues after the whole match, so overlapping matches count once.
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

TEST(LogTest, AHugeMessageIsCutAtACharacterAndSaysHowLongItWas) {
  LogCapture log;
  // "é" is two bytes: the cut falls inside one of them.
  const std::string message = "x" + [] {
    std::string text;
    for (int i = 0; i < 1'000'000; ++i) text += "é";
    return text;
  }();
  // Switches off just the console, to keep the long text out of the test's output; the capture
  // still gets the message.
  Log::SetConsoleEnabled(false);
  Log::Error("{}", message);
  Log::SetConsoleEnabled(true);
  ASSERT_EQ(log.Entries().size(), 1u);
  const std::string& logged = log.Entries().front().message;
  // The 40 bytes leave room for the note about the length, which takes 26 here.
  EXPECT_LE(logged.size(), Log::kMaxMessageBytes + 40);
  // One byte less than the limit, since the half character at the cut is dropped.
  EXPECT_EQ(logged.substr(0, Log::kMaxMessageBytes - 1), message.substr(0, Log::kMaxMessageBytes - 1));
  EXPECT_TRUE(logged.ends_with("... (2000001 bytes in all)")) << logged.substr(logged.size() - 40);
  EXPECT_EQ(logged.find("\xC3..."), std::string::npos) << "no half character before the cut";
}

TEST(LogTest, TheConsoleShowsARepeatedMessageABoundedNumberOfTimesAndSinksGetEach) {
  LogCapture log;
  CapturedErrorStream console;
  for (int frame = 0; frame < 1000; ++frame) {
    Log::Error("Level1: Bad on 'thing': the same every frame");
    // Frames 0, 100 and so on to 900 make ten warnings, each with a different text.
    if (frame % 100 == 0) Log::Warning("now and then {}", frame);
  }
  const std::string shown = console.Text();
  EXPECT_EQ(Occurrences(shown, "the same every frame"), static_cast<size_t>(Log::kMaxRepeats));
  EXPECT_EQ(Occurrences(shown, "its further copies are left out"), 1u);
  EXPECT_EQ(Occurrences(shown, "now and then"), 10u) << "other messages still show";
  EXPECT_EQ(log.Count(LogLevel::Error), 1000u);
}

}  // namespace
