// The check for an operand that an operation of the library needs: a missing
// scene object, component or transform (empty or destroyed) is reported as
// "<Class>-><Operation>: [<operand>] is missing" and the operation gives its
// neutral result instead of touching it.
#pragma once

#include "platform/base/object.h"

namespace Brenn::Core::detail {

// True (after logging the error) when the object fails the liveness test.
bool Missing(const platform::Object* object, const char* operation, const char* operand);

}  // namespace Brenn::Core::detail
