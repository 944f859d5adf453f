// Memory snapshots: the live engine objects by type, with their counts and
// approximate sizes, written to a ".snap" text file.
#pragma once

#include <filesystem>

namespace platform {

// Writes the snapshot atomically; the extension ".snap" is added when the
// path has another. Returns false (after logging) when the file cannot be written.
bool WriteMemorySnapshot(std::filesystem::path file);

}  // namespace platform
