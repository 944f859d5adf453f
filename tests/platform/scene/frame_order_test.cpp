// The order of one frame, as one sequence: a marker from every step of
// Engine::RunFrame, from the engine's own walks, from the waits and
// invocations of the scheduler and from a hook at each frame phase (added
// after the modules' own, so each runs last in its phase).
#include "support/engine_fixture.h"

#include "platform/animation/animation.h"
#include "platform/scene/routine.h"
#include "platform/scene/scene.h"
#include "platform/scene/stages.h"
#include "platform/tween/tween.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;

namespace {

// The one sequence that callbacks, routines and phase hooks all append to, so the order of its
// entries is the order of execution.
std::vector<std::string> markers;

class Marker : public Behaviour {
  LIPSTICK_OBJECT(Marker, Behaviour)

 public:
  void Awake() override {
    markers.push_back("Awake " + GetSceneObject()->Name());
    // The object of the next stage carries the same component under another name. It records its
    // Awake and stops here, without scheduling anything more.
    if (GetSceneObject()->Name() != "marker") return;
    // A delay of 0 still does not call at once: the invocation waits for the scheduler's turn,
    // after Update.
    Invoke("Invoked", 0);
    // The lambda captures nothing, because the closure is gone at the end of this statement while
    // the coroutine is still suspended.
    StartRoutine([]() -> Routine {
      co_yield nullptr;
      markers.push_back("routine after a frame");
    }());
    auto* clip = New<AnimationClip>();
    clip->SetName("sampled");
    clip->SetLength(1);
    AnimationEvent sampled;
    // Refers to the operation by its registered string, as Invoke does above, so it has to match
    // the name in LIPSTICK_REGISTER.
    sampled.functionName = "Sampled";
    clip->AddEvent(sampled);
    auto* animation = GetSceneObject()->AddComponent<Animation>();
    animation->AddClip(clip);
    animation->Play("sampled");
  }
  void Start() override {
    markers.push_back("Start");
    StartRoutine([]() -> Routine {
      co_yield EndOfFrame();
      markers.push_back("routine at the end of the frame");
    }());
    // Created in Start with no delay, it comes due in the tween step of the same frame, after
    // Update.
    Tween::DelayedCall(0, [] { markers.push_back("delayed call"); });
  }
  void FixedUpdate() override { markers.push_back("FixedUpdate"); }
  void Update() override { markers.push_back("Update"); }
  void LateUpdate() override {
    markers.push_back("LateUpdate");
    // Destroyed and replaced by the next stage at the end of this frame.
    Object::Destroy(GetSceneObject());
    // Neither request takes effect here. The animation, render and end-of-frame steps still run,
    // and only then come OnDestroy of this object and Awake of the next.
    Engine::Current().GetStages().Load("Next");
  }
  void OnDestroy() override { markers.push_back("OnDestroy " + GetSceneObject()->Name()); }
  void Invoked() { markers.push_back("invocation"); }
  void Sampled() { markers.push_back("animation event"); }
};
LIPSTICK_REGISTER(Marker, "Tests.FrameOrder.Marker", [](auto& t) {
  t.Op("Invoked", &Marker::Invoked);
  t.Op("Sampled", &Marker::Sampled);
});

class FrameOrderTest : public testing_support::EngineTest {
 protected:
  FrameOrderTest() {
    markers.clear();
    AddTestModule([](platform::Engine& e) { e.Types().Add<Marker>(); });
    // Lists the stage that LateUpdate loads by name. Both files are written before the test first
    // calls Engine().
    WriteBuildList(R"({"stages": ["Next"]})");
    WriteStage("Next", R"({"objects": [{"name": "next", "components": [{"type": "Tests.FrameOrder.Marker"}]}]})");
  }
};

TEST_F(FrameOrderTest, EveryStepOfAFrameComesInItsPlace) {
  const struct {
    FramePhase phase;
    const char* name;
  } phases[] = {{FramePhase::Events, "events"},          {FramePhase::Input, "input"},
                {FramePhase::Physics, "physics"},        {FramePhase::Tweens, "tweens"},
                {FramePhase::Animation, "animation"},    {FramePhase::Render, "render"},
                {FramePhase::EndOfFrame, "end of frame"}};
  for (const auto& [phase, name] : phases)
    Engine().AddFrameHook(phase, [name = std::string(name)] { markers.push_back(name + " step"); });
  // Awake runs inside AddComponent, before any frame. It is checked and cleared separately, so
  // that the sequence below holds just what Step produces.
  SceneObject::Create("marker")->AddComponent<Marker>();
  ASSERT_EQ(markers, (std::vector<std::string>{"Awake marker"}));
  markers.clear();

  // A frame longer than the fixed step, so that physics steps once in it.
  Engine().Step(0.03125f);

  // Each hook entry closes its phase: "invocation", "routine after a frame" and "delayed call" all
  // fall between Update and the end of the tween phase, and "animation event" falls between
  // LateUpdate and the end of the animation phase.
  EXPECT_EQ(markers, (std::vector<std::string>{
                         "events step",
                         "input step",
                         "Start",
                         "FixedUpdate",
                         "physics step",
                         "Update",
                         "invocation",
                         "routine after a frame",
                         "delayed call",
                         "tweens step",
                         "LateUpdate",
                         "animation event",
                         "animation step",
                         "render step",
                         "routine at the end of the frame",
                         "end of frame step",
                         "OnDestroy marker",
                         "Awake next",
                     }));
}

}  // namespace
