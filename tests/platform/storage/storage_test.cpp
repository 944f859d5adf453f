// Files and folders: atomic writes that leave the old file whole when they
// fail, reads, listing, deleting, copying and moving, the joining of
// caller-supplied names, and where the storage folders go.
#include "support/engine_fixture.h"
#include "support/scoped_environment.h"

#include "platform/base/log.h"
#include "platform/storage/storage.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using namespace platform;
namespace fs = std::filesystem;

namespace {

class FilesTest : public ::testing::Test {
 protected:
  FilesTest() : root_(testing_support::MakeTempFolder("lipstick-storage")) {}
  ~FilesTest() override {
    std::error_code ignored;
    // Only the root gets its rights back here, so a test that locks a subfolder has to unlock it
    // itself, or remove_all could not empty that folder.
    fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(root_, ignored);
  }

  // Everything in the folder, files and folders, by name.
  static std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  static fs::perms Permissions(const fs::path& file) { return fs::status(file).permissions(); }

  fs::path root_;
  LogCapture log_;
};

TEST_F(FilesTest, WriteTextCreatesTheFolderAndLeavesOnlyTheTarget) {
  const fs::path file = root_ / "a" / "b" / "note.txt";
  ASSERT_TRUE(Files::WriteText(file, "hello"));
  EXPECT_EQ(Files::ReadText(file), "hello");
  EXPECT_EQ(Names(file.parent_path()), std::vector<std::string>{"note.txt"});
  EXPECT_EQ(Permissions(file), fs::perms(0644));
  EXPECT_EQ(log_.Count(LogLevel::Warning), 0u);
}

TEST_F(FilesTest, WriteReplacesTheFileAndKeepsItsPermissions) {
  const fs::path file = root_ / "note.txt";
  // The first text is longer than the second, so bytes left over from it would show. The mode 0600
  // set next differs from the 0644 of a new file, so a replacement with fresh rights would show
  // too.
  ASSERT_TRUE(Files::WriteText(file, "a much longer first text"));
  fs::permissions(file, fs::perms(0600));
  ASSERT_TRUE(Files::WriteText(file, "second"));
  EXPECT_EQ(Files::ReadText(file), "second");
  EXPECT_EQ(Permissions(file), fs::perms(0600));
}

TEST_F(FilesTest, BytesRoundTripWithZerosAndHighBytes) {
  // The zeros catch code that treats the data as a C string and stops at the first one.
  const std::vector<std::uint8_t> bytes = {0x89, 'P', 'N', 'G', 0x00, 0xFF, 0x00, 0x7F};
  ASSERT_TRUE(Files::WriteBytes(root_ / "image.png", bytes));
  EXPECT_EQ(Files::ReadBytes(root_ / "image.png"), bytes);
  ASSERT_TRUE(Files::WriteBytes(root_ / "empty.bin", {}));
  // An empty file reads as an empty vector, not as nullopt, which stands for a failed read.
  EXPECT_EQ(Files::ReadBytes(root_ / "empty.bin"), std::vector<std::uint8_t>{});
  EXPECT_EQ(Files::ReadText(root_ / "empty.bin"), "");
}

TEST_F(FilesTest, ALeftoverTemporaryFileOfAnInterruptedWriteIsIgnored) {
  const fs::path file = root_ / "save.json";
  ASSERT_TRUE(Files::WriteText(file, "old"));
  const fs::path leftover = root_ / "save.json.tmp-Ab12Cd";
  ASSERT_TRUE(Files::WriteText(leftover, "{\"trunc"));
  EXPECT_EQ(Files::ReadText(file), "old");
  // This write neither takes over the leftover nor removes it: the half text is still there
  // afterwards. Removal is the work of RemoveInterruptedWrites.
  ASSERT_TRUE(Files::WriteText(file, "new"));
  EXPECT_EQ(Files::ReadText(file), "new");
  EXPECT_EQ(Files::ReadText(leftover), "{\"trunc");
}

TEST_F(FilesTest, AWriteOntoAFolderFailsAndLeavesNoTemporaryFile) {
  const fs::path folder = root_ / "taken";
  ASSERT_TRUE(Files::WriteText(folder / "inside.txt", "kept"));
  EXPECT_FALSE(Files::WriteText(folder, "text"));
  EXPECT_TRUE(log_.Contains(LogLevel::Warning, folder.string()));
  EXPECT_EQ(Files::ReadText(folder / "inside.txt"), "kept");
  // The root is listed because a temporary file would stand beside the target, not inside it.
  EXPECT_EQ(Names(root_), std::vector<std::string>{"taken"});
}

// The rename of an atomic write replaced whatever was at the path: a device
// (writing to /dev/full as root "succeeded"), a pipe, a symbolic link.
TEST_F(FilesTest, AWriteReplacesOnlyARegularFileAndGoesThroughASymbolicLink) {
  const fs::path pipe = root_ / "pipe";
  // The pipe stands for the special files that a rename would replace. The type has to be known
  // before opening as well, since a plain open of a pipe for writing blocks until a reader comes.
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  EXPECT_FALSE(Files::WriteText(pipe, "text"));
  EXPECT_TRUE(log_.Contains(LogLevel::Warning, "cannot write '" + pipe.string() + "': it is not a regular file"));
  EXPECT_TRUE(fs::is_fifo(fs::symlink_status(pipe)));
  ASSERT_TRUE(Files::WriteText(root_ / "source.txt", "moved"));
  // The refused move must leave source.txt where it was, because the move onto the link further
  // down uses it.
  EXPECT_FALSE(Files::Move(root_ / "source.txt", pipe));
  EXPECT_TRUE(fs::is_fifo(fs::symlink_status(pipe)));

  // A settings file kept elsewhere through a link stays a link.
  const fs::path target = root_ / "elsewhere" / "settings.json";
  ASSERT_TRUE(Files::WriteText(target, "old"));
  const fs::path link = root_ / "settings.json";
  // The link's target is relative, so it is resolved from the link's own folder, not from the
  // current one.
  fs::create_symlink("elsewhere/settings.json", link);
  ASSERT_TRUE(Files::WriteText(link, "new"));
  // symlink_status does not follow the link; fs::status would report the regular file behind it
  // and the check would fail.
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link)));
  EXPECT_EQ(Files::ReadText(target), "new");
  ASSERT_TRUE(Files::Move(root_ / "source.txt", link));
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link)));
  EXPECT_EQ(Files::ReadText(target), "moved");
  // A link to nothing yet makes its target; links in a ring are refused.
  fs::create_symlink("made.txt", root_ / "dangling");
  ASSERT_TRUE(Files::WriteText(root_ / "dangling", "made"));
  EXPECT_EQ(Files::ReadText(root_ / "made.txt"), "made");
  // ring-a leads to ring-b and back again, so following the links has to end in a failure and not
  // go round forever.
  fs::create_symlink("ring-b", root_ / "ring-a");
  fs::create_symlink("ring-a", root_ / "ring-b");
  EXPECT_FALSE(Files::WriteText(root_ / "ring-a", "x"));
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(root_ / "ring-a")));
}

