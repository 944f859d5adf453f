/*
 * Turns raw mouse and touch events into enter, exit, down, up, click and drag callbacks on scene
 * objects. Each pointer keeps its own PointerState between events, and the pickers decide which
 * object lies under a position. Hover tracks that object and its parents, Press fixes the pressed
 * and dragged objects, Move may start or continue a drag, and Release ends both. Handlers can
 * destroy objects at any step, so targets are held as Ref and looked up again after callbacks.
 */
#include "platform/input/pointer_events.h"

#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_runtime.h"

#include <algorithm>
#include <map>
#include <vector>

namespace platform {

namespace {

// Mouse and touches share one map, so the mouse's id must differ from every finger id.
constexpr int kMousePointer = -1;

// The components of `object` that take events of kind Handler: active and
// enabled behaviours, or plain components, of an active object.
template <typename Handler>
std::vector<Component*> HandlersOn(const SceneObject* object) {
  // The result is a separate list, so a handler may add or remove components while Execute walks
  // it; one added meanwhile does not get the current event.
  std::vector<Component*> found;
  if (!IsAlive(object) || !object->ActiveInHierarchy()) return found;
  for (Component* component : object->Components()) {
    if (!IsAlive(component) || dynamic_cast<Handler*>(component) == nullptr) continue;
    if (const auto* behaviour = dynamic_cast<const Behaviour*>(component);
        behaviour && !behaviour->IsActiveAndEnabled())
      continue;
    found.push_back(component);
  }
  return found;
}

// `object` or its first parent with a handler of kind Handler.
template <typename Handler>
SceneObject* FindHandlerObject(SceneObject* object) {
  if (!IsAlive(object)) return nullptr;
  for (const Transform* t = object->GetTransform(); t != nullptr; t = t->Parent())
    if (!HandlersOn<Handler>(t->GetSceneObject()).empty()) return t->GetSceneObject();
  return nullptr;
}

// Every handler on `object` gets the event; what one throws is logged and
// the others still run.
template <typename Handler>
void Execute(SceneObject* object, PointerEventData& data, void (Handler::*callback)(PointerEventData&),
             const char* name) {
  for (Component* component : HandlersOn<Handler>(object)) {
    if (!IsAlive(component)) continue;  // an earlier handler destroyed it
    RunGuarded(*component, name, [&] { (dynamic_cast<Handler*>(component)->*callback)(data); });
  }
}

struct PointerState {
  PointerEventData data;
  bool pressed = false;
  // The object under the pointer and its parents, child first.
  std::vector<Ref<SceneObject>> hovered;
};

bool Contains(const std::vector<Ref<SceneObject>>& chain, const RefBase& object) {
  return std::find(chain.begin(), chain.end(), object) != chain.end();
}

class PointerSystem {
 public:
  PointerPicker pickers[2];

  void Dispatch(const InputEvent& event) {
    using Kind = InputEvent::Kind;
    switch (event.kind) {
      case Kind::PointerDown:
        if (event.button == 0) Press(kMousePointer, event.position, event.button);
        break;
      case Kind::PointerMove: Move(State(kMousePointer, event.position), event.position); break;
      case Kind::PointerUp:
        if (event.button == 0) Release(kMousePointer, event.position, /*leaves=*/false);
        break;
      case Kind::TouchDown: Press(event.fingerId, event.position, 0); break;
      case Kind::TouchMove:
        // A move for a finger without a recorded press is dropped, while the mouse gets its state
        // on first sight because it can hover without pressing.
        if (auto it = pointers_.find(event.fingerId); it != pointers_.end()) Move(it->second, event.position);
        break;
      case Kind::TouchUp: Release(event.fingerId, event.position, /*leaves=*/true); break;
      default: break;
    }
  }

 private:
  PointerState& State(int pointerId, Vector2 position) {
    auto [it, added] = pointers_.try_emplace(pointerId);
    if (added) {
      it->second.data.pointerId = pointerId;
      // Starting at the event's own position makes the first delta zero instead of a jump from the
      // origin.
      it->second.data.position = position;
    }
    return it->second;
  }

  void Press(int pointerId, Vector2 position, int button) {
    PointerState& s = State(pointerId, position);
    PointerEventData& data = s.data;
    if (s.pressed) Release(pointerId, position, false);  // a lost release
    data.delta = position - data.position;
    data.position = position;
    // Hover runs first because it sets pointerEnter, from which the pressed object is found; enter
    // handlers therefore run before OnPointerDown.
    Hover(s, PointerTargetAt(position));
    data.button = button;
    data.pressPosition = position;
    data.eligibleForClick = true;
    data.dragging = false;
    SceneObject* over = data.pointerEnter.Get();
    SceneObject* pressed = FindHandlerObject<IPointerDownHandler>(over);
    if (pressed != nullptr) {
      Execute(pressed, data, &IPointerDownHandler::OnPointerDown, "OnPointerDown");
    } else {
      // With no down handler on the object or its parents, the nearest click handler counts as
      // pressed, so an object that only handles clicks can still get one.
      pressed = FindHandlerObject<IPointerClickHandler>(over);
    }
    data.pointerPress = pressed;
    // Reads the Ref again instead of reusing `over`, which an OnPointerDown handler may have
    // destroyed.
    data.pointerDrag = FindHandlerObject<IDragHandler>(data.pointerEnter.Get());
    s.pressed = true;
  }

