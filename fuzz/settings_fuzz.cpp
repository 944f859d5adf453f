// The settings file: the input is the file the store finds at start; the
// store reads what it can, a change is saved (copying a bad file first),
// and the saved file reads back the same.
#include "fuzz_support.h"

#include "platform/storage/settings_store.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  static const std::filesystem::path folder = fuzzing::ScratchFolder() / "settings";
  const std::filesystem::path file = folder / "settings.json";
  fuzzing::Quiet();
  platform::Files::WriteBytes(file, fuzzing::Bytes(data, size));
  platform::SettingsStore store(file);
  const int runs = store.GetInt("runs") % 1000 + 1;
  store.SetInt("runs", runs);
  if (!store.InMemoryOnly()) {
    const platform::SettingsStore again(file);
    if (again.GetInt("runs") != runs) __builtin_trap();
  }
  return 0;
}
