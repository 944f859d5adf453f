// What the player sees of the game around the mixing itself: small UI
// components of the level stages that read the game's state and show it.
// None of them changes the game.
#pragma once

#include "platform/input/pointer_events.h"
#include "platform/scene/scene.h"

namespace platform {
class Image;
class RectTransform;
class Text;
}  // namespace platform

class GameControl;

// Where a screen point falls in a UI element's own units, measured from the
// bottom left corner of its rectangle.
platform::Vector2 ScreenToElement(const platform::RectTransform& element, platform::Vector2 screen);
// The screen point of a world position seen by the main camera.
platform::Vector2 WorldToScreen(platform::Vector3 world);
// Places an element whose anchors sit at its parent's bottom left corner so
// that its pivot is `offset` canvas units from the screen point.
void PlaceAtScreenPoint(platform::RectTransform& element, platform::Vector2 screen, platform::Vector2 offset = {});

// The mixed colour beside the target while the level is played: the swatch
// takes the plate's colour whenever it changes, with a small pop, and the
// empty mark shows while the plate is empty.
class MixSwatch : public platform::Behaviour {
  LIPSTICK_OBJECT(MixSwatch, platform::Behaviour)

 public:
  platform::Ref<platform::Image> swatch;
  platform::Ref<platform::SceneObject> emptyMark;

  void Start() override;
  void Update() override;
  void Transfer(platform::FieldTransfer& t) override;

 private:
  void Show(bool pop);
  std::uint32_t shown_ = 0;
};

// The mark on the result screen's bar where the score starts to win, placed
// when the screen starts. A score wins when it is more than the level's win
// percentage, so the mark's left edge is where the bar's fill ends at the
// first winning score (the mark is a child of the filled bar): a score of the
// win percentage itself stops a point short of it. Its label says so in the
// player's language ("more than 88", the table's "result.win_mark" with {0}
// for the percentage).
class WinMark : public platform::Behaviour {
  LIPSTICK_OBJECT(WinMark, platform::Behaviour)

 public:
  static constexpr const char* kLabelKey = "result.win_mark";

  platform::Ref<GameControl> gameControl;
  platform::Ref<platform::Text> label;

  void Start() override;
  void Transfer(platform::FieldTransfer& t) override;
};

// A UI element kept under a world object as the camera sees it (the name
// under each tool), `offset` canvas units from its screen point.
class FollowWorld : public platform::Behaviour {
  LIPSTICK_OBJECT(FollowWorld, platform::Behaviour)

 public:
  platform::Ref<platform::Transform> target;
  platform::Vector2 offset;

  void LateUpdate() override;
  void Transfer(platform::FieldTransfer& t) override;
};

// The frame of the result photo fits the photo: it keeps the photo's aspect
// inside a box of `maxSize` canvas units, whatever the screen's shape, with
// `border` units of frame round the photo.
class PhotoFrameFit : public platform::Behaviour {
  LIPSTICK_OBJECT(PhotoFrameFit, platform::Behaviour)

 public:
  platform::Ref<platform::Image> photo;
  platform::Vector2 maxSize{476, 476};
  float border = 13;

  void LateUpdate() override;
  void Transfer(platform::FieldTransfer& t) override;
};

// A button that shows it is held: it shrinks a little and darkens while
// pressed, and springs back on release or when the pointer leaves it.
class PressFeedback : public platform::Behaviour,
                      public platform::IPointerDownHandler,
                      public platform::IPointerUpHandler,
                      public platform::IPointerExitHandler {
  LIPSTICK_OBJECT(PressFeedback, platform::Behaviour)

 public:
  static constexpr float kPressedScale = 0.93f;
  static constexpr float kPressedShade = 0.8f;

  void Start() override;
  void OnPointerDown(platform::PointerEventData& eventData) override;
  void OnPointerUp(platform::PointerEventData& eventData) override;
  void OnPointerExit(platform::PointerEventData& eventData) override;
  bool Pressed() const { return pressed_; }

 private:
  void Show(bool pressed);
  platform::Color restColor_;
  bool pressed_ = false;
};

// The first level's hint: a hand that drags a tool onto the plate and then
// taps the finish button, over and over, until the player first drags a
// tool; then it goes away for good.
class DragHint : public platform::Behaviour {
  LIPSTICK_OBJECT(DragHint, platform::Behaviour)

 public:
  // Seconds of one round: to the tool, drag to the plate, to the button, tap.
  static constexpr float kRoundSeconds = 3.2f;

  platform::Ref<platform::RectTransform> hand;
  platform::Ref<platform::Transform> tool;
  platform::Ref<platform::Transform> plate;
  platform::Ref<platform::RectTransform> finishButton;

  void Update() override;
  void Transfer(platform::FieldTransfer& t) override;

 private:
  float time_ = 0;
};
