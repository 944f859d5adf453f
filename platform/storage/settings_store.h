// The persisted key-value store: string, integer and float values by key.
//
// Each value keeps the type it was set with; reading it as another type
// gives the default. Every change is saved at once with an atomic write, so
// a crash never loses a value that was stored before it.
//
// The store keeps what it can of a damaged file:
// - a value it cannot read is dropped alone, with a warning naming the key;
// - a file of a newer version gives the keys this version can read;
// - a file that is not a settings file at all gives no settings;
// in each case the file itself is left as it is until a key changes, and is
// then copied to "<file>.corrupt-<n>" before it is rewritten (the newest
// kMaxBadCopies copies are kept). A file that cannot be read at all (no
// permission, an I/O error, too large) is never written: the store runs in
// memory, with a warning.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace platform {

class SettingsStore {
 public:
  // A stored value with its type.
  using Value = std::variant<std::string, int, float>;
  static constexpr int kVersion = 1;
  static constexpr int kMaxBadCopies = 5;
  // A larger file is not read (and so never written).
  static constexpr std::uintmax_t kMaxFileBytes = 4u << 20;
  // Values of the file nested deeper than this (counting from the top of the
  // file) are dropped with their key named; what is stored is two deep.
  static constexpr int kMaxValueDepth = 16;

  // Loads the file if there is one.
  explicit SettingsStore(std::filesystem::path file);
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
  int GetInt(std::string_view key, int defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0) const;

  // A key or string that is not valid UTF-8, or a float that is not finite,
  // cannot be stored: the call logs a warning and changes nothing.
  void SetString(std::string_view key, std::string_view value);
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);

  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Writes the whole store; false (with a warning) if the file could not be
  // written, in which case the file keeps what it held before.
  bool Save();
  // A change is not in the file yet (its save failed, or none was made).
  bool HasUnsavedChanges() const { return unsaved_; }
  // The file could not be read, so the store keeps its values in memory only.
  bool InMemoryOnly() const { return memoryOnly_; }
  const std::filesystem::path& File() const { return file_; }

 private:
  template <typename T>
  const T* Find(std::string_view key) const;
  void Set(std::string_view key, Value value);
  void Load();
  // Copies the file aside before it is first rewritten; false if that fails.
  bool KeepBadCopy();

  std::filesystem::path file_;
  std::map<std::string, Value, std::less<>> values_;
  bool memoryOnly_ = false;
  // The file holds what this store will not write back.
  bool keepCopy_ = false;
  bool unsaved_ = false;
};

}  // namespace platform