// A process killed while it wrote (a demo, a replay) left its temporary
// files in the folder for good.
TEST_F(FilesTest, TheTemporaryFilesOfInterruptedWritesAreRemovedAndNothingElse) {
  // A leftover is a name that ends in ".tmp-" and six letters or digits. The kept names miss that:
  // "short" has five characters, "Ab12Cd" is followed by ".txt", "Ab1-Cd" holds a dash, and
  // "level-1.png" has no such part at all.
  const std::vector<std::string> leftovers = {"level-1.png.tmp-Ab12Cd", "report.json.tmp-000000",
                                              "settings.json.tmp-zZ9yY8"};
  const std::vector<std::string> kept = {"level-1.png", "notes.tmp-short", "plan.tmp-Ab12Cd.txt", "x.tmp-Ab1-Cd"};
  for (const auto& name : leftovers) ASSERT_TRUE(Files::WriteText(root_ / name, "half"));
  for (const auto& name : kept) ASSERT_TRUE(Files::WriteText(root_ / name, "whole"));
  // With a name given, only the leftovers of settings.json go; the second call, without one,
  // clears the others in the folder.
  Files::RemoveInterruptedWrites(root_, "settings.json");
  EXPECT_TRUE(Files::Exists(root_ / "level-1.png.tmp-Ab12Cd")) << "only the named file's";
  EXPECT_FALSE(Files::Exists(root_ / "settings.json.tmp-zZ9yY8"));
  Files::RemoveInterruptedWrites(root_);
  EXPECT_EQ(Names(root_),
            (std::vector<std::string>{"level-1.png", "notes.tmp-short", "plan.tmp-Ab12Cd.txt", "x.tmp-Ab1-Cd"}));
}

