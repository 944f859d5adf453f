// Marks an enumeration field as a set of flags, so that the field's editor
// shows one switch per flag rather than one choice; `DisplayName`, when given,
// is the label it shows. The safe-area fitter marks its fit mode with it.
#pragma once

#include <string>
#include <utility>

namespace Ferrano {

class EnumFlagAttribute {
 public:
  EnumFlagAttribute() = default;
  explicit EnumFlagAttribute(std::string displayName) : displayName_(std::move(displayName)) {}

  const std::string& DisplayName() const { return displayName_; }

 private:
  std::string displayName_;
};

}  // namespace Ferrano
