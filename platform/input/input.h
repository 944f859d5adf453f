// Input state: keys pressed in this frame, the pointer position and touches.
// Events are queued (by the window system in the app, by scripts in tests)
// and applied in the input step of the next frame, which then dispatches the
// pointer events they make. Positions are pixels with the origin at the
// bottom left of the screen.
#pragma once

#include "platform/base/math.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace platform {

// clang-format off
enum class Key : std::uint8_t {
  None,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  Space, Return, Escape, Backspace, Tab,
  LeftArrow, RightArrow, UpArrow, DownArrow,
  LeftShift, RightShift, LeftControl, RightControl,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Count
};
// clang-format on

// "Space", "A", "F5"...; Key::None for an unknown name.
Key KeyFromName(std::string_view name);
// The name KeyFromName reads ("None" for a value outside the keys).
std::string_view KeyName(Key key);

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position;
  Vector2 deltaPosition;
  TouchPhase phase = TouchPhase::Began;
};

struct InputEvent {
  enum class Kind { KeyDown, KeyUp, PointerMove, PointerDown, PointerUp, TouchDown, TouchMove, TouchUp, Quit };
  Kind kind = Kind::PointerMove;
  Key key = Key::None;
  int button = 0;    // mouse button 0 = left, 1 = right, 2 = middle
  int fingerId = 0;  // touches
  Vector2 position;

  static InputEvent KeyDown(Key k) { return {Kind::KeyDown, k, 0, 0, {}}; }
  static InputEvent KeyUp(Key k) { return {Kind::KeyUp, k, 0, 0, {}}; }
  static InputEvent PointerMove(Vector2 p) { return {Kind::PointerMove, Key::None, 0, 0, p}; }
  static InputEvent PointerDown(Vector2 p, int b = 0) { return {Kind::PointerDown, Key::None, b, 0, p}; }
  static InputEvent PointerUp(Vector2 p, int b = 0) { return {Kind::PointerUp, Key::None, b, 0, p}; }
  static InputEvent TouchDown(int id, Vector2 p) { return {Kind::TouchDown, Key::None, 0, id, p}; }
  static InputEvent TouchMove(int id, Vector2 p) { return {Kind::TouchMove, Key::None, 0, id, p}; }
  static InputEvent TouchUp(int id, Vector2 p) { return {Kind::TouchUp, Key::None, 0, id, p}; }
  static InputEvent QuitRequest() { return {Kind::Quit, Key::None, 0, 0, {}}; }
};

// The input state of one engine.
class InputState {
 public:
  void Queue(const InputEvent& event) { queued_.push_back(event); }
  // The events the next input step applies, in order (recordings read them).
  const std::vector<InputEvent>& Queued() const { return queued_; }
  // Frame step 1: clears the per-frame flags and applies the queued events.
  // Returns the events applied, for pointer-event dispatch.
  std::vector<InputEvent> BeginFrame();

  bool GetKey(Key key) const { return held_[Index(key)]; }
  bool GetKeyDown(Key key) const { return down_[Index(key)]; }
  bool GetKeyUp(Key key) const { return up_[Index(key)]; }
  bool GetMouseButton(int button) const;
  bool GetMouseButtonDown(int button) const;
  bool GetMouseButtonUp(int button) const;
  Vector3 MousePosition() const { return {mouse_.x, mouse_.y, 0}; }
  int TouchCount() const { return static_cast<int>(touches_.size()); }
  // The touch at `index`, in the order the fingers went down.
  Touch GetTouch(int index) const;
  bool QuitRequested() const { return quitRequested_; }

 private:
  static size_t Index(Key key) { return static_cast<size_t>(key); }
  void FollowFirstTouch(std::ptrdiff_t index, TouchPhase phase);
  static constexpr size_t kKeys = static_cast<size_t>(Key::Count);
  static constexpr int kButtons = 3;

  std::vector<InputEvent> queued_;
  std::array<bool, kKeys> held_{}, down_{}, up_{};
  std::array<bool, kButtons> buttonHeld_{}, buttonDown_{}, buttonUp_{};
  Vector2 mouse_;
  std::vector<Touch> touches_;
  bool quitRequested_ = false;
};

// The current engine's input, for game code.
class Input {
 public:
  // The running engine's input state (one per engine).
  static InputState& State();
  // Queues an event for the next input step.
  static void Queue(const InputEvent& event);

  static bool GetKey(Key key);
  static bool GetKeyDown(Key key);
  static bool GetKeyUp(Key key);
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static Vector3 MousePosition();
  static int TouchCount();
  static Touch GetTouch(int index);
};

}  // namespace platform
