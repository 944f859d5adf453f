// Files and folders: whole-file reads, atomic whole-file writes, listing,
// copying and moving, the joining of caller-supplied names under a folder,
// and the folders where the game keeps its data.
//
// Nothing here throws. A failure logs a warning that names the path and
// returns false, std::nullopt or an empty list. Asking about, deleting or
// listing something that is not there is not a failure: Delete and
// DeleteDirectory of a missing path succeed, ListFiles of a missing folder
// is empty.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Files {
 public:
  // A regular file (or a link to one) is at the path.
  static bool Exists(const std::filesystem::path& file);
  static bool DirectoryExists(const std::filesystem::path& folder);
  // Creates the folder and its parents; true if it exists afterwards.
  static bool CreateDirectory(const std::filesystem::path& folder);

  // Whole-file reads refuse (with a warning) a file larger than `maxBytes`,
  // so a damaged or hostile file cannot make the game hold all of it.
  static constexpr std::uintmax_t kMaxReadBytes = 256u << 20;
  static std::optional<std::string> ReadText(const std::filesystem::path& file,
                                             std::uintmax_t maxBytes = kMaxReadBytes);
  static std::optional<std::vector<std::uint8_t>> ReadBytes(const std::filesystem::path& file,
                                                            std::uintmax_t maxBytes = kMaxReadBytes);

  // Atomic: the data goes to a temporary file beside the target, is flushed
  // to the disk, and then renamed over the target, so a crash leaves either
  // the old file or the new one, never a mix. The parent folder is created
  // if needed. A leftover temporary file of an interrupted write is ignored.
  // A symbolic link is written through (its target is replaced); anything
  // else that is not a regular file (a folder, a device, a pipe) is refused.
  static bool WriteText(const std::filesystem::path& file, std::string_view text);
  static bool WriteBytes(const std::filesystem::path& file, std::span<const std::uint8_t> bytes);

  // Deletes the temporary files that writes into the folder left when they
  // were cut short (the process killed): "<name>.tmp-XXXXXX". With a name,
  // only those of that file.
  static void RemoveInterruptedWrites(const std::filesystem::path& folder, std::string_view name = {});

  // Deletes a file (not a folder); true if no file is there afterwards.
  static bool Delete(const std::filesystem::path& file);
  // Deletes a folder with everything in it; true if it is gone afterwards.
  static bool DeleteDirectory(const std::filesystem::path& folder);

  // The regular files directly inside the folder, sorted by path. With an
  // extension (".png", or "png"), only the files whose last extension is
  // exactly that one.
  static std::vector<std::filesystem::path> ListFiles(const std::filesystem::path& folder,
                                                      std::string_view extension = {});

  // Copies a file, replacing the target atomically.
  static bool Copy(const std::filesystem::path& from, const std::filesystem::path& to);
  // Moves a file, replacing the target as a write does (through a symbolic
  // link, never over what is not a regular file); works across file systems.
  static bool Move(const std::filesystem::path& from, const std::filesystem::path& to);

  // Called after every change the calls above make to the files (a write, a
  // copy, a move, a deletion that removed something), once it has been
  // made. A host whose files must be written back to be kept installs one:
  // a browser page keeps its folders in IndexedDB. Process-wide; an empty
  // function removes it.
  static void SetChangeListener(std::function<void()> listener);
};

// The path of a caller-supplied relative name under base, or std::nullopt
// (with a warning) if the name is absolute, contains a NUL character or has
// ".." components that climb above base. ".." inside the name is resolved
// ("a/../b" is base/b); an empty name is base itself. The check is lexical:
// a symbolic link inside base is followed like any folder.
std::optional<std::filesystem::path> SafeJoin(const std::filesystem::path& base, std::string_view relative);

// Where the game keeps its files. The folders are created by whoever writes
// into them first, not here.
struct StorageFolders {
  std::filesystem::path persistentData;   // XDG_DATA_HOME/lipstick, else ~/.local/share/lipstick
  std::filesystem::path temporaryCache;   // XDG_CACHE_HOME/lipstick, else ~/.cache/lipstick
  std::filesystem::path streamingAssets;  // <assets folder>/streaming
  std::filesystem::path settingsFile;     // persistentData / "settings.json"

  // The user's folders. An XDG variable counts only when it holds an
  // absolute path; without HOME, the folders go under ./.lipstick (as
  // UnderRoot would put them).
  static StorageFolders FromEnvironment(const std::filesystem::path& assetsFolder);
  // root/data and root/cache: for tests and a user folder given on the
  // command line.
  static StorageFolders UnderRoot(const std::filesystem::path& root, const std::filesystem::path& assetsFolder);
};

}  // namespace platform
