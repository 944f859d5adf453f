// The settings store: values and their types survive a restart, and no
// interrupted or failed write, and no corrupt file, loses what was stored.
#include "support/engine_fixture.h"

#include "platform/base/log.h"
#include "platform/storage/settings_store.h"
#include "platform/storage/storage.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <csignal>
#include <limits>
#include <random>
#include <string>
#include <vector>

using namespace platform;
namespace fs = std::filesystem;

namespace {

// Each test gets a temporary folder of its own. A restart is played by building a second store on
// the same path: it shares no memory with the first, so it knows only what reached the file.
// Warnings add up in the capture until a test clears it.
class SettingsStoreTest : public ::testing::Test {
 protected:
  SettingsStoreTest() : root_(testing_support::MakeTempFolder("lipstick-settings")) {}
  ~SettingsStoreTest() override {
    std::error_code ignored;
    // Owner rights are added back first, because entries of a folder closed to writing could not
    // be removed. The error_code overloads keep a folder that was never created from throwing out
    // of the destructor.
    fs::permissions(File().parent_path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(root_, ignored);
  }

  fs::path File() const { return root_ / "data" / "settings.json"; }

  // What a fresh store on the same file would read: the effect of a restart.
  void ExpectStored(const std::string& key, const std::string& value) const {
    const SettingsStore restarted(File());
    EXPECT_EQ(restarted.GetString(key, "<none>"), value) << key;
  }

  // Every name in the settings folder: shows leftovers of failed writes.
  std::vector<std::string> FolderNames() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(File().parent_path()))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path root_;
  LogCapture log_;
};

TEST_F(SettingsStoreTest, StartsEmptyWithoutAFileAndWritesNothingUntilSet) {
  const SettingsStore store(File());
  EXPECT_FALSE(store.HasKey("a"));
  EXPECT_EQ(store.GetString("a"), "");
  EXPECT_EQ(store.GetString("a", "fallback"), "fallback");
  EXPECT_EQ(store.GetInt("a", 7), 7);
  EXPECT_EQ(store.GetFloat("a", 0.5f), 0.5f);
  EXPECT_EQ(store.File(), File());
  EXPECT_FALSE(fs::exists(File()));
  EXPECT_EQ(log_.Count(LogLevel::Warning), 0u);
}

TEST_F(SettingsStoreTest, EverySetSurvivesARestartWithoutAnExplicitSave) {
  {
    SettingsStore store(File());
    store.SetString("FerraLanguageSetting_SAVEKEY", "ChineseTraditional");
    // The literal is split because a hex escape takes as many hex digits as follow: in "\xA7ais"
    // the a would count as a third digit. The UTF-8 pair, the quotes and the newline all have to
    // come through JSON text unchanged.
    store.SetString("accents",
                    "Fran\xC3\xA7"
                    "ais \"quoted\"\n");
    store.SetString("", "empty key");
    store.SetInt("lowest", INT_MIN);
    store.SetInt("highest", INT_MAX);
    // 0.1f is not exactly one tenth, and the next two sit at the ends of the float range. The
    // comparisons below are exact, so the decimal text needs enough digits to give back the very
    // same float.
    store.SetFloat("tenth", 0.1f);
    store.SetFloat("tiny", std::numeric_limits<float>::denorm_min());
    store.SetFloat("huge", -std::numeric_limits<float>::max());
  }
  const SettingsStore store(File());
  EXPECT_EQ(store.GetString("FerraLanguageSetting_SAVEKEY"), "ChineseTraditional");
  EXPECT_EQ(store.GetString("accents"),
            "Fran\xC3\xA7"
            "ais \"quoted\"\n");
  EXPECT_EQ(store.GetString(""), "empty key");
  EXPECT_EQ(store.GetInt("lowest"), INT_MIN);
  EXPECT_EQ(store.GetInt("highest"), INT_MAX);
  EXPECT_EQ(store.GetFloat("tenth"), 0.1f);
  EXPECT_EQ(store.GetFloat("tiny"), std::numeric_limits<float>::denorm_min());
  EXPECT_EQ(store.GetFloat("huge"), -std::numeric_limits<float>::max());
  EXPECT_EQ(log_.Count(LogLevel::Warning), 0u);
}

TEST_F(SettingsStoreTest, AValueIsReadOnlyAsTheTypeItWasSetWith) {
  SettingsStore store(File());
  store.SetString("s", "12");
  store.SetInt("i", 12);
  // The int 12 becomes 12.0f in the call. A whole number is the hard case: stored as a bare 12, it
  // could not be told from an int after a restart.
  store.SetFloat("f", 12);
  // Runs on the live store and then on a restarted one, so types are checked both in memory and in
  // the file. The fallbacks differ from 12, so a silent conversion of "12" to an int would show.
  const auto expectTypesKept = [](const SettingsStore& reader) {
    EXPECT_EQ(reader.GetString("s", "d"), "12");
    EXPECT_EQ(reader.GetInt("s", -1), -1);
    EXPECT_EQ(reader.GetFloat("s", -1), -1);
    EXPECT_EQ(reader.GetString("i", "d"), "d");
    EXPECT_EQ(reader.GetInt("i", -1), 12);
    EXPECT_EQ(reader.GetFloat("i", -1), -1);
    EXPECT_EQ(reader.GetString("f", "d"), "d");
    EXPECT_EQ(reader.GetInt("f", -1), -1);
    EXPECT_EQ(reader.GetFloat("f", -1), 12);
  };
  expectTypesKept(store);
  expectTypesKept(SettingsStore(File()));
  // Setting again with another type replaces the type too.
  store.SetString("i", "now text");
  EXPECT_EQ(store.GetInt("i", -1), -1);
  ExpectStored("i", "now text");
}

TEST_F(SettingsStoreTest, DeletionsSurviveARestart) {
  SettingsStore store(File());
  store.SetString("keep", "k");
  store.SetString("drop", "d");
  store.DeleteKey("drop");
  store.DeleteKey("never there");
  EXPECT_FALSE(store.HasKey("drop"));
  ExpectStored("drop", "<none>");
  ExpectStored("keep", "k");
  store.DeleteAll();
  EXPECT_FALSE(store.HasKey("keep"));
  ExpectStored("keep", "<none>");
}

// The numbered copies kept of bad files, oldest first.
std::vector<std::string> CopiesIn(const std::vector<std::string>& names) {
  // Keeps the order of the input, which FolderNames sorts by name. That matches the order of the
  // numbers only while they have equally many digits: "corrupt-10" would sort before "corrupt-9".
  // The test below stops at number 8.
  std::vector<std::string> copies;
  for (const std::string& name : names)
    if (name.starts_with("settings.json.corrupt-")) copies.push_back(name);
  return copies;
}

TEST_F(SettingsStoreTest, ABadValueIsDroppedAloneWithAWarningNamingItsKey) {
  // The entries fail in different ways: no type object, text under int, a fraction, whole numbers
  // beyond INT_MAX (2147483647) and INT_MIN (-2147483648), a number past the float maximum of
  // about 3.4e38, an unknown type, and two types at once.
  const std::vector<std::string> bad = {
      R"("x")",
      R"({"int": "7"})",
      R"({"int": 1.5})",
      R"({"int": 3000000000})",
      R"({"int": -3000000000})",
      R"({"float": 1e300})",
      R"({"bool": true})",
      R"({"string": "x", "int": 1})",
  };
  for (const std::string& entry : bad) {
    // The bad entry goes before two good ones, so a reader that gave up at the first error would
    // lose "keep" and "n" as well.
    const std::string text =
        R"({"version": 1, "values": {"a": )" + entry + R"(, "keep": {"string": "k"}, "n": {"int": 4}}})";
    ASSERT_TRUE(Files::WriteText(File(), text));
    log_.Clear();
    const SettingsStore store(File());
    EXPECT_FALSE(store.HasKey("a")) << entry;
    EXPECT_EQ(store.GetString("keep"), "k") << entry;
    EXPECT_EQ(store.GetInt("n"), 4) << entry;
    EXPECT_EQ(log_.Count(LogLevel::Warning), 1u) << entry;
    EXPECT_TRUE(log_.Contains(LogLevel::Warning, "'" + File().string() + "': the setting 'a' is dropped")) << entry;
    EXPECT_EQ(Files::ReadText(File()), text) << "the file is left as it is until a key changes";
  }
}

// A value nested very deep crashed every start: the warning that dropped it
// printed it, and printing recursed. A value is never printed whole.
TEST_F(SettingsStoreTest, AValueNestedWithoutEndOrHugeIsDroppedByItsKindAndSize) {
  // Each deep text is 800,000 bytes and goes into the file twice; with the 1 MiB text that makes
  // about 2.65 MB. Above the size bound the whole file would be refused and its single values
  // never judged.
  constexpr size_t kDepth = 400'000;  // within the file's size bound
  const std::string deep = std::string(kDepth, '[') + std::string(kDepth, ']');
  const std::string huge(1 << 20, 'x');
  // "deep" has its nesting under a known type name, "deeper" is nested from its first byte, "huge"
  // is a long text where an int belongs, and "list" is shallow but no type object.
  const std::string text = R"({"version": 1, "values": {"deep": {"string": )" + deep + R"(}, "deeper": )" + deep +
                           R"(, "huge": {"int": ")" + huge + R"("}, "list": [1, 2, 3], "keep": {"int": 4}}})";
  ASSERT_TRUE(Files::WriteText(File(), text));
  const SettingsStore store(File());
  EXPECT_EQ(store.GetInt("keep"), 4);
  for (const char* key : {"deep", "deeper", "huge", "list"}) EXPECT_FALSE(store.HasKey(key)) << key;
  EXPECT_TRUE(log_.Contains(LogLevel::Warning, "the setting 'deep' is dropped: its value is nested deeper than 16"));
  EXPECT_TRUE(log_.Contains(LogLevel::Warning, "the setting 'deeper' is dropped: its value is nested deeper than 16"));
  EXPECT_TRUE(
      log_.Contains(LogLevel::Warning, "the setting 'huge' is dropped: {\"int\": a text of 1048576 bytes} is not"));
  EXPECT_TRUE(log_.Contains(LogLevel::Warning, "the setting 'list' is dropped: a list of 3 values is not"));
  EXPECT_EQ(log_.Count(LogLevel::Warning), 4u);
  for (const LogEntry& entry : log_.Entries()) EXPECT_LT(entry.message.size(), 400u) << entry.message;
}

// Saved copies used to be overwritten by the next bad file; they now have
// numbers of their own, and the newest few are kept.
TEST_F(SettingsStoreTest, ABadFileIsCopiedUnderANewNameBeforeItIsRewrittenAndTheNewestCopiesAreKept) {
  // The files run from empty and cut short, through JSON of the wrong shape and a byte that is not
  // UTF-8, to one that parses but has a bad "a" beside a good "b". That last one is copied too,
  // since its bad value is dropped on loading.
  const std::vector<std::string> bad = {
      "",
      "{\"version\": 1, \"values\": {\"a\": {\"string\": \"trunc",
      "[1, 2]",
      R"({"version": 1})",
      R"({"version": 1, "values": []})",
      "{\"version\": 1, \"values\": {\"a\": {\"string\": \"\xFF\"}}}",
      R"({"version": "one", "values": 5})",
      R"({"version": 1, "values": {"a": {"int": "7"}, "b": {"int": 2}}})",
  };
  // Each round writes one bad file, opens it without a change, then changes a key. The copy made
  // by that change is number i + 1: round 0 gives corrupt-1, round 7 gives corrupt-8.
  for (size_t i = 0; i < bad.size(); ++i) {
    ASSERT_TRUE(Files::WriteText(File(), bad[i]));
    {
      SettingsStore store(File());
      EXPECT_FALSE(store.HasKey("a")) << bad[i];
      EXPECT_TRUE(log_.Contains(LogLevel::Warning, File().string())) << bad[i];
    }
    EXPECT_EQ(Files::ReadText(File()), bad[i]) << "an unchanged store does not rewrite the file";
    SettingsStore store(File());
    store.SetInt("counter", static_cast<int>(i));
    const std::string copy = "settings.json.corrupt-" + std::to_string(i + 1);
    EXPECT_EQ(Files::ReadText(File().parent_path() / copy), bad[i]) << copy;
    EXPECT_EQ(SettingsStore(File()).GetInt("counter", -1), static_cast<int>(i));
  }
  // A file without a version but with good values keeps them.
  ASSERT_TRUE(Files::WriteText(File(), R"({"values": {"a": {"string": "x"}}})"));
  EXPECT_EQ(SettingsStore(File()).GetString("a"), "x");

  const std::vector<std::string> copies = CopiesIn(FolderNames());
  ASSERT_EQ(copies.size(), static_cast<size_t>(SettingsStore::kMaxBadCopies));
  // The copies must match the tail of bad, in order. Were three kept, the offset would be 8 - 3 =
  // 5 and copies[0] would have to equal bad[5]. The size check above keeps this subtraction from
  // wrapping around.
  for (size_t i = 0; i < copies.size(); ++i)
    EXPECT_EQ(Files::ReadText(File().parent_path() / copies[i]), bad[bad.size() - copies.size() + i]);
}

TEST_F(SettingsStoreTest, ANewerVersionIsReadForTheKeysThisVersionKnowsAndRewrittenOnlyWhenAKeyChanges) {
  const std::string newer =
      R"({"version": 3, "values": {"FerraLanguageSetting_SAVEKEY": {"string": "German"}, "haptics": {"bool": true}},)"
      R"( "profiles": [1, 2]})";
  ASSERT_TRUE(Files::WriteText(File(), newer));
  {
    SettingsStore store(File());
    EXPECT_EQ(store.GetString("FerraLanguageSetting_SAVEKEY"), "German");
    EXPECT_FALSE(store.HasKey("haptics"));
    // Dropping "haptics" on loading must not count as a change, or the next save would rewrite the
    // newer file.
    EXPECT_FALSE(store.HasUnsavedChanges());
    EXPECT_TRUE(log_.Contains(LogLevel::Warning, "is of the newer version 3"));
  }
  EXPECT_EQ(Files::ReadText(File()), newer);
  SettingsStore store(File());
  store.SetString("FerraLanguageSetting_SAVEKEY", "French");
  // A newer file goes through the same numbered copies as a damaged one, so what this version
  // cannot read is still on disk after the change.
  EXPECT_EQ(Files::ReadText(File().parent_path() / "settings.json.corrupt-1"), newer) << "the newer file is kept";
  EXPECT_EQ(SettingsStore(File()).GetString("FerraLanguageSetting_SAVEKEY"), "French");
}

// A file the store cannot read may hold good settings: it is never
// overwritten, and the store keeps what is set in memory.
TEST_F(SettingsStoreTest, AFileThatCannotBeReadIsLeftUntouchedAndTheStoreRunsInMemory) {
  const std::string large(SettingsStore::kMaxFileBytes + 1, ' ');
  ASSERT_TRUE(Files::WriteText(File(), large));
  {
    SettingsStore store(File());
    EXPECT_TRUE(store.InMemoryOnly());
    EXPECT_TRUE(log_.Contains(LogLevel::Warning, "the settings are kept in memory only"));
    store.SetString("a", "in memory");
    EXPECT_EQ(store.GetString("a"), "in memory");
    // The set above worked in memory, yet Save() reports failure, so a caller can learn that
    // nothing reached the disk.
    EXPECT_FALSE(store.Save());
  }
  EXPECT_EQ(Files::ReadText(File(), large.size()), large);
  EXPECT_EQ(FolderNames(), std::vector<std::string>{"settings.json"});

  // A plain return, rather than a skip, keeps the result of the first half.
  if (::geteuid() == 0) return;  // the superuser reads files without read permission
  ASSERT_TRUE(Files::WriteText(File(), R"({"version": 1, "values": {"a": {"string": "kept"}}})"));
  fs::permissions(File(), fs::perms::none);
  {
    SettingsStore store(File());
    EXPECT_TRUE(store.InMemoryOnly());
    store.SetString("a", "changed");
  }
  fs::permissions(File(), fs::perms::owner_read | fs::perms::owner_write);
  ExpectStored("a", "kept");
}

// A child process saves in a loop and is killed (kill -9) at a random
// moment, many times over: the file always holds the value saved before the
// kill or the one being saved, never a damaged file, and no leftovers pile up.
TEST_F(SettingsStoreTest, AWriterKilledAtAnyMomentLeavesTheOldOrTheNewValue) {
  constexpr int kKills = 200;
  std::mt19937 random(15);
  std::uniform_int_distribution<int> microseconds(0, 3000);
  int before = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    int started[2];
    ASSERT_EQ(::pipe(started), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child's loop has no exit, so the child does not go on into the parent's half of the
    // test.
    if (child == 0) {
      Log::SetConsoleEnabled(false);
      ::close(started[0]);
      SettingsStore store(File());
      // "text" is saved before "counter", so it holds the same number or the next.
      for (int n = store.GetInt("counter") + 1;; ++n) {
        store.SetString("text", std::to_string(n));
        store.SetInt("counter", n);
        // The byte goes out once, when nothing is unsaved after "counter" was set, so the parent
        // knows that this number is on disk. The -1 then turns this step off for later rounds.
        if (started[1] >= 0 && !store.HasUnsavedChanges()) {
          // Saved once: from now on every moment is in the middle of a save loop.
          (void)!::write(started[1], "s", 1);
          ::close(started[1]);
          started[1] = -1;
        }
      }
    }
    ::close(started[1]);
    char signal = 0;
    // The parent has closed its own writing end, so if the child dies early this read returns 0
    // and the assertion fails; with that end open it would block forever.
    ASSERT_EQ(::read(started[0], &signal, 1), 1) << "the child saved";
    ::close(started[0]);
    ::usleep(static_cast<useconds_t>(microseconds(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    // Waiting comes before reading the file: kill() only sends the signal, and until the child is
    // reaped it may still be writing.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));

    log_.Clear();
    const SettingsStore store(File());
    ASSERT_EQ(log_.Count(LogLevel::Warning), 0u) << "kill " << kill << ": " << Files::ReadText(File()).value_or("");
    const int counter = store.GetInt("counter");
    const std::string text = store.GetString("text", "0");
    // Say before is 40. The child starts at 41 and signals once text and counter 41 are saved, so
    // the counter is at least 41. A kill between the two saves of round 42 leaves counter 41 and
    // text 42, which the next check allows.
    ASSERT_GT(counter, before) << "kill " << kill << ": the child's saves before the kill are kept";
    ASSERT_TRUE(text == std::to_string(counter) || text == std::to_string(counter + 1))
        << "kill " << kill << ": counter " << counter << ", text " << text;
    before = counter;
  }
  RecordProperty("kills", kKills);
  RecordProperty("saves", before);
  EXPECT_EQ(FolderNames(), std::vector<std::string>{"settings.json"}) << "the reader removed the leftovers";
}

TEST_F(SettingsStoreTest, LeftoverTemporaryFilesOfAnInterruptedWriteLoseNothing) {
  {
    SettingsStore store(File());
    store.SetString("a", "stored");
  }
  // What a crash in the middle of a save leaves beside the file.
  ASSERT_TRUE(Files::WriteText(File().string() + ".tmp-Xy12Zq", "{\"version\": 1, \"values\": {\"a\": {\"str"));
  ASSERT_TRUE(Files::WriteText(File().string() + ".tmp-Aa00Bb", ""));

  SettingsStore store(File());
  EXPECT_EQ(store.GetString("a"), "stored");
  // Setting "b" rewrites the file, so "a" must have been carried over from the stored file and not
  // from a leftover.
  store.SetString("b", "after");
  ExpectStored("a", "stored");
  ExpectStored("b", "after");
  EXPECT_EQ(log_.Count(LogLevel::Warning), 0u);
}

// Makes writes past the given size fail, as a full disk does, while it lives.
class FileSizeLimit {
 public:
  // The signal is ignored before the limit is set. By default SIGXFSZ ends the process at a write
  // past the limit; once ignored, the write fails with EFBIG and the code under test gets to
  // handle it.
  explicit FileSizeLimit(rlim_t bytes) : oldHandler_(std::signal(SIGXFSZ, SIG_IGN)) {
    ::getrlimit(RLIMIT_FSIZE, &old_);
    rlimit limit = old_;
    // Only the soft limit is lowered. A process without privileges may raise it again up to the
    // hard limit, but could not restore a lowered hard limit.
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  // The limit is restored first, so no write can meet the small limit with the old handler back in
  // place.
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, oldHandler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit old_{};
  void (*oldHandler_)(int);
};

TEST_F(SettingsStoreTest, AWriteCutShortLosesNothingStoredBefore) {
  SettingsStore store(File());
  store.SetString("a", "stored");
  store.SetInt("n", 5);
  bool saved = true;
  {
    // The limit holds for files written by the whole process, the test's own report included, so
    // the scope spans just two calls and the result is carried out in saved.
    const FileSizeLimit limit(32);
    store.SetString("long", std::string(4096, 'x'));
    saved = store.Save();
  }
  EXPECT_FALSE(saved);
  EXPECT_TRUE(log_.Contains(LogLevel::Warning, File().string()));
  EXPECT_EQ(store.GetString("long").size(), 4096u);  // still held in memory
  ExpectStored("a", "stored");
  ExpectStored("long", "<none>");
  EXPECT_EQ(SettingsStore(File()).GetInt("n"), 5);
  EXPECT_EQ(FolderNames(), std::vector<std::string>{"settings.json"});
}

TEST_F(SettingsStoreTest, AWriteIntoAReadOnlyFolderLosesNothingStoredBefore) {
  if (::geteuid() == 0) GTEST_SKIP() << "the superuser writes into read-only folders";
  SettingsStore store(File());
  store.SetString("a", "stored");
  // Mode 0500 lets the owner enter and list the folder but not create or rename files in it.
  // settings.json itself stays writable, so a store that wrote in place would still change it and
  // fail the check below.
  fs::permissions(File().parent_path(), fs::perms(0500));
  store.SetString("a", "changed");
  const bool saved = store.Save();
  fs::permissions(File().parent_path(), fs::perms(0700));
  EXPECT_FALSE(saved);
  EXPECT_TRUE(log_.Contains(LogLevel::Warning, File().string()));
  ExpectStored("a", "stored");
  EXPECT_EQ(FolderNames(), std::vector<std::string>{"settings.json"});
}

TEST_F(SettingsStoreTest, SavingWhereTheFileCannotBeFailsWithAWarning) {
  ASSERT_TRUE(Files::WriteText(root_ / "folder" / "inside.txt", "kept"));
  ASSERT_TRUE(Files::WriteText(root_ / "plain", "kept"));
  // In the first case the settings path is itself a folder; in the second its parent is a plain
  // file. The reads at the end show that neither obstacle is deleted to make room.
  for (const fs::path& file : {root_ / "folder", root_ / "plain" / "settings.json"}) {
    log_.Clear();
    SettingsStore store(file);
    store.SetInt("n", 3);
    EXPECT_EQ(store.GetInt("n"), 3);
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(log_.Contains(LogLevel::Warning, file.string()));
  }
  EXPECT_EQ(Files::ReadText(root_ / "folder" / "inside.txt"), "kept");
  EXPECT_EQ(Files::ReadText(root_ / "plain"), "kept");
}

TEST_F(SettingsStoreTest, ValuesTheFileCannotHoldAreRefused) {
  SettingsStore store(File());
  store.SetFloat("f", 2.5f);
  store.SetString("s", "ok");
  log_.Clear();
  // JSON cannot express NaN or infinity. "\xFF\xFE" is not UTF-8 and "\xC3" is the first byte of a
  // pair without its second, so keys are checked as well as values. A refused set leaves the old
  // value, 2.5 or "ok", in place.
  store.SetFloat("f", std::numeric_limits<float>::quiet_NaN());
  store.SetFloat("f", std::numeric_limits<float>::infinity());
  store.SetString("s", "\xFF\xFE");
  store.SetInt("\xC3", 1);
  EXPECT_EQ(log_.Count(LogLevel::Warning), 4u);
  EXPECT_EQ(store.GetFloat("f"), 2.5f);
  EXPECT_EQ(store.GetString("s"), "ok");
  EXPECT_FALSE(store.HasKey("\xC3"));

  log_.Clear();
  const SettingsStore restarted(File());
  EXPECT_EQ(restarted.GetFloat("f"), 2.5f);
  EXPECT_EQ(log_.Count(LogLevel::Warning), 0u);
}

class EngineSettingsTest : public testing_support::EngineTest {};

// The engine saved the store when it quit, rewriting a file nothing had changed.
TEST_F(EngineSettingsTest, QuittingLeavesAnUnchangedSettingsFileAsItIs) {
  const fs::path file = UserFolder() / "data" / "settings.json";
  const std::string newer = R"({"version": 2, "values": {"a": {"string": "x"}, "b": {"bool": true}}})";
  ASSERT_TRUE(Files::WriteText(file, newer));
  // The file is written before the engine is first asked for; finding "x" in its settings shows
  // that it read this file.
  Engine();
  EXPECT_EQ(Engine().GetSettings().GetString("a"), "x");
  RestartEngine();
  EXPECT_EQ(Files::ReadText(file), newer);
}

}  // namespace