TEST_F(FilesTest, AWriteUnderAFileFails) {
  ASSERT_TRUE(Files::WriteText(root_ / "plain", "x"));
  EXPECT_FALSE(Files::WriteText(root_ / "plain" / "child.txt", "y"));
  EXPECT_TRUE(log_.Contains(LogLevel::Warning, (root_ / "plain").string()));
  EXPECT_EQ(Files::ReadText(root_ / "plain"), "x");
}

TEST_F(FilesTest, AWriteIntoAReadOnlyFolderFailsAndKeepsTheOldFile) {
  if (::geteuid() == 0) GTEST_SKIP() << "the superuser writes into read-only folders";
  const fs::path file = root_ / "locked" / "save.txt";
  ASSERT_TRUE(Files::WriteText(file, "old"));
  // Replacing a file by a rename needs write permission on the folder, which 0500 takes away
  // though save.txt itself stays writable.
  fs::permissions(file.parent_path(), fs::perms(0500));
  EXPECT_FALSE(Files::WriteText(file, "new"));
  fs::permissions(file.parent_path(), fs::perms(0700));
  EXPECT_TRUE(log_.Contains(LogLevel::Warning, file.string()));
  EXPECT_EQ(Files::ReadText(file), "old");
  EXPECT_EQ(Names(file.parent_path()), std::vector<std::string>{"save.txt"});
}

TEST_F(FilesTest, ReadingWhatIsNotAFileWarnsWithThePath) {
  for (const fs::path& path : {root_ / "missing.txt", root_}) {
    log_.Clear();
    EXPECT_EQ(Files::ReadText(path), std::nullopt);
    EXPECT_EQ(Files::ReadBytes(path), std::nullopt);
    // Two reads were made since the log was cleared, and each warns once.
    EXPECT_EQ(log_.Count(LogLevel::Warning), 2u);
    EXPECT_TRUE(log_.Contains(LogLevel::Warning, path.string()));
  }
}

TEST_F(FilesTest, ExistsTellsFilesFromFolders) {
  ASSERT_TRUE(Files::WriteText(root_ / "f.txt", ""));
  EXPECT_TRUE(Files::Exists(root_ / "f.txt"));
  // A folder does not exist as a file, nor a file as a folder, and a missing path is false for
  // both calls.
  EXPECT_FALSE(Files::Exists(root_));
  EXPECT_FALSE(Files::Exists(root_ / "none"));
  EXPECT_TRUE(Files::DirectoryExists(root_));
  EXPECT_FALSE(Files::DirectoryExists(root_ / "f.txt"));
  EXPECT_FALSE(Files::DirectoryExists(root_ / "none"));
}

TEST_F(FilesTest, CreateDirectoryMakesParentsAndAcceptsAnExistingFolder) {
  EXPECT_TRUE(Files::CreateDirectory(root_ / "x" / "y" / "z"));
  EXPECT_TRUE(Files::DirectoryExists(root_ / "x" / "y" / "z"));
  EXPECT_TRUE(Files::CreateDirectory(root_ / "x"));
  EXPECT_EQ(log_.Count(LogLevel::Warning), 0u);

  ASSERT_TRUE(Files::WriteText(root_ / "file", ""));
  // An existing folder counts as success, but a plain file in the way does not, whether it is the
  // last part of the path or a parent.
  EXPECT_FALSE(Files::CreateDirectory(root_ / "file"));
  EXPECT_FALSE(Files::CreateDirectory(root_ / "file" / "below"));
  EXPECT_TRUE(log_.Contains(LogLevel::Warning, (root_ / "file").string()));
}

