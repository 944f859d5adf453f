/*
 * Turns the liveness test into a logged guard, so that callers can return early when it gives
 * true.
 */
#include "libs/core/missing.h"

#include "platform/base/log.h"

namespace Brenn::Core::detail {

bool Missing(const platform::Object* object, const char* operation, const char* operand) {
  if (platform::IsAlive(object)) return false;
  platform::Log::Error("{}: [{}] is missing", operation, operand);
  return true;
}

}  // namespace Brenn::Core::detail
