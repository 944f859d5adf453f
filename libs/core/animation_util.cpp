#include "libs/core/animation_util.h"

#include "libs/core/missing.h"

namespace Brenn::Core {

using platform::AnimationClip;
using platform::AnimationState;

AnimationState* AnimationUtil::GetAnimState(platform::Animation* anim, const std::string& clipName) {
  if (detail::Missing(anim, "AnimationUtil->GetAnimState", "anim")) return nullptr;
  const AnimationClip* clip = nullptr;
  if (clipName.empty()) {
    clip = anim->Clip();
  } else if (const AnimationState* named = anim->GetState(clipName)) {
    clip = named->Clip();
  }
  return platform::IsAlive(clip) ? anim->GetState(clip->Name()) : nullptr;
}

void AnimationUtil::Sample(platform::Animation* anim, float time, const std::string& clipName, bool normalized) {
  AnimationState* state = GetAnimState(anim, clipName);
  if (state == nullptr) return;
  anim->Play(state->Name());
  if (normalized) {
    state->SetNormalizedTime(time);
  } else {
    state->SetTime(time);
  }
  state->SetEnabled(true);
  anim->Sample();
  state->SetEnabled(false);
}

void AnimationUtil::Sample(platform::Animator* animator, float time, const std::string& stateName, bool normalized) {
  if (detail::Missing(animator, "AnimationUtil->Sample", "animator")) return;
  if (normalized) {
    animator->Play(stateName, 0, time);
  } else {
    animator->PlayInFixedTime(stateName, 0, time);
  }
  animator->Update(0.0f);
}

}  // namespace Brenn::Core