TEST_F(FilesTest, DeleteRemovesFilesOnlyAndAcceptsAMissingOne) {
  ASSERT_TRUE(Files::WriteText(root_ / "f.txt", "x"));
  EXPECT_TRUE(Files::Delete(root_ / "f.txt"));
  EXPECT_FALSE(Files::Exists(root_ / "f.txt"));
  // Deleting what is already gone succeeds without a warning, so true means that the file is
  // absent, not that something was removed.
  EXPECT_TRUE(Files::Delete(root_ / "f.txt"));
  EXPECT_EQ(log_.Count(LogLevel::Warning), 0u);

  ASSERT_TRUE(Files::CreateDirectory(root_ / "folder"));
  // The folder is empty, and std::filesystem::remove would delete an empty folder, so the call has
  // to tell folders from files itself.
  EXPECT_FALSE(Files::Delete(root_ / "folder"));
  EXPECT_TRUE(Files::DirectoryExists(root_ / "folder"));
  EXPECT_TRUE(log_.Contains(LogLevel::Warning, (root_ / "folder").string()));
}

TEST_F(FilesTest, DeleteDirectoryRemovesEverythingInside) {
  ASSERT_TRUE(Files::WriteText(root_ / "tree" / "a" / "b.txt", "x"));
  ASSERT_TRUE(Files::WriteText(root_ / "tree" / "c.txt", "y"));
  EXPECT_TRUE(Files::DeleteDirectory(root_ / "tree"));
  EXPECT_FALSE(Files::DirectoryExists(root_ / "tree"));
  EXPECT_TRUE(Files::DeleteDirectory(root_ / "tree"));
  EXPECT_EQ(log_.Count(LogLevel::Warning), 0u);

  ASSERT_TRUE(Files::WriteText(root_ / "plain", "z"));
  // std::filesystem::remove_all deletes a plain file as well, so one has to be turned away before
  // it gets that far.
  EXPECT_FALSE(Files::DeleteDirectory(root_ / "plain"));
  EXPECT_TRUE(Files::Exists(root_ / "plain"));
  EXPECT_TRUE(log_.Contains(LogLevel::Warning, (root_ / "plain").string()));
}

TEST_F(FilesTest, ListFilesIsSortedHoldsOnlyFilesAndFiltersByExtension) {
  // "d.png.txt" has .png in the middle but ends in .txt, "sub/e.png" lies one level down, and
  // "folder.png", made next, has the right ending but is no file. All three have to stay out of
  // the .png list.
  for (const char* name : {"b.png", "a.png", "c.txt", "d.png.txt", "sub/e.png"})
    ASSERT_TRUE(Files::WriteText(root_ / name, ""));
  ASSERT_TRUE(Files::CreateDirectory(root_ / "folder.png"));

  EXPECT_EQ(Files::ListFiles(root_),
            (std::vector<fs::path>{root_ / "a.png", root_ / "b.png", root_ / "c.txt", root_ / "d.png.txt"}));
  const std::vector<fs::path> pngs = {root_ / "a.png", root_ / "b.png"};
  EXPECT_EQ(Files::ListFiles(root_, ".png"), pngs);
  EXPECT_EQ(Files::ListFiles(root_, "png"), pngs);
  EXPECT_EQ(log_.Count(LogLevel::Warning), 0u);
}

TEST_F(FilesTest, ListFilesOfAMissingFolderIsQuietlyEmptyButOfAFileWarns) {
  // A missing folder and a plain file both give an empty list; the warning is what tells them
  // apart.
  EXPECT_TRUE(Files::ListFiles(root_ / "none").empty());
  EXPECT_EQ(log_.Count(LogLevel::Warning), 0u);
  ASSERT_TRUE(Files::WriteText(root_ / "plain", ""));
  EXPECT_TRUE(Files::ListFiles(root_ / "plain").empty());
  EXPECT_TRUE(log_.Contains(LogLevel::Warning, (root_ / "plain").string()));
}

TEST_F(FilesTest, CopyReplacesTheTargetAndKeepsTheSource) {
  ASSERT_TRUE(Files::WriteText(root_ / "from.txt", "source"));
  ASSERT_TRUE(Files::WriteText(root_ / "to" / "copy.txt", "old"));
  EXPECT_TRUE(Files::Copy(root_ / "from.txt", root_ / "to" / "copy.txt"));
  EXPECT_EQ(Files::ReadText(root_ / "to" / "copy.txt"), "source");
  EXPECT_EQ(Files::ReadText(root_ / "from.txt"), "source");

  // A copy without a source must fail before the target is touched: "source" is still there
  // afterwards.
  EXPECT_FALSE(Files::Copy(root_ / "none.txt", root_ / "to" / "copy.txt"));
  EXPECT_TRUE(log_.Contains(LogLevel::Warning, (root_ / "none.txt").string()));
  EXPECT_EQ(Files::ReadText(root_ / "to" / "copy.txt"), "source");
}