  void Move(PointerState& s, Vector2 position) {
    s.data.delta = position - s.data.position;
    s.data.position = position;
    Hover(s, PointerTargetAt(position));
    if (s.pressed) Drag(s);
  }

  void Drag(PointerState& s) {
    PointerEventData& data = s.data;
    SceneObject* dragged = data.pointerDrag.Get();
    if (dragged == nullptr) return;
    // Measured from the press position, so small moves add up. Both sides are squared: a travel of
    // (3, 4) gives 25 and starts a drag if the threshold is 5 or less.
    const float travelled = (data.position - data.pressPosition).SqrMagnitude();
    if (!data.dragging && travelled >= kDragThreshold * kDragThreshold) {
      Execute(dragged, data, &IBeginDragHandler::OnBeginDrag, "OnBeginDrag");
      data.dragging = true;
      data.eligibleForClick = false;
      // A drag taken over by another object (a list scrolling under a
      // button) releases the pressed one.
      if (SceneObject* pressed = data.pointerPress.Get(); pressed != nullptr && pressed != dragged) {
        Execute(pressed, data, &IPointerUpHandler::OnPointerUp, "OnPointerUp");
        // Clearing this keeps Release from sending a second OnPointerUp.
        data.pointerPress = nullptr;
      }
    }
    if (data.dragging && IsAlive(dragged)) Execute(dragged, data, &IDragHandler::OnDrag, "OnDrag");
  }

  void Release(int pointerId, Vector2 position, bool leaves) {
    auto it = pointers_.find(pointerId);
    if (it == pointers_.end()) return;
    PointerState& s = it->second;
    PointerEventData& data = s.data;
    // A release at a new place counts as a move first, so hover is up to date and a drag can still
    // begin. A long jump can thus give begin drag, drag, up and end drag from one event.
    if (position != data.position) Move(s, position);
    if (s.pressed) {
      SceneObject* pressed = data.pointerPress.Get();
      Execute(pressed, data, &IPointerUpHandler::OnPointerUp, "OnPointerUp");
      SceneObject* clicked = FindHandlerObject<IPointerClickHandler>(data.pointerEnter.Get());
      // A click needs the nearest click handler under the pointer to be the pressed object itself.
      // If a child took the press through its down handler and only its parent handles clicks, no
      // click is sent.
      if (data.eligibleForClick && pressed != nullptr && pressed == clicked && IsAlive(pressed))
        Execute(pressed, data, &IPointerClickHandler::OnPointerClick, "OnPointerClick");
      if (SceneObject* dragged = data.pointerDrag.Get(); data.dragging && dragged != nullptr)
        Execute(dragged, data, &IEndDragHandler::OnEndDrag, "OnEndDrag");
      data.dragging = false;
      data.eligibleForClick = false;
      data.pointerPress = nullptr;
      data.pointerDrag = nullptr;
      s.pressed = false;
    }
    if (leaves) {
      Hover(s, nullptr);
      // Comes last because `s` and `data` refer into the erased entry.
      pointers_.erase(pointerId);
    }
  }

  // Exit for the objects the pointer left, enter for those it reached.
  void Hover(PointerState& s, SceneObject* target) {
    std::vector<Ref<SceneObject>> chain;
    for (const Transform* t = target ? target->GetTransform() : nullptr; t != nullptr; t = t->Parent())
      chain.emplace_back(t->GetSceneObject());
    // An unchanged chain sends nothing. Moving from button A to button B in one panel changes {A,
    // panel} to {B, panel}: A gets exit, B gets enter and the panel gets neither.
    if (chain == s.hovered) return;
    const std::vector<Ref<SceneObject>> left = s.hovered;
    for (const auto& object : left)
      if (!Contains(chain, object)) Execute(object.Get(), s.data, &IPointerExitHandler::OnPointerExit, "OnPointerExit");
    // Set between the two loops, so exit handlers still see the old target and enter handlers the
    // new one.
    s.data.pointerEnter = target;
    for (const auto& object : chain)
      if (!Contains(left, object))
        Execute(object.Get(), s.data, &IPointerEnterHandler::OnPointerEnter, "OnPointerEnter");
    s.hovered = std::move(chain);
  }

  // Adding an entry to a std::map does not move the others, so a PointerState reference stays
  // valid if another pointer appears.
  std::map<int, PointerState> pointers_;
};

PointerSystem& System() { return Engine::Current().Service<PointerSystem>(); }

}  // namespace

void DispatchPointerEvents(const std::vector<InputEvent>& events) {
  PointerSystem& system = System();
  for (const InputEvent& event : events) system.Dispatch(event);
}

void SetPointerPicker(PickerLayer layer, PointerPicker picker) {
  System().pickers[static_cast<size_t>(layer)] = std::move(picker);
}

SceneObject* PointerTargetAt(Vector2 screenPosition) {
  // Pickers are asked in PickerLayer order and the first hit wins; a layer without a picker is
  // skipped.
  for (const PointerPicker& picker : System().pickers)
    if (SceneObject* found = picker ? picker(screenPosition) : nullptr) return found;
  return nullptr;
}

}  // namespace platform
