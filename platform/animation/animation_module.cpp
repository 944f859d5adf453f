/*
 * Gives the engine its animation file loaders and the two steps that play them each frame.
 * RegisterAnimation adds the types and ties each file ending to a loader, which returns the object
 * read or null. The frame hooks then step the enabled components with the frame's delta time.
 */
#include "platform/animation/animation_module.h"

#include "platform/animation/animation.h"
#include "platform/animation/animator.h"
#include "platform/scene/enabled_list.h"
#include "platform/scene/engine.h"
#include "platform/scene/resources.h"
#include "platform/scene/time.h"

namespace platform {

namespace {

std::shared_ptr<Object> LoadClip(const std::filesystem::path& file, std::string_view) {
  return ReadAssetObject<AnimationClip>(file);
}

std::shared_ptr<Object> LoadController(const std::filesystem::path& file, std::string_view) {
  auto controller = ReadAssetObject<AnimatorController>(file);
  if (controller == nullptr) return nullptr;
  // Clips written inside the file live as long as the controller.
  for (AnimationClip* clip : controller->AnimationClips()) clip->SetSurvivesStageLoads(true);
  return controller;
}

}  // namespace

void RegisterAnimation(Engine& engine) {
  if (!engine.BeginModule("animation", {"render"})) return;
  engine.Types().Add<AnimationClip, Animation, AnimatorController, Animator>();
  engine.GetResources().AddLoader({&AnimationClip::StaticType(), {".anim.json"}, LoadClip});
  engine.GetResources().AddLoader({&AnimatorController::StaticType(), {".controller.json"}, LoadController});
  // Both hooks share one phase, and this one is added first. Where an Animation and an Animator
  // drive the same property, the Animator therefore writes last and its value stays.
  engine.AddFrameHook(FramePhase::Animation, [&engine] {
    EnabledList<Animation>::StepAll(engine, "Animation", [](Animation& a) { a.Advance(Time::DeltaTime()); });
  });
  engine.AddFrameHook(FramePhase::Animation, [&engine] {
    EnabledList<Animator>::StepAll(engine, "Animator", [](Animator& a) { a.Update(Time::DeltaTime()); });
  });
}

}  // namespace platform
