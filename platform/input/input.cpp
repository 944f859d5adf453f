/*
 * Turns queued input events into the state of keys, buttons and touches that game code polls.
 * Events wait until BeginFrame, which clears the marks of the previous frame, replays the queue in
 * arrival order and hands the events back to its caller. Held flags last until a release, while
 * down and up flags last until the next BeginFrame. The static Input functions forward to the
 * InputState of the current engine.
 */
#include "platform/input/input.h"

#include "platform/input/pointer_events.h"
#include "platform/scene/engine.h"

#include <algorithm>
#include <string>

namespace platform {

namespace {

// clang-format off
constexpr std::string_view kKeyNames[] = {
    "None", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S",
    "T", "U", "V", "W", "X", "Y", "Z", "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5", "Alpha6",
    "Alpha7", "Alpha8", "Alpha9", "Space", "Return", "Escape", "Backspace", "Tab", "LeftArrow", "RightArrow",
    "UpArrow", "DownArrow", "LeftShift", "RightShift", "LeftControl", "RightControl", "F1", "F2", "F3", "F4",
    "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"};
// clang-format on
static_assert(std::size(kKeyNames) == static_cast<size_t>(Key::Count));

}  // namespace

// A value beyond the table reads as "None".
std::string_view KeyName(Key key) {
  const auto index = static_cast<size_t>(key);
  return index < std::size(kKeyNames) ? kKeyNames[index] : kKeyNames[0];
}

// The position in the table is the key's value ("A" is 1), so the table must follow the order of
// the enumeration; the static_assert checks only the count. Case matters, and an unknown name
// gives the same result as "None".
Key KeyFromName(std::string_view name) {
  for (size_t i = 0; i < std::size(kKeyNames); ++i)
    if (kKeyNames[i] == name) return static_cast<Key>(i);
  return Key::None;
}

std::vector<InputEvent> InputState::BeginFrame() {
  down_.fill(false);
  up_.fill(false);
  buttonDown_.fill(false);
  buttonUp_.fill(false);
  // Touches that ended last frame are gone; the others stand still until moved.
  std::erase_if(touches_,
                [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  // Without this reset, a finger that rests would keep reporting the movement of an earlier frame.
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }

  // A moved-from vector has no guaranteed content, hence the explicit clear before new events are
  // queued.
  auto events = std::move(queued_);
  queued_.clear();
  auto findTouch = [this](int id) {
    return std::find_if(touches_.begin(), touches_.end(), [id](const Touch& t) { return t.fingerId == id; });
  };
  for (const InputEvent& e : events) {
    const auto key = Index(e.key);
    const bool validButton = e.button >= 0 && e.button < kButtons;
    // Button 0 only keeps the index in range here; the pointer cases leave before using it when
    // the button is not valid.
    const auto button = static_cast<size_t>(validButton ? e.button : 0);
    switch (e.kind) {
      case InputEvent::Kind::KeyDown:
        // Only a change from released to held marks the key as down, so repeated KeyDown events
        // add nothing. A press and release within one frame sets both the down and the up mark,
        // though the key ends up not held.
        if (!held_[key]) down_[key] = true;
        held_[key] = true;
        break;
      case InputEvent::Kind::KeyUp:
        if (held_[key]) up_[key] = true;
        held_[key] = false;
        break;
      case InputEvent::Kind::PointerMove: mouse_ = e.position; break;
      case InputEvent::Kind::PointerDown:
        mouse_ = e.position;
        // An unknown button still moves the pointer, but changes no button state.
        if (!validButton) break;
        if (!buttonHeld_[button]) buttonDown_[button] = true;
        buttonHeld_[button] = true;
        break;
      case InputEvent::Kind::PointerUp:
        mouse_ = e.position;
        if (!validButton) break;
        if (buttonHeld_[button]) buttonUp_[button] = true;
        buttonHeld_[button] = false;
        break;
      case InputEvent::Kind::TouchDown: {
        auto it = findTouch(e.fingerId);
        if (it == touches_.end()) {
          touches_.push_back({e.fingerId, e.position, {}, TouchPhase::Began});
          // Fetched again because push_back may have moved the elements.
          it = touches_.end() - 1;
        } else {
          *it = {e.fingerId, e.position, {}, TouchPhase::Began};
        }
        FollowFirstTouch(it - touches_.begin(), TouchPhase::Began);
        break;
      }
      case InputEvent::Kind::TouchMove: {
        auto it = findTouch(e.fingerId);
        if (it == touches_.end()) break;
        // Adds up over the frame: moves from x = 10 to 13 and then to 18 give a delta of 3 + 5 =
        // 8.
        it->deltaPosition = it->deltaPosition + (e.position - it->position);
        it->position = e.position;
        // A touch that starts and moves in the same frame stays Began, so that code polling once a
        // frame does not miss its start.
        if (it->phase != TouchPhase::Began) it->phase = TouchPhase::Moved;
        FollowFirstTouch(it - touches_.begin(), TouchPhase::Moved);
        break;
      }
      case InputEvent::Kind::TouchUp: {
        auto it = findTouch(e.fingerId);
        if (it == touches_.end()) break;
        it->position = e.position;
        // The touch stays in the list until the next BeginFrame removes it, which lets this
        // frame's queries see that it ended.
        it->phase = TouchPhase::Ended;
        FollowFirstTouch(it - touches_.begin(), TouchPhase::Ended);
        break;
      }
      case InputEvent::Kind::Quit: quitRequested_ = true; break;
    }
  }
  return events;
}

// The first touch also drives the pointer and the left button, so code
// written for the mouse works on a phone.
void InputState::FollowFirstTouch(std::ptrdiff_t index, TouchPhase phase) {
  // Index 0 is the oldest touch still listed, as new ones are appended; other fingers leave the
  // pointer alone.
  if (index != 0) return;
  mouse_ = touches_.front().position;
  if (phase == TouchPhase::Began) {
    // Shares the held flag with real mouse events, so a press arriving from both sources gives one
    // down mark.
    if (!buttonHeld_[0]) buttonDown_[0] = true;
    buttonHeld_[0] = true;
  } else if (phase == TouchPhase::Ended) {
    if (buttonHeld_[0]) buttonUp_[0] = true;
    buttonHeld_[0] = false;
  }
}

bool InputState::GetMouseButton(int button) const {
  return button >= 0 && button < kButtons && buttonHeld_[static_cast<size_t>(button)];
}
bool InputState::GetMouseButtonDown(int button) const {
  return button >= 0 && button < kButtons && buttonDown_[static_cast<size_t>(button)];
}
bool InputState::GetMouseButtonUp(int button) const {
  return button >= 0 && button < kButtons && buttonUp_[static_cast<size_t>(button)];
}

// An index out of range gives a default Touch, not an error.
Touch InputState::GetTouch(int index) const {
  if (index < 0 || index >= TouchCount()) return {};
  return touches_[static_cast<size_t>(index)];
}

// Looked up on each call, so the answers follow whichever engine is current.
InputState& Input::State() { return Engine::Current().Service<InputState>(); }
void Input::Queue(const InputEvent& event) { State().Queue(event); }

bool Input::GetKey(Key key) { return State().GetKey(key); }
bool Input::GetKeyDown(Key key) { return State().GetKeyDown(key); }
bool Input::GetKeyUp(Key key) { return State().GetKeyUp(key); }
bool Input::GetMouseButton(int button) { return State().GetMouseButton(button); }
bool Input::GetMouseButtonDown(int button) { return State().GetMouseButtonDown(button); }
bool Input::GetMouseButtonUp(int button) { return State().GetMouseButtonUp(button); }
Vector3 Input::MousePosition() { return State().MousePosition(); }
int Input::TouchCount() { return State().TouchCount(); }
Touch Input::GetTouch(int index) { return State().GetTouch(index); }

}  // namespace platform
