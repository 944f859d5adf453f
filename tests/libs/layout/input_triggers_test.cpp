// Input triggers driven by real pointer and physics events: the long press
// and its timing, the click that never follows a long press, sliding off,
// the pointer count of the drag forwarder, trigger contacts, the invisible
// hit area and the sorting layer.
#include "support/engine_fixture.h"

#include "libs/layout/com_ui_drag_operation_control.h"
#include "libs/layout/common_collider_trigger.h"
#include "libs/layout/common_mark_raycast.h"
#include "libs/layout/long_press_or_click_event_trigger.h"
#include "libs/layout/set_sorting_layer.h"

#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/render/renderer.h"
#include "platform/scene/stages.h"
#include "platform/scene/time.h"
#include "platform/ui/ui.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;

namespace {

// The centre of the 720 x 1280 screen. The 200 x 200 element reaches 100 units from it each way,
// so x from 260 to 460 and y from 540 to 740 are inside, and (40, 40) is well outside.
constexpr Vector2 kInside{360, 640};
constexpr Vector2 kOutside{40, 40};

class InputTriggerTest : public testing_support::EngineTest {
 protected:
  InputTriggerTest() {
    // Called for its effect alone: the engine has to be up before scene objects are created.
    Engine();
    SceneObject* canvas = SceneObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    element_ = SceneObject::Create("Element");
    element_->GetTransform()->SetParent(canvas->GetTransform(), false);
    element_->AddComponent<RectTransform>()->SetSizeDelta({200, 200});  // centred on the 720 x 1280 screen
  }

  void Down(Vector2 at = kInside) { Send(InputEvent::PointerDown(at)); }
  void Up(Vector2 at = kInside) { Send(InputEvent::PointerUp(at)); }
  void MoveTo(Vector2 at) { Send(InputEvent::PointerMove(at)); }
  // Queues the event and runs one frame to deliver it, so every pointer helper costs a frame,
  // which counts towards any time a test measures.
  void Send(const InputEvent& event) {
    Input::Queue(event);
    Frames(1);
  }
  void Record(const char* what) { events_.push_back(what); }

  SceneObject* element_;
  std::vector<std::string> events_;
};

class LongPressTest : public InputTriggerTest {
 protected:
  LongPressTest() {
    // The image gives the pointer something to hit; the trigger is not a graphic itself.
    element_->AddComponent<Image>();
    trigger_ = element_->AddComponent<LongPressOrClickEventTrigger>();
    trigger_->OnPointDown = [this] { Record("down"); };
    trigger_->OnPointUp = [this] { Record("up"); };
    trigger_->OnClick = [this] { Record("click"); };
    trigger_->OnLongPress = [this] {
      Record("long");
      // Kept next to the event list because the list shows order only, while the tests also need
      // the frame in which the long press fired.
      longPressFrame_ = Time::FrameCount();
    };
  }

  // Holds the pointer down for `frames` frames after the down's own frame and
  // notes the frame whose tick passed the threshold.
  void Hold(int frames) {
    // Looks at the trigger after each single frame, so the first frame that shows the flag is the
    // one noted. The negative start value means not noted yet, and later frames leave the first
    // result alone.
    for (int i = 0; i < frames; ++i) {
      Frames(1);
      if (trigger_->LongPressTriggered() && thresholdFrame_ < 0) {
        thresholdFrame_ = Time::FrameCount();
        heldWhenPassed_ = Time::Elapsed() - pressedAt_;
      }
    }
  }
  void Press() {
    Down();
    // Taken after the down's own frame has run, so the held time counts only the ticks that
    // follow.
    pressedAt_ = Time::Elapsed();
  }

