// Markers for editor tooling that describes fields: how an enumeration field
// is shown as a set of flags, and which fields are shown read-only. The
// running game never reads them.
#pragma once

#include <string>
#include <utility>

namespace Brenn::Core {

// An enumeration field shown as a set of flags, under DisplayName if given.
struct EnumFlagAttribute {
  EnumFlagAttribute() = default;
  explicit EnumFlagAttribute(std::string name) : DisplayName(std::move(name)) {}

  std::string DisplayName;
};

// A field shown read-only; with OnlyOnPlayMode only while the game runs.
struct ReadOnlyAttribute {
  ReadOnlyAttribute() = default;
  explicit ReadOnlyAttribute(bool onlyOnPlayMode) : OnlyOnPlayMode(onlyOnPlayMode) {}

  bool OnlyOnPlayMode = false;
};

}  // namespace Brenn::Core
