// Older helpers: whole-number parsing (the data tables' thresholds), the
// first active child, an animator clip's length and components below a
// transform. The texture conversions of Util are in libs/services/capture.
//
// Numbers are parsed the same on every device, whatever its locale: an
// optional sign, decimal digits, white space around them, nothing else.
#pragma once

#include "platform/scene/scene.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace platform {
class Animator;
}

namespace Util {

// With a "+" in the text, every "+" is removed first ("12+" and "1+2" give
// 12); then the text must be a signed 32-bit decimal number with optional
// white space around it. Throws std::invalid_argument for any other text
// and std::out_of_range for a number beyond 32 bits.
std::int32_t ParseToMinInt2(std::string_view pText);
// The number parse alone: a signed 32-bit decimal number with optional
// white space around it; throws as ParseToMinInt2 does.
std::int32_t ParseInt32(std::string_view text);
// The same number parse without the "+" rule; 0 for any text that is not one.
std::int32_t ConvertStringToInt32(std::string_view pMsg);

bool IsNullOrEmpty(const char* s);
bool IsNullOrEmpty(std::string_view s);

// Seconds of the first clip of the animator's controller with exactly that
// name; 0 when there is none (or no animator or controller).
float animClipLength(const platform::Animator* pAnimator, std::string_view pClipName);

// The first element whose parent object has its own active flag set (an
// element without a parent does not count); nullptr when none does.
platform::SceneObject* GetActiveSceneObject(const std::vector<platform::SceneObject*>& list);
// The object of the first direct child whose own active flag is set.
platform::SceneObject* GetActiveSceneObject(const platform::Transform* pTransform);

// Every T on the object of pParent and below it, skipping inactive
// objects, depth first.
template <class T>
std::vector<T*> GetT(const platform::Transform* pParent) {
  if (!platform::IsAlive(pParent)) return {};
  return pParent->GetSceneObject()->GetComponentsInChildren<T>(false);
}

}  // namespace Util
