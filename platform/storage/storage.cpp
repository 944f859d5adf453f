/*
 * Reads, writes, lists, moves and deletes whole files, and works out which folders the game uses.
 * Both text and byte reads run through ReadWhole, and both kinds of write through WriteAtomically,
 * which first asks WriteTarget what the path really names. Copy is built from a read and a write,
 * and Move falls back to Copy and Delete when a rename cannot cross file systems. Operations that
 * change files end in Changed, which calls one process-wide listener. Failures are logged where
 * they are found, so a caller that gets false from a helper here passes it on without a second
 * warning.
 */
#include "platform/storage/storage.h"

#include "platform/base/log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <utility>

namespace platform {
namespace fs = std::filesystem;

namespace {

std::function<void()>& ChangeListener() {
  static auto* listener = new std::function<void()>();  // lives as long as the process
  return *listener;
}

// The files changed: the host's listener hears of it.
bool Changed() {
  // The listener runs on the calling thread before the operation returns, so one that itself
  // writes through Files is entered again from inside its own call. The test is needed because
  // calling an empty std::function throws.
  if (const auto& listener = ChangeListener()) listener();
  // Constant, so that a successful operation can end in `return Changed();`.
  return true;
}

// Reads errno, so it has to run before any other call that could overwrite it.
std::string LastError() { return std::error_code(errno, std::generic_category()).message(); }

// Covers the many early returns of ReadWhole. WriteAtomically closes by hand instead, because
// there the result of close decides whether the write succeeded.
struct CloseOnExit {
  int fd;
  ~CloseOnExit() { ::close(fd); }
};

// Buffer is std::string or a byte vector. The limit is inclusive: a file of exactly maxBytes is
// read. An empty file gives an empty buffer, which is distinct from nullopt.
template <typename Buffer>
std::optional<Buffer> ReadWhole(const fs::path& file, std::uintmax_t maxBytes) {
  const auto fail = [&file](std::string_view reason) {
    Log::Warning("cannot read '{}': {}", file.string(), reason);
    return std::nullopt;
  };
  // Non-blocking so that a pipe at the path is refused below instead of hanging.
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return fail(LastError());
  const CloseOnExit closer{fd};
  struct stat info {};
  if (::fstat(fd, &info) != 0) return fail(LastError());
  if (!S_ISREG(info.st_mode)) return fail("not a regular file");
  const auto tooLarge = [&](std::uintmax_t size) {
    return fail(fmt::format("{} bytes is more than the {} bytes such a file may have", size, maxBytes));
  };
  if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) return tooLarge(static_cast<std::uintmax_t>(info.st_size));
  Buffer data;
  // The reported size only saves reallocations. The loop reads until end of file, so a file that
  // shrank, grew or reports size 0 (as many under /proc do) still yields what is really there.
  data.reserve(static_cast<std::size_t>(info.st_size));
  std::array<char, 64 * 1024> chunk;
  for (;;) {
    const ssize_t count = ::read(fd, chunk.data(), chunk.size());
    if (count == 0) break;
    if (count < 0) {
      if (errno == EINTR) continue;
      return fail(LastError());
    }
    // Added before the bound is checked, so the buffer can pass maxBytes by at most one chunk of
    // 65536 bytes.
    data.insert(data.end(), chunk.data(), chunk.data() + count);
    // A file that grows while it is read is held to the same bound.
    if (data.size() > maxBytes) return tooLarge(data.size());
  }
  return data;
}

// On false, errno still holds the cause for the caller's LastError. Empty data succeeds without a
// single write, which leaves an empty file.
bool WriteAll(int fd, std::span<const std::byte> data) {
  while (!data.empty()) {
    const ssize_t count = ::write(fd, data.data(), data.size());
    if (count < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // write may take fewer bytes than offered: if 4 of 10 are accepted, the next round offers the
    // remaining 6.
    data = data.subspan(static_cast<std::size_t>(count));
  }
  return true;
}

// A replaced file keeps its permissions; a new one is readable by all and
// writable by its owner, as files made under the usual umask are.
mode_t PermissionsFor(const fs::path& file) {
  // The mask drops the file type bits from st_mode and keeps the permission, setuid, setgid and
  // sticky bits.
  struct stat info {};
  return ::stat(file.c_str(), &info) == 0 ? static_cast<mode_t>(info.st_mode & 07777) : mode_t{0644};
}

// Makes the rename itself durable. Some file systems refuse to sync a
// folder; the new file is in place by then, so that is not a failure.
void SyncFolder(const fs::path& folder) {
  // A bare file name has an empty parent path, which means the current folder.
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// The file a write at the path replaces: the path itself, or the end of the
// chain of symbolic links at it (a link is written through, not replaced).
// nullopt when the links loop or something other than a regular file is there.
std::optional<fs::path> WriteTarget(const fs::path& path, std::string& refusal) {
  constexpr int kMaxLinks = 40;  // as the system's own lookup allows
  fs::path target = path;
  for (int links = 0;; ++links) {
    std::error_code error;
    const fs::file_status status = fs::symlink_status(target, error);
    // Missing is tested before the error, since a missing path may set one too. A link whose end
    // does not exist therefore gives that end as the target, and the write creates it.
    if (status.type() == fs::file_type::not_found || fs::is_regular_file(status)) return target;
    if (!fs::is_symlink(status)) {
      refusal = error ? error.message() : "it is not a regular file, and is left as it is";
      return std::nullopt;
    }
    // Forty links are followed; a path that is still a link after that is refused.
    if (links == kMaxLinks) {
      refusal = "its symbolic links do not end";
      return std::nullopt;
    }
    const fs::path next = fs::read_symlink(target, error);
    if (error) {
      refusal = error.message();
      return std::nullopt;
    }
    // A relative link counts from the folder the link is in: /a/b/link pointing to ../c becomes
    // /a/b/../c.
    target = next.is_absolute() ? next : target.parent_path() / next;
  }
}

bool WriteAtomically(const fs::path& path, std::span<const std::byte> data) {
  std::string refusal;
  const std::optional<fs::path> target = WriteTarget(path, refusal);
  if (!target) {
    Log::Warning("cannot write '{}': {}", path.string(), refusal);
    return false;
  }
  const fs::path& file = *target;
  const auto fail = [&path](std::string_view step, const std::string& reason) {
    Log::Warning("cannot write '{}': {}: {}", path.string(), step, reason);
    return false;
  };
  const fs::path folder = file.parent_path();
  if (!folder.empty() && !Files::CreateDirectory(folder)) return false;

  // A name of its own for every write, so that an interrupted write's
  // leftover is never mistaken for, or mixed into, this one.
  std::string temporary = file.string() + ".tmp-XXXXXX";
  // mkostemp replaces the six X's in place, so the string must be writable and afterwards holds
  // the real name. The file starts out accessible to its owner only, hence the fchmod below.
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return fail("cannot create a temporary file beside it", LastError());
  // Stays null while everything succeeds; the first failure sets it and skips the remaining steps.
  // The fsync has to precede the rename, or a crash could leave the final name on data that never
  // reached the disk.
  const char* step = nullptr;
  if (!WriteAll(fd, data))
    step = "cannot write the temporary file";
  else if (::fchmod(fd, PermissionsFor(file)) != 0)
    step = "cannot set the temporary file's permissions";
  else if (::fsync(fd) != 0)
    step = "cannot flush the temporary file";
  // Taken before close, which could overwrite errno.
  std::string reason = step ? LastError() : std::string();
  // close comes first in the condition so that it runs even after a failure. Its own error is
  // reported only if no earlier step failed.
  if (::close(fd) != 0 && !step) {
    step = "cannot close the temporary file";
    reason = LastError();
  }
  std::error_code renameError;
  if (!step) {
    fs::rename(temporary, file, renameError);
    if (renameError) {
      step = "cannot replace it";
      reason = renameError.message();
    }
  }
  if (step) {
    ::unlink(temporary.c_str());
    return fail(step, reason);
  }
  SyncFolder(folder);
  return Changed();
}

// Makes a NUL visible as the two characters \0, so a refused name is logged in full.
std::string Printable(std::string_view name) {
  std::string out;
  for (const char c : name) {
    if (c == '\0')
      out += "\\0";
    else
      out += c;
  }
  return out;
}

StorageFolders Folders(fs::path persistentData, fs::path temporaryCache, const fs::path& assetsFolder) {
  StorageFolders folders;
  // Must come before persistentData is moved from, or the name would be joined to an emptied path.
  folders.settingsFile = persistentData / "settings.json";
  folders.persistentData = std::move(persistentData);
  folders.temporaryCache = std::move(temporaryCache);
  folders.streamingAssets = assetsFolder / "streaming";
  return folders;
}

// The XDG base folder in the variable, else HOME joined with its default.
std::optional<fs::path> UserBaseFolder(const char* xdgVariable, const char* underHome) {
  // An unset, empty or relative value falls through to HOME.
  if (const char* xdg = std::getenv(xdgVariable); xdg != nullptr && fs::path(xdg).is_absolute()) return fs::path(xdg);
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return fs::path(home) / underHome;
  return std::nullopt;
}

}  // namespace

bool Files::Exists(const fs::path& file) {
  std::error_code ignored;
  return fs::is_regular_file(file, ignored);
}

bool Files::DirectoryExists(const fs::path& folder) {
  std::error_code ignored;
  return fs::is_directory(folder, ignored);
}

bool Files::CreateDirectory(const fs::path& folder) {
  std::error_code error;
  fs::create_directories(folder, error);
  // Success is judged by the folder being there, not by the error, so a folder that another
  // process creates at the same moment counts.
  if (DirectoryExists(folder)) return true;
  Log::Warning("cannot create the folder '{}': {}", folder.string(),
               error ? error.message() : "another file is in the way");
  return false;
}

std::optional<std::string> Files::ReadText(const fs::path& file, std::uintmax_t maxBytes) {
  return ReadWhole<std::string>(file, maxBytes);
}

std::optional<std::vector<std::uint8_t>> Files::ReadBytes(const fs::path& file, std::uintmax_t maxBytes) {
  return ReadWhole<std::vector<std::uint8_t>>(file, maxBytes);
}

bool Files::WriteText(const fs::path& file, std::string_view text) {
  return WriteAtomically(file, std::as_bytes(std::span(text.data(), text.size())));
}

bool Files::WriteBytes(const fs::path& file, std::span<const std::uint8_t> bytes) {
  return WriteAtomically(file, std::as_bytes(bytes));
}

// The temporary file of a write still in progress matches as well, and losing it makes that
// write's rename fail, so call this only while nothing is writing into the folder.
void Files::RemoveInterruptedWrites(const fs::path& folder, std::string_view name) {
  // WriteAtomically's temporary names: the file's, ".tmp-" and six letters or digits.
  constexpr std::string_view kMark = ".tmp-";
  constexpr size_t kUnique = 6;
  for (const auto& file : ListFiles(folder)) {
    const std::string leftover = file.filename().string();
    // Requires at least one character before the mark, and keeps the subtraction below from
    // wrapping around.
    if (leftover.size() < kMark.size() + kUnique + 1) continue;
    // For "settings.json.tmp-aB3xY9", 24 characters long, mark is 24 - 6 - 5 = 13, the length of
    // "settings.json".
    const size_t mark = leftover.size() - kUnique - kMark.size();
    const bool unique =
        std::all_of(leftover.end() - kUnique, leftover.end(), [](unsigned char c) { return std::isalnum(c) != 0; });
    if (!unique || leftover.compare(mark, kMark.size(), kMark) != 0) continue;
    if (!name.empty() && leftover.compare(0, mark, name) != 0) continue;
    Delete(file);
  }
}

bool Files::Delete(const fs::path& file) {
  std::error_code error;
  // Looks at the link, not its target: a link is deleted itself, even one that points to a folder.
  const fs::file_status status = fs::symlink_status(file, error);
  if (status.type() == fs::file_type::not_found) return true;
  if (fs::is_directory(status)) {
    Log::Warning("cannot delete '{}': it is a folder", file.string());
    return false;
  }
  if (fs::remove(file, error)) return Changed();
  // Something else removed the file after the check above; the goal is met, but the listener is
  // not told since nothing was changed here.
  if (!error) return true;
  Log::Warning("cannot delete '{}': {}", file.string(), error.message());
  return false;
}

bool Files::DeleteDirectory(const fs::path& folder) {
  std::error_code error;
  if (fs::symlink_status(folder, error).type() == fs::file_type::not_found) return true;
  if (!DirectoryExists(folder)) {
    Log::Warning("cannot delete the folder '{}': it is not a folder", folder.string());
    return false;
  }
  // A link to a folder passes the check above, but remove_all removes just the link and leaves the
  // folder it points to.
  fs::remove_all(folder, error);
  if (!error) return Changed();
  Log::Warning("cannot delete the folder '{}': {}", folder.string(), error.message());
  return false;
}

std::vector<fs::path> Files::ListFiles(const fs::path& folder, std::string_view extension) {
  std::error_code error;
  if (fs::symlink_status(folder, error).type() == fs::file_type::not_found) return {};
  // path::extension includes the dot, so "png" is turned into ".png". An empty string stays empty
  // and lets every regular file through.
  const std::string wanted =
      extension.empty() || extension.front() == '.' ? std::string(extension) : "." + std::string(extension);
  std::vector<fs::path> files;
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
    std::error_code ignored;
    if (!entry->is_regular_file(ignored)) continue;
    if (!wanted.empty() && entry->path().extension() != wanted) continue;
    files.push_back(entry->path());
  }
  // A listing that fails midway is discarded, so callers never get a partial one.
  if (error) {
    Log::Warning("cannot list the folder '{}': {}", folder.string(), error.message());
    return {};
  }
  // Directory iteration has no defined order.
  std::sort(files.begin(), files.end());
  return files;
}

// The source is held in memory, so one larger than kMaxReadBytes is refused before the target is
// touched. The source's permissions are not carried over; the target's are kept, or the default
// for a new file applies.
bool Files::Copy(const fs::path& from, const fs::path& to) {
  const auto bytes = ReadBytes(from);
  return bytes && WriteBytes(to, *bytes);
}

bool Files::Move(const fs::path& from, const fs::path& path) {
  if (!Exists(from)) {
    Log::Warning("cannot move '{}' to '{}': no such file", from.string(), path.string());
    return false;
  }
  std::string refusal;
  const std::optional<fs::path> target = WriteTarget(path, refusal);
  if (!target) {
    Log::Warning("cannot move '{}' to '{}': {}", from.string(), path.string(), refusal);
    return false;
  }
  const fs::path& to = *target;
  const fs::path folder = to.parent_path();
  if (!folder.empty() && !CreateDirectory(folder)) return false;
  std::error_code error;
  fs::rename(from, to, error);
  if (!error) return Changed();
  // The source is deleted only once the copy is in place, so a failed copy loses nothing. The
  // listener hears of both steps.
  if (error == std::errc::cross_device_link) return Copy(from, to) && Delete(from);
  Log::Warning("cannot move '{}' to '{}': {}", from.string(), to.string(), error.message());
  return false;
}

std::optional<fs::path> SafeJoin(const fs::path& base, std::string_view relative) {
  const auto reject = [&](std::string_view reason) {
    Log::Warning("refused the name '{}' under '{}': {}", Printable(relative), base.string(), reason);
    return std::nullopt;
  };
  // System calls stop at a NUL, so the path opened would differ from the one checked here.
  if (relative.find('\0') != std::string_view::npos) return reject("it contains a NUL character");
  const fs::path name{std::string(relative)};
  // Joining an absolute path with /= would discard base altogether.
  if (name.has_root_path()) return reject("it is absolute");
  // Used as a stack: "a/../b" pushes a, pops it and pushes b, while "a/../../b" meets its second
  // ".." with the stack empty and is refused.
  std::vector<fs::path> parts;
  for (const fs::path& part : name) {
    // A trailing slash produces an empty last part.
    if (part.empty() || part == ".") continue;
    if (part != "..") {
      parts.push_back(part);
    } else if (parts.empty()) {
      return reject("it leads out of the folder");
    } else {
      parts.pop_back();
    }
  }
  fs::path joined = base;
  for (const fs::path& part : parts) joined /= part;
  return joined;
}

void Files::SetChangeListener(std::function<void()> listener) { ChangeListener() = std::move(listener); }

StorageFolders StorageFolders::FromEnvironment(const fs::path& assetsFolder) {
  std::error_code error;
  const fs::path fallback = fs::current_path(error) / ".lipstick";
  const auto data = UserBaseFolder("XDG_DATA_HOME", ".local/share");
  const auto cache = UserBaseFolder("XDG_CACHE_HOME", ".cache");
  // Each folder falls back separately: with only an absolute XDG_DATA_HOME set and no HOME, data
  // goes there while the cache goes under the fallback.
  return Folders(data ? *data / "lipstick" : fallback / "data", cache ? *cache / "lipstick" : fallback / "cache",
                 assetsFolder);
}

StorageFolders StorageFolders::UnderRoot(const fs::path& root, const fs::path& assetsFolder) {
  return Folders(root / "data", root / "cache", assetsFolder);
}

}  // namespace platform