  LongPressOrClickEventTrigger* trigger_;
  float pressedAt_ = 0;
  std::int64_t thresholdFrame_ = -1;
  std::int64_t longPressFrame_ = -1;
  float heldWhenPassed_ = 0;
};

TEST_F(LongPressTest, AShortPressIsAClickAndNeverALongPress) {
  Press();
  Hold(30);  // half a second
  Up();
  // Two more seconds pass, so a long press still pending after the release would have shown up in
  // the list.
  Frames(120);
  EXPECT_EQ(events_, (std::vector<std::string>{"down", "up", "click"}));
}

TEST_F(LongPressTest, AHeldPressFiresOnceTwoTicksAfterTheThresholdAndItsReleaseIsNoClick) {
  Press();
  Hold(72);  // 1.2 seconds
  ASSERT_GE(thresholdFrame_, 0);
  EXPECT_GT(heldWhenPassed_, 1.0f) << "strictly past the threshold";
  // The first tick past the threshold is at most one frame over it, about 0.017 s. The bound of
  // 1.5 frames, 0.025 s, leaves room for rounding but not for a whole extra tick.
  EXPECT_LT(heldWhenPassed_, 1.0f + 1.5f / 60) << "at the first tick past it";
  EXPECT_EQ(longPressFrame_, thresholdFrame_ + 2);
  // The long press has already fired, so this release reports "up" without "click".
  Up();
  Frames(5);
  EXPECT_EQ(events_, (std::vector<std::string>{"down", "long", "up"}));

  // The next press starts afresh.
  events_.clear();
  Press();
  Up();
  EXPECT_EQ(events_, (std::vector<std::string>{"down", "up", "click"}));
}

TEST_F(LongPressTest, AtFramesExactInBinaryAPressOfExactlyTheThresholdIsNotYetLong) {
  // 1/64 s frames add up without rounding: after 64 ticks exactly one second
  // has passed, which is not more than the threshold; the 65th tick passes it,
  // and the long press fires two ticks after that.
  constexpr float kExactFrame = 1.0f / 64;
  // Queued by hand rather than with Press(), which would run its frame at the default length and
  // spoil the exact sums.
  Input::Queue(InputEvent::PointerDown(kInside));
  // This frame delivers the down; the 64 that follow are the ones that add up to one second.
  Engine().RunFrames(1, kExactFrame);
  Engine().RunFrames(64, kExactFrame);
  EXPECT_FALSE(trigger_->LongPressTriggered());
  Engine().RunFrames(1, kExactFrame);
  EXPECT_TRUE(trigger_->LongPressTriggered());
  // The first tick after the threshold brings nothing yet; the long press comes with the second.
  Engine().RunFrames(1, kExactFrame);
  EXPECT_EQ(events_, (std::vector<std::string>{"down"}));
  Engine().RunFrames(1, kExactFrame);
  EXPECT_EQ(events_, (std::vector<std::string>{"down", "long"}));
  Engine().RunFrames(64, kExactFrame);
  EXPECT_EQ(events_, (std::vector<std::string>{"down", "long"})) << "once per press";
}

TEST_F(LongPressTest, APressReleasedBetweenTheThresholdAndTheLongPressNeverFiresOrClicks) {
  Press();
  // The loop after this adds frames one at a time, so as not to run on into the long press, which
  // is due two ticks after the threshold. A release in between is too late for a click and too
  // early for a long press.
  Hold(61);
  while (thresholdFrame_ < 0) Hold(1);
  Up();  // the tick after the threshold
  Frames(10);
  EXPECT_EQ(events_, (std::vector<std::string>{"down", "up"}));
}

TEST_F(LongPressTest, SlidingOffClearsThePressWithoutAPointerUp) {
  Press();
  MoveTo(kOutside);
  // The button is still held, and 90 frames are 1.5 s, so the long press would fire here if
  // leaving the element had not cleared the press.
  Hold(90);
  EXPECT_FALSE(trigger_->IsPointerDown());
  EXPECT_EQ(events_, (std::vector<std::string>{"down"}));
}

TEST_F(InputTriggerTest, TheDragForwarderCountsPointersAndTellsWhenTheLastIsReleased) {
  element_->AddComponent<Image>();
  auto* control = element_->AddComponent<ComUiDragOperationControl>();
  control->PressEvent = [this](bool down, PointerEventData&) { Record(down ? "press" : "release"); };
  control->NoPressEvent = [this] { Record("none"); };
  control->ClickEvent = [this](PointerEventData&) { Record("click"); };
  // Phase 0 is the start of a drag and 1 a movement; the remaining phase is recorded as its end.
  control->DragEvent = [this](std::int32_t phase, PointerEventData&) {
    Record(phase == 0 ? "begin" : phase == 1 ? "drag" : "end");
  };

  // The first touch goes up where it came down, so it is a click, and as one pointer is left no
  // "none" follows. The second moves 40 units, which gives "begin" and "drag" but no click. Its
  // release empties the count, so "none" comes before the drag's "end".
  Send(InputEvent::TouchDown(1, kInside));
  Send(InputEvent::TouchDown(2, kInside + Vector2{20, 0}));
  Send(InputEvent::TouchUp(1, kInside));
  EXPECT_EQ(control->TouchCount(), 1);
  Send(InputEvent::TouchMove(2, kInside + Vector2{60, 0}));
  Send(InputEvent::TouchUp(2, kInside + Vector2{60, 0}));
  EXPECT_EQ(control->TouchCount(), 0);
  EXPECT_EQ(events_, (std::vector<std::string>{"press", "press", "release", "click", "begin", "drag", "release", "none",
                                               "end"}));

  // An extra pointer up keeps the count at 0 and tells again.
  events_.clear();
  PointerEventData stray;
  // Called on the component directly, as no pointer is down any more.
  control->OnPointerUp(stray);
  EXPECT_EQ(control->TouchCount(), 0);
  EXPECT_EQ(events_, (std::vector<std::string>{"release", "none"}));
}

TEST_F(InputTriggerTest, TheInvisibleHitAreaTakesPointerEventsAndDrawsNothing) {
  // There is no Image in this test, so this component is the element's only graphic and the one
  // the ray has to find.
  element_->AddComponent<CommonMarkRaycast>();
  auto* control = element_->AddComponent<ComUiDragOperationControl>();
  control->ClickEvent = [this](PointerEventData&) { Record("click"); };
  const size_t before = ScreenOverlay::Collect().size();
  Down();
  Up();
  EXPECT_EQ(events_, (std::vector<std::string>{"click"}));
  EXPECT_EQ(ScreenOverlay::Collect().size(), before);
  EXPECT_EQ(RaycastUi(kInside), element_->GetComponent<Graphic>());
}

TEST_F(InputTriggerTest, TheColliderTriggerForwardsEnterStayAndExitWithItself) {
  SceneObject* volume = SceneObject::Create("Volume");
  auto* box = volume->AddComponent<BoxCollider>();
  box->isTrigger = true;
  auto* trigger = volume->AddComponent<CommonColliderTrigger>();
  std::vector<int> phases;
  trigger->OnTriggerEvent = [&](SceneObject* self, std::int32_t phase, Collider* other) {
    EXPECT_EQ(self, volume);
    EXPECT_EQ(other->GetSceneObject()->Name(), "Ball");
    // Repeats of the same phase are folded into one entry, so the result does not depend on how
    // many frames the contact lasts: 0 for enter, 1 for stay, 2 for exit.
    if (phases.empty() || phases.back() != phase) phases.push_back(phase);
  };
  SceneObject* ball = SceneObject::Create("Ball");
  ball->AddComponent<SphereCollider>();
  // The ball starts clear of the volume and spends a few frames there, so that moving it to the
  // centre is a real enter.
  ball->GetTransform()->SetPosition({5, 0, 0});
  Frames(3);
  ball->GetTransform()->SetPosition({0, 0, 0});
  Frames(6);
  ball->GetTransform()->SetPosition({5, 0, 0});
  Frames(3);
  EXPECT_EQ(phases, (std::vector<int>{0, 1, 2}));
}

TEST_F(InputTriggerTest, SetSortingLayerFindsItsRendererAndAppliesTheLayerEachTimeItIsEnabled) {
  // The layer names have to exist before the stage names "Front"; the list set here is still in
  // force after the restart.
  SortingLayers::SetLayers({"Default", "Props", "Front"});
  WriteBuildList(R"({"stages": ["Sorting"]})");
  WriteStage("Sorting", R"({"objects": [{"name": "Sprite", "components": [
      {"type": "SpriteRenderer"},
      {"type": "SetSortingLayer", "MySortingLayer": "Front", "MySortingOrderInLayer": 7}]}]})");
  // The build list and the stage are written first, so that the restarted engine can load the
  // stage at index 0.
  RestartEngine();
  Engine().GetStages().Load(0);
  auto* renderer = SceneObject::Find("Sprite")->GetComponent<SpriteRenderer>();
  auto* setter = renderer->GetComponent<SetSortingLayer>();
  // The stage file names no renderer for the setter, so it found the one on its own object.
  EXPECT_EQ(setter->MyRenderer.Get(), renderer);
  EXPECT_EQ(renderer->SortingLayerName(), "Front");
  EXPECT_EQ(renderer->SortingOrder(), 7);

  // The layer is changed from outside and the order on the setter while it is disabled; enabling
  // it again has to apply both of its values, Front and 3.
  renderer->SetSortingLayerName("Default");
  setter->SetEnabled(false);
  setter->MySortingOrderInLayer = 3;
  setter->SetEnabled(true);
  EXPECT_EQ(renderer->SortingLayerName(), "Front");
  EXPECT_EQ(renderer->SortingOrder(), 3);
  // The layer list is shared by the whole process, so the extra names are removed for the tests
  // that follow.
  SortingLayers::SetLayers({"Default"});
}

}  // namespace