TEST_F(FilesTest, MoveReplacesTheTargetInANewFolder) {
  ASSERT_TRUE(Files::WriteText(root_ / "from.txt", "moved"));
  // The folder "new" does not exist yet and is made by the move. The second move then replaces a
  // file already there.
  EXPECT_TRUE(Files::Move(root_ / "from.txt", root_ / "new" / "to.txt"));
  EXPECT_FALSE(Files::Exists(root_ / "from.txt"));
  EXPECT_EQ(Files::ReadText(root_ / "new" / "to.txt"), "moved");

  ASSERT_TRUE(Files::WriteText(root_ / "other.txt", "newer"));
  EXPECT_TRUE(Files::Move(root_ / "other.txt", root_ / "new" / "to.txt"));
  EXPECT_EQ(Files::ReadText(root_ / "new" / "to.txt"), "newer");
  EXPECT_EQ(log_.Count(LogLevel::Warning), 0u);

  EXPECT_FALSE(Files::Move(root_ / "other.txt", root_ / "x.txt"));
  EXPECT_TRUE(log_.Contains(LogLevel::Warning, (root_ / "other.txt").string()));
}

TEST_F(FilesTest, EveryChangeAndNoReadOrFailureTellsTheChangeListener) {
  int changes = 0;
  Files::SetChangeListener([&changes] { ++changes; });
  // Returns the count and sets it back to zero in one step, so each case below is judged by its
  // own notifications.
  const auto changed = [&changes] { return std::exchange(changes, 0); };
  // The cases run in order and lean on each other: a.txt is written and copied to c.txt, which
  // moves into d; both are then deleted, so the later deletion of a.txt finds nothing. Each call
  // returns true when it went as expected, which is why the failing ones are negated.
  const struct {
    const char* what;
    std::function<bool()> call;
    int changes;
  } cases[] = {
      {"a write", [&] { return Files::WriteText(root_ / "a.txt", "a"); }, 1},
      {"a write of bytes",
       [&] {
         return Files::WriteBytes(root_ / "b.bin", std::vector<std::uint8_t>{1, 2});
       },
       1},
      {"a copy", [&] { return Files::Copy(root_ / "a.txt", root_ / "c.txt"); }, 1},
      {"a move", [&] { return Files::Move(root_ / "c.txt", root_ / "d" / "c.txt"); }, 1},
      {"a deletion", [&] { return Files::Delete(root_ / "a.txt"); }, 1},
      {"a folder's deletion", [&] { return Files::DeleteDirectory(root_ / "d"); }, 1},
      {"a read", [&] { return Files::ReadBytes(root_ / "b.bin").has_value(); }, 0},
      {"a listing", [&] { return !Files::ListFiles(root_).empty(); }, 0},
      {"the deletion of nothing", [&] { return Files::Delete(root_ / "a.txt"); }, 0},
      {"a failed write", [&] { return !Files::WriteText(root_ / "b.bin" / "under-a-file.txt", "x"); }, 0},
      {"a failed copy", [&] { return !Files::Copy(root_ / "none.txt", root_ / "e.txt"); }, 0},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(c.call()) << c.what;
    EXPECT_EQ(changed(), c.changes) << c.what;
  }
  // The listener holds a reference to the local changes, so it must be taken away before the test
  // returns. The write after it shows that an empty function stands for no listener.
  Files::SetChangeListener({});
  ASSERT_TRUE(Files::WriteText(root_ / "after.txt", "no listener"));
  EXPECT_EQ(changed(), 0);
}

struct JoinCase {
  std::string name;
  std::optional<std::string> joined;  // relative to the base; none if refused
};

