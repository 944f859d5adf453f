// The settings store: values and their types survive a restart, and no
// interrupted or failed write, and no corrupt file, loses what was stored.
#include "support/engine_fixture.h"

#include "platform/base/log.h"
#include "platform/storage/settings_store.h"
#include "platform/storage/storage.h"

#include <sys/resource.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <csignal>
#include <limits>
#include <string>
#include <vector>

using namespace platform;
namespace fs = std::filesystem;

namespace {

class SettingsStoreTest : public ::testing::Test {
 protected:
  SettingsStoreTest() : root_(testing_support::MakeTempFolder("lipstick-settings")) {}
  ~SettingsStoreTest() override {
    std::error_code ignored;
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
    store.SetString("accents",
                    "Fran\xC3\xA7"
                    "ais \"quoted\"\n");
    store.SetString("", "empty key");
    store.SetInt("lowest", INT_MIN);
    store.SetInt("highest", INT_MAX);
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
  store.SetFloat("f", 12);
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

TEST_F(SettingsStoreTest, ACorruptFileIsKeptAsideAndTheStoreStartsEmpty) {
  const std::vector<std::string> corrupt = {
      "",
      "{\"version\": 1, \"values\": {\"a\": {\"string\": \"trunc",
      "[1, 2]",
      R"({"values": {"a": {"string": "x"}}})",
      R"({"version": 2, "values": {"a": {"string": "x"}}})",
      R"({"version": 1})",
      R"({"version": 1, "values": []})",
      R"({"version": 1, "values": {"a": "x"}})",
      R"({"version": 1, "values": {"a": {"int": "7"}}})",
      R"({"version": 1, "values": {"a": {"int": 1.5}}})",
      R"({"version": 1, "values": {"a": {"int": 3000000000}}})",
      R"({"version": 1, "values": {"a": {"int": -3000000000}}})",
      R"({"version": 1, "values": {"a": {"float": 1e300}}})",
      R"({"version": 1, "values": {"a": {"bool": true}}})",
      R"({"version": 1, "values": {"a": {"string": "x", "int": 1}}})",
      "{\"version\": 1, \"values\": {\"a\": {\"string\": \"\xFF\"}}}",
  };
  const fs::path aside = File().string() + ".corrupt";
  for (const std::string& text : corrupt) {
    ASSERT_TRUE(Files::WriteText(File(), text));
    log_.Clear();
    SettingsStore store(File());
    EXPECT_FALSE(store.HasKey("a")) << text;
    EXPECT_TRUE(log_.Contains(LogLevel::Warning, File().string())) << text;
    EXPECT_EQ(Files::ReadText(aside), text);
    EXPECT_FALSE(fs::exists(File())) << text;

    store.SetInt("b", 1);
    EXPECT_EQ(SettingsStore(File()).GetInt("b"), 1) << text;
    EXPECT_EQ(Files::ReadText(aside), text);
  }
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
  store.SetString("b", "after");
  ExpectStored("a", "stored");
  ExpectStored("b", "after");
  EXPECT_EQ(log_.Count(LogLevel::Warning), 0u);
}

// Makes writes past the given size fail, as a full disk does, while it lives.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) : oldHandler_(std::signal(SIGXFSZ, SIG_IGN)) {
    ::getrlimit(RLIMIT_FSIZE, &old_);
    rlimit limit = old_;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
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

}  // namespace
