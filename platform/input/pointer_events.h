// Pointer events: the mouse (pointer id -1, left button) and touches (their
// finger ids) turned into down, up, enter, exit, click, begin drag, drag and
// end drag, delivered in the input step of the frame to components that
// implement the handler interfaces below.
//
// The object under a pointer is the topmost UI graphic that takes pointer
// rays (raycastTarget set, no canvas group above it clearing
// blocksRaycasts; the UI installs this picker); where there is none, the 3D
// object that the world picker finds (a physics ray from the main camera,
// installed by the physics layer). An event goes to the first object, from the one under the pointer
// up through its parents, that has an active and enabled component handling
// it; every such component on that object receives it.
//
// Rules:
// - down goes to the first handler of down (or else of click) above the
//   object under the pointer; that object is the pressed one;
// - a drag begins once the pointer is 10 pixels or more from where it was
//   pressed, on the first handler of drag above the pressed point; drag and
//   end drag go to that same object; if it is not the pressed object, the
//   pressed object gets its up at once;
// - up goes to the pressed object; then click, when the pointer is released
//   over that same object's click handler and no drag began; then end drag;
// - enter and exit follow the chain of objects under the pointer: leaving an
//   object (and its parents that the new object does not share) sends exit;
//   a touch that ends leaves everything.
#pragma once

#include "platform/base/math.h"
#include "platform/base/object.h"
#include "platform/input/input.h"

#include <functional>
#include <vector>

namespace platform {

class SceneObject;

struct PointerEventData {
  int pointerId = -1;  // -1 the mouse, else the finger id
  int button = 0;      // mouse button (0 = left)
  Vector2 position;    // screen pixels, origin bottom left
  Vector2 delta;       // since the previous event of this pointer
  Vector2 pressPosition;
  // What the pointer is over, what received its down, and what its drag.
  Ref<SceneObject> pointerEnter;
  Ref<SceneObject> pointerPress;
  Ref<SceneObject> pointerDrag;
  bool dragging = false;
  bool eligibleForClick = false;
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& event) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& event) = 0;
};
class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData& event) = 0;
};
class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData& event) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& event) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& event) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& event) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& event) = 0;
};

// Finds the object under a screen point, or nullptr. The UI and the physics
// layer each install one; the UI's is asked first.
using PointerPicker = std::function<SceneObject*(Vector2 screenPosition)>;
enum class PickerLayer { Ui, World };

// Per engine; a module's init installs its picker (the UI's, the world's).
// An empty picker leaves its layer out.
void SetPointerPicker(PickerLayer layer, PointerPicker picker);

// Sends the pointer events that these input events make (the input step
// calls it with the events it has just applied).
void DispatchPointerEvents(const std::vector<InputEvent>& events);

// Distance in pixels from the press at which a drag begins.
inline constexpr float kDragThreshold = 10.0f;

// The object under the screen point as pointer events see it: the UI
// picker's, else the world picker's.
SceneObject* PointerTargetAt(Vector2 screenPosition);

}  // namespace platform
