// AnimationUtil: the state of a legacy animation's clip, and posing an object
// at a moment of a clip or of an animator state at once, without waiting for
// the next frame. AnimationExtensions offers the same on a component passed
// by reference. A missing component is logged and nothing happens.
#pragma once

#include "platform/animation/animation.h"
#include "platform/animation/animator.h"

#include <string>

namespace Brenn::Core {

class AnimationUtil {
 public:
  // The state named after the clip: the default clip when clipName is empty,
  // else the clip of the state of that name. nullptr when there is no clip.
  static platform::AnimationState* GetAnimState(platform::Animation* anim, const std::string& clipName = "");
  // Plays the clip's state, moves it to `time` (seconds, or 0 to 1 when
  // normalized), applies the pose once and disables the state again.
  static void Sample(platform::Animation* anim, float time, const std::string& clipName = "", bool normalized = false);
  // Plays the state on layer 0 from `time` (seconds, or normalised) and poses
  // it now with an update of no time.
  static void Sample(platform::Animator* animator, float time, const std::string& stateName, bool normalized = false);
};

class AnimationExtensions {
 public:
  static platform::AnimationState* GetAnimState(platform::Animation& anim, const std::string& clipName = "") {
    return AnimationUtil::GetAnimState(&anim, clipName);
  }
  static void Sample(platform::Animation& anim, float time, const std::string& clipName = "", bool normalized = false) {
    AnimationUtil::Sample(&anim, time, clipName, normalized);
  }
  static void Sample(platform::Animator& animator, float time, const std::string& stateName, bool normalized = false) {
    AnimationUtil::Sample(&animator, time, stateName, normalized);
  }
};

}  // namespace Brenn::Core
