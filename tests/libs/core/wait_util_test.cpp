// WaitUtil's routines, stepped by hand and run by the engine's scheduler.
#include "libs/core/wait_util.h"
#include "support/engine_fixture.h"

#include "platform/scene/scene.h"
#include "platform/scene/time.h"

#include <limits>
#include <set>
#include <string>
#include <vector>

using Brenn::Core::WaitUtil;
using platform::YieldValue;

namespace {

// Steps a routine by hand; the count of steps and of callback calls.
struct Stepped {
  // Includes the last step, the one that returns false, so a routine that yields n times counts n
  // + 1.
  int steps = 0;
  // The values are kept until the run is over, so that the objects yielded at different steps can
  // be compared with each other.
  std::vector<YieldValue> yielded;
};

// Current() is read only after a Step() that returned true. Nothing is waited for between steps,
// so time and conditions play no part, and a routine that never finishes would loop here forever.
Stepped StepToEnd(platform::IRoutine& routine) {
  Stepped out;
  for (;;) {
    ++out.steps;
    if (!routine.Step()) return out;
    out.yielded.push_back(routine.Current());
  }
}

TEST(WaitRoutines, AFrameCountOfNYieldsNFreshEndOfFrameWaits) {
  struct Case {
    int count;
    int steps;
  };
  // A count of 3 yields three times and calls back in the fourth step. Zero and negative counts,
  // down to the smallest int, yield nothing and call back in the first step, so the callback runs
  // once in every row.
  for (const Case c : {Case{0, 1}, Case{-5, 1}, Case{1, 2}, Case{3, 4}, Case{std::numeric_limits<int>::min(), 1}}) {
    int calls = 0;
    auto routine = WaitUtil::WaitForFrame(c.count, [&] { ++calls; });
    const Stepped run = StepToEnd(*routine);
    EXPECT_EQ(run.steps, c.steps) << c.count;
    EXPECT_EQ(calls, 1) << c.count;
    // A set drops repeated pointers, so its size matches the number of yields only if no wait
    // object was handed out twice.
    std::set<platform::Yieldable*> distinct;
    for (const auto& wait : run.yielded) {
      EXPECT_NE(dynamic_cast<platform::WaitForEndOfFrame*>(wait.get()), nullptr);
      distinct.insert(wait.get());
    }
    EXPECT_EQ(distinct.size(), run.yielded.size()) << "a new wait every frame";
  }
}

TEST(WaitRoutines, SingleWaitsYieldOnceEvenWhenAlreadyOver) {
  int calls = 0;
  // Unlike a frame count of 0, a time of 0 still yields once, so its callback cannot run before
  // the second step.
  auto zero = WaitUtil::WaitForTime(0, [&] { ++calls; });
  ASSERT_TRUE(zero->Step());
  auto* seconds = dynamic_cast<platform::WaitForSeconds*>(zero->Current().get());
  ASSERT_NE(seconds, nullptr);
  EXPECT_EQ(seconds->seconds, 0.0f);
  EXPECT_EQ(calls, 0) << "not before the second step";
  EXPECT_FALSE(zero->Step());
  EXPECT_EQ(calls, 1);

  // The condition holds from the start, yet the routine yields a wait all the same: it leaves the
  // checking to whoever runs the wait.
  auto until = WaitUtil::WaitUntil([] { return true; }, [&] { ++calls; });
  EXPECT_TRUE(until->Step());
  EXPECT_NE(dynamic_cast<platform::WaitUntil*>(until->Current().get()), nullptr);
  EXPECT_FALSE(until->Step());
  EXPECT_EQ(calls, 2);
  // Stepping past the end must not run the callback again, so calls stays at 2.
  EXPECT_FALSE(until->Step()) << "a finished routine stays finished";
  EXPECT_EQ(calls, 2);
  EXPECT_THROW(until->Reset(), platform::NotSupportedError);

  for (const auto& routine : {WaitUtil::WaitForRealTime(1), WaitUtil::WaitWhile([] { return false; })})
    EXPECT_EQ(StepToEnd(*routine).steps, 2) << "no callback: two steps all the same";
}

TEST(WaitRoutines, APassThroughYieldsTheVeryObjectItWasGiven) {
  // The nested routine would finish in a single step, but the outer one hands it over as its
  // yielded value instead of running it itself.
  auto nested = WaitUtil::WaitForFrame(0);
  auto outer = WaitUtil::WaitForYield(nested);
  ASSERT_TRUE(outer->Step());
  EXPECT_EQ(outer->Current(), nested);
  auto wait = platform::Seconds(2);
  auto instruction = WaitUtil::WaitForYield(wait);
  ASSERT_TRUE(instruction->Step());
  EXPECT_EQ(instruction->Current(), wait);
  EXPECT_FALSE(instruction->Step());
}

// Starts routines from its frame tick and records when their callbacks run.
class Waiter : public platform::Behaviour {
  LIPSTICK_OBJECT(Waiter, platform::Behaviour)

 public:
  // Runs inside the next Update, then is cleared, so each assignment starts its routines once.
  // Assigning it again from within the call has no effect, as the clearing comes afterwards.
  std::function<void(Waiter&)> onUpdate;
  std::vector<std::string> events;

