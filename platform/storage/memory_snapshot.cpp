/*
 * Formats the registry's per-type object counts and bytes as tab-separated rows, sums both for a
 * closing total row and hands the text over in one write.
 */
#include "platform/storage/memory_snapshot.h"

#include "platform/base/log.h"
#include "platform/base/object_registry.h"
#include "platform/storage/storage.h"

#include <fmt/format.h>

namespace platform {

bool WriteMemorySnapshot(std::filesystem::path file) {
  // The suffix is appended, not swapped in: "run.txt" becomes "run.txt.snap", while "run.snap"
  // stays as it is.
  if (file.extension() != ".snap") file += ".snap";
  const auto stats = ObjectRegistry::Instance().StatsByType();
  size_t count = 0, bytes = 0;
  std::string text = "# lipstick memory snapshot\n# type\tcount\tbytes\n";
  for (const auto& [type, entry] : stats) {
    text += fmt::format("{}\t{}\t{}\n", type, entry.count, entry.bytes);
    count += entry.count;
    bytes += entry.bytes;
  }
  text += fmt::format("total\t{}\t{}\n", count, bytes);
  if (!Files::WriteText(file, text)) {
    Log::Error("WriteMemorySnapshot: cannot write '{}'", file.string());
    return false;
  }
  Log::Info("Memory snapshot written to {}", file.string());
  return true;
}

}  // namespace platform
