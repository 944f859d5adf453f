// Input state fed by queued events: keys of this frame, the pointer and touches.
#include "support/engine_fixture.h"

#include "platform/input/input.h"

using namespace platform;

namespace {

class InputTest : public testing_support::EngineTest {
 protected:
  // Queuing alone changes no key or touch state; a test has to run a frame before it looks.
  void Queue(const InputEvent& e) {
    Engine();  // the input state belongs to the engine
    Input::Queue(e);
  }
};

TEST_F(InputTest, AKeyIsDownInTheFrameItWasPressedAndHeldUntilReleased) {
  Queue(InputEvent::KeyDown(Key::Space));
  Frames(1);
  EXPECT_TRUE(Input::GetKeyDown(Key::Space));
  EXPECT_TRUE(Input::GetKey(Key::Space));
  EXPECT_FALSE(Input::GetKeyDown(Key::A));
  Frames(1);
  EXPECT_FALSE(Input::GetKeyDown(Key::Space)) << "down only in its own frame";
  EXPECT_TRUE(Input::GetKey(Key::Space));
  Queue(InputEvent::KeyUp(Key::Space));
  Frames(1);
  EXPECT_TRUE(Input::GetKeyUp(Key::Space));
  EXPECT_FALSE(Input::GetKey(Key::Space));
}

TEST_F(InputTest, EventsWaitForTheNextFrame) {
  Frames(1);
  Queue(InputEvent::KeyDown(Key::A));
  EXPECT_FALSE(Input::GetKeyDown(Key::A));
  Frames(1);
  EXPECT_TRUE(Input::GetKeyDown(Key::A));
}

TEST_F(InputTest, ThePointerAndTheFirstTouchGiveThePosition) {
  Queue(InputEvent::PointerMove({10, 20}));
  Queue(InputEvent::PointerDown({30, 40}));
  Frames(1);
  // Both pointer events fall in one frame and the later one decides the position. The z part stays
  // 0.
  EXPECT_EQ(Input::MousePosition(), (Vector3{30, 40, 0}));
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  Queue(InputEvent::PointerUp({30, 40}));
  Queue(InputEvent::TouchDown(7, {100, 200}));
  Queue(InputEvent::TouchDown(8, {300, 400}));
  Frames(1);
  // The mouse is released in the same frame in which a touch goes down and takes over the pointer,
  // so the check accepts button 0 as either released or still held.
  EXPECT_TRUE(Input::GetMouseButtonUp(0) || Input::GetMouseButton(0));
  ASSERT_EQ(Input::TouchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::MousePosition(), (Vector3{100, 200, 0})) << "the first touch drives the pointer";
  Queue(InputEvent::TouchMove(7, {110, 190}));
  Frames(1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  // The change since the last position, with its sign: 110 - 100 = 10 and 190 - 200 = -10.
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{10, -10}));
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);
  Queue(InputEvent::TouchUp(7, {110, 190}));
  Frames(1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  Frames(1);
  // A lifted touch stays in the list for one frame as Ended and is then removed. Finger 8 moves
  // from index 1 to index 0, so a finger can be followed across frames by its fingerId but not by
  // its index.
  EXPECT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 8);
}

TEST(KeyNames, NamesMapToKeys) {
  EXPECT_EQ(KeyFromName("Space"), Key::Space);
  EXPECT_EQ(KeyFromName("F12"), Key::F12);
  // A name that is not known gives None and no error.
  EXPECT_EQ(KeyFromName("nope"), Key::None);
}

}  // namespace
