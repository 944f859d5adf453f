// A call of an operation by name, authored in a stage file: the target (a
// component, or a scene object whose first component with that operation
// takes the call), the operation's name and its argument. Buttons and event
// triggers hold lists of them.
//
//   { "target": {"ref": "level"}, "operation": "PaintedFinish" }
//   { "target": {"ref": "brush"}, "operation": "SetSize", "float": 0.5 }
//
// The argument given is the one that fits the operation: "int", "float",
// "string" or "object"; a missing one is the type's zero value.
#pragma once

#include "platform/base/field_transfer.h"
#include "platform/base/object.h"

#include <string>
#include <vector>

namespace platform {

struct OperationBinding {
  Ref<Object> target;
  std::string operation;
  int intArgument = 0;
  float floatArgument = 0;
  std::string stringArgument;
  Ref<Object> objectArgument;

  void Transfer(FieldTransfer& t);
  // Logs and does nothing when the target is missing or has no such
  // operation; what the operation throws reaches the caller.
  void Invoke() const;
};

// Invokes every binding in order; a binding that throws is logged under
// `owner` and the rest still run.
void InvokeBindings(const std::vector<OperationBinding>& bindings, const Object& owner, const char* what);

}  // namespace platform