TEST(SafeJoin, KeepsNamesInsideTheirFolder) {
  const fs::path base = "/srv/base";
  // "a/../../x" goes down to depth 1, back to 0 and then to -1, which is outside, so it is
  // refused. "../base/x" is refused although it would end inside the base again. "..hidden" passes
  // because only a part that is exactly ".." climbs. The explicit length 3 keeps the zero byte,
  // where a plain literal would end at "a".
  const std::vector<JoinCase> cases = {
      {"photo.png", "photo.png"},
      {"sub/photo.png", "sub/photo.png"},
      {"", ""},
      {".", ""},
      {"./a//b/", "a/b"},
      {"a/../b", "b"},
      {"a/b/../..", ""},
      {"..hidden", "..hidden"},
      {"a..b/c", "a..b/c"},
      {"..", std::nullopt},
      {"../base/x", std::nullopt},
      {"a/../../x", std::nullopt},
      {"/etc/passwd", std::nullopt},
      {"//x", std::nullopt},
      {std::string("a\0b", 3), std::nullopt},
  };
  for (const JoinCase& c : cases) {
    // A fresh capture for each case keeps the warning of an earlier name out of the count.
    LogCapture log;
    const auto joined = SafeJoin(base, c.name);
    if (c.joined) {
      // base / "" would add a slash at the end, and "/srv/base/" does not equal "/srv/base" as a
      // path, so an empty result is compared with base itself.
      EXPECT_EQ(joined, *c.joined == "" ? base : base / *c.joined) << c.name;
      EXPECT_EQ(log.Count(LogLevel::Warning), 0u) << c.name;
    } else {
      EXPECT_EQ(joined, std::nullopt) << c.name;
      EXPECT_TRUE(log.Contains(LogLevel::Warning, base.string())) << c.name;
    }
  }
}

// Sets or clears an environment variable for the life of the object.
using testing_support::ScopedVariable;

TEST(StorageFolders, UnderRootKeepsDataAndCacheApart) {
  const auto folders = StorageFolders::UnderRoot("/tmp/user", "/game/assets");
  EXPECT_EQ(folders.persistentData, fs::path("/tmp/user/data"));
  EXPECT_EQ(folders.temporaryCache, fs::path("/tmp/user/cache"));
  EXPECT_EQ(folders.streamingAssets, fs::path("/game/assets/streaming"));
  // The settings file lies in the data folder, so emptying the cache does not touch it.
  EXPECT_EQ(folders.settingsFile, fs::path("/tmp/user/data/settings.json"));
}

TEST(StorageFolders, FollowTheXdgVariablesThenHome) {
  // HOME stays set for both halves, so the first half shows that the XDG variables win over it.
  const ScopedVariable home("HOME", "/home/player");
  {
    const ScopedVariable data("XDG_DATA_HOME", "/xdg/data");
    const ScopedVariable cache("XDG_CACHE_HOME", "/xdg/cache");
    const auto folders = StorageFolders::FromEnvironment("assets");
    EXPECT_EQ(folders.persistentData, fs::path("/xdg/data/lipstick"));
    EXPECT_EQ(folders.temporaryCache, fs::path("/xdg/cache/lipstick"));
    EXPECT_EQ(folders.settingsFile, fs::path("/xdg/data/lipstick/settings.json"));
    EXPECT_EQ(folders.streamingAssets, fs::path("assets/streaming"));
  }
  // A relative XDG path is not to be used; an empty one is as good as none.
  const ScopedVariable data("XDG_DATA_HOME", "relative/data");
  const ScopedVariable cache("XDG_CACHE_HOME", "");
  const auto folders = StorageFolders::FromEnvironment("assets");
  EXPECT_EQ(folders.persistentData, fs::path("/home/player/.local/share/lipstick"));
  EXPECT_EQ(folders.temporaryCache, fs::path("/home/player/.cache/lipstick"));
}

TEST(StorageFolders, WithoutHomeGoUnderTheCurrentFolder) {
  // A null value clears the variable, unlike the empty text used for the cache in the test above.
  const ScopedVariable home("HOME", nullptr);
  const ScopedVariable data("XDG_DATA_HOME", nullptr);
  const ScopedVariable cache("XDG_CACHE_HOME", nullptr);
  const auto folders = StorageFolders::FromEnvironment("assets");
  // Without a home, data and cache share one folder as subfolders, and the path is absolute
  // because current_path() is.
  const fs::path root = fs::current_path() / ".lipstick";
  EXPECT_EQ(folders.persistentData, root / "data");
  EXPECT_EQ(folders.temporaryCache, root / "cache");
}

}  // namespace