  void Update() override {
    events.push_back("Update " + std::to_string(platform::Time::FrameCount()));
    if (onUpdate) onUpdate(*this);
    onUpdate = nullptr;
  }
  // Appends the frame number to the text, so "done 2" also tells in which frame a callback ran.
  void Note(const std::string& what) { events.push_back(what + " " + std::to_string(platform::Time::FrameCount())); }
};
LIPSTICK_REGISTER(Waiter, "Tests.Core.Waiter");

class WaitUtilTest : public testing_support::EngineTest {
 protected:
  WaitUtilTest() {
    // The hook reads waiter when a frame runs, not when it is added, so it may be registered
    // before the component exists, but waiter has to be set before the first frame.
    Engine().AddFrameHook(platform::FramePhase::Render, [this] { waiter->Note("Render"); });
    waiter = platform::SceneObject::Create("waiter")->AddComponent<Waiter>();
    // Uses up frame 1 and drops its events, which is why the first frame a test records is number
    // 2.
    Frames(1);
    waiter->events.clear();
  }
  Waiter* waiter = nullptr;
};

TEST_F(WaitUtilTest, OneFrameStartedInAFrameTickEndsWithThatFrame) {
  // The routine starts in the Update of frame 2, and its one end-of-frame wait is over after that
  // frame's Render, so "done" falls between Render 2 and Update 3.
  waiter->onUpdate = [](Waiter& w) { w.StartRoutine(WaitUtil::WaitForFrame(1, [&w] { w.Note("done"); })); };
  Frames(2);
  EXPECT_EQ(waiter->events, (std::vector<std::string>{"Update 2", "Render 2", "done 2", "Update 3", "Render 3"}));

  waiter->events.clear();
  // With a count of 2 the first wait ends with frame 4, the one it started in, and the second with
  // frame 5.
  waiter->onUpdate = [](Waiter& w) { w.StartRoutine(WaitUtil::WaitForFrame(2, [&w] { w.Note("done"); })); };
  Frames(2);
  EXPECT_EQ(waiter->events, (std::vector<std::string>{"Update 4", "Render 4", "Update 5", "Render 5", "done 5"}));
}

TEST_F(WaitUtilTest, TimeIsMeasuredFromTheFirstStepNotFromTheCall) {
  bool done = false;
  auto routine = WaitUtil::WaitForTime(0.5f, [&] { done = true; });
  Frames(60);  // a second passes before the routine starts
  waiter->StartRoutine(routine);
  // At 60 frames a second, 29 frames are about 0.483 s, short of 0.5, and two more make about
  // 0.517 s. The second that passed before the start does not count.
  Frames(29);
  EXPECT_FALSE(done);
  Frames(2);
  EXPECT_TRUE(done);
}

TEST_F(WaitUtilTest, ScaledWaitsPauseWithTheTimeScaleAndRealOnesDoNot) {
  bool scaled = false, real = false;
  waiter->StartRoutine(WaitUtil::WaitForTime(0.1f, [&] { scaled = true; }));
  waiter->StartRoutine(WaitUtil::WaitForRealTime(0.1f, [&] { real = true; }));
  platform::Time::SetTimeScale(0);
  // Twelve frames are 0.2 s of real time, twice the wait, but no scaled time at all while the
  // scale is 0.
  Frames(12);
  EXPECT_FALSE(scaled);
  EXPECT_TRUE(real);
  platform::Time::SetTimeScale(1);
  Frames(12);
  EXPECT_TRUE(scaled);
}

TEST_F(WaitUtilTest, ATimeThatIsNotANumberWaitsAsZeroWould) {
  bool done = false;
  waiter->StartRoutine(WaitUtil::WaitForTime(std::numeric_limits<float>::quiet_NaN(), [&] { done = true; }));
  // Starting alone does not finish it: like a time of 0, NaN yields one wait, which is over by the
  // next frame.
  EXPECT_FALSE(done);
  Frames(1);
  EXPECT_TRUE(done);
}

TEST_F(WaitUtilTest, ConditionsAndNestedRoutinesResumeWhenTheyAreOver) {
  int gate = 0;
  std::vector<std::string> order;
  // The two conditions open at different gates: the nested WaitUntil at 1, the WaitWhile only at
  // 2, so each change of gate releases one group.
  waiter->StartRoutine(WaitUtil::WaitWhile([&] { return gate < 2; }, [&] { order.push_back("while"); }));
  waiter->StartRoutine(
      WaitUtil::WaitForYield(WaitUtil::WaitUntil([&] { return gate >= 1; }, [&] { order.push_back("inner"); }),
                             [&] { order.push_back("outer"); }));
  Frames(2);
  EXPECT_TRUE(order.empty());
  gate = 1;
  Frames(1);
  EXPECT_EQ(order, (std::vector<std::string>{"inner", "outer"})) << "the parent resumes as the nested routine ends";
  gate = 2;
  Frames(1);
  EXPECT_EQ(order.back(), "while");
}

TEST_F(WaitUtilTest, ARoutineEndedWithItsObjectNeverRunsItsCallback) {
  bool done = false;
  waiter->StartRoutine(WaitUtil::WaitForTime(0.05f, [&] { done = true; }));
  platform::Object::Destroy(waiter->GetSceneObject());
  // The render hook still uses waiter in every frame, so it needs a live component before more
  // frames run.
  waiter = platform::SceneObject::Create("other")->AddComponent<Waiter>();
  Frames(10);
  EXPECT_FALSE(done);
}

TEST_F(WaitUtilTest, AFailingCallbackIsLoggedAndTheRoutineEnds) {
  int calls = 0;
  platform::Log::SetConsoleEnabled(false);
  // A count of 0 finishes in the first step, which StartRoutine takes at once. The callback
  // therefore throws before any frame runs, and the error is logged instead of reaching this test.
  waiter->StartRoutine(WaitUtil::WaitForFrame(0, [&] {
    ++calls;
    throw std::runtime_error("callback failed");
  }));
  platform::Log::SetConsoleEnabled(true);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(log_.Contains(platform::LogLevel::Error, "callback failed"));
  // Further frames show that the failed routine is not tried again; the scheduler no longer counts
  // it as running.
  Frames(2);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(Engine().GetScheduler().RunningCount(), 0u);
}

}  // namespace
