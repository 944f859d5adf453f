// Stepped routines and invocations: when each wait resumes, nesting,
// stopping, time scale, and the end of routines with their objects.
#include "support/engine_fixture.h"

#include "platform/scene/scene.h"
#include "platform/scene/time.h"

#include <string>
#include <vector>

using namespace platform;

namespace {

// Checks when stepped routines and named invocations run, by frame number and by count. The
// fixture leaves a started Host after frame 1, so work begun by a test first resumes in frame 2.
// Routines report through flags, counters or lists owned by the test, passed in by reference, and
// the test steps frames of 1/60 s unless it picks its own rate. Invocations call operations
// registered on Host by name, which count themselves in ticks. Both kinds of work are tied to the
// host: the tests stop them one by one, all together, by an exception and by destroying or
// deactivating the object.
class Host : public Behaviour {
  LIPSTICK_OBJECT(Host, Behaviour)

 public:
  std::vector<std::string> events;
  int ticks = 0;
  void Tick() {
    ++ticks;
    events.push_back("tick@" + std::to_string(Time::FrameCount()));
  }
  // Cancels from inside the invoked call itself, while the scheduler may still have more calls due
  // in the same frame.
  void CancelSelf() {
    ++ticks;
    CancelInvoke();
  }
};
// Invoke finds an operation by its string, so a method has to be listed here; an unlisted name is
// logged as an error and nothing is scheduled.
LIPSTICK_REGISTER(Host, "Tests.Host", [](auto& t) {
  t.Op("Tick", &Host::Tick);
  t.Op("CancelSelf", &Host::CancelSelf);
});

class RoutineTest : public testing_support::EngineTest {
 protected:
  Host* host = nullptr;
  RoutineTest() {
    Engine();
    host = SceneObject::Create("host")->AddComponent<Host>();
    Frames(1);  // frame 1 is done: the host has started
  }
  // Frame in which `resumed` became true, stepping up to `limit` frames.
  std::int64_t FrameWhen(const bool& resumed, int limit = 200) {
    // The flag is taken by reference, so the loop sees the routine set it during Frames and stops
    // in that very frame. A routine that does not resume within the limit gives -1, which matches
    // no expected frame.
    for (int i = 0; i < limit && !resumed; ++i) Frames(1);
    return resumed ? Time::FrameCount() : -1;
  }
};

// The wait is taken by value and so lives in the coroutine's own frame, but the flag is a
// reference and must outlive the routine.
Routine WaitThen(YieldValue wait, bool& resumed) {
  co_yield std::move(wait);
  resumed = true;
}

TEST_F(RoutineTest, TheFirstStepRunsAtOnce) {
  bool stepped = false;
  // The flag is a parameter and not a capture: captures live in the lambda object, a temporary
  // gone after this statement, while parameters are kept in the coroutine frame. The other
  // routines here follow the same rule.
  host->StartRoutine([](bool& s) -> Routine {
    s = true;
    co_yield nullptr;
  }(stepped));
  EXPECT_TRUE(stepped);
}

struct WaitCase {
  const char* name;
  // A factory, so that each wait is made after the engine restart of its own case, just before the
  // routine starts.
  std::function<YieldValue()> wait;
  std::int64_t expectedFrame;  // started outside a frame after frame 1
};

// A wait of 0.11 s begun at 0.0167 is due at 0.1267; frame 7 is at 0.1167 and frame 8 at 0.1333,
// hence 8. A condition that already holds still costs one frame, as it is not tested when yielded.
TEST_F(RoutineTest, EachWaitResumesInTheExpectedFrame) {
  // Frames are 1/60 s; started after frame 1 (time 1/60).
  const WaitCase cases[] = {
      {"next frame", [] { return YieldValue(); }, 2},
      {"zero seconds", [] { return Seconds(0); }, 2},
      {"0.11 s scaled", [] { return Seconds(0.11f); }, 8},
      {"0.11 s real", [] { return RealSeconds(0.11f); }, 8},
      {"wait until true", [] { return Until([] { return true; }); }, 2},
      {"wait while false", [] { return While([] { return false; }); }, 2},
      {"wait until frame 5", [] { return Until([] { return Time::FrameCount() >= 5; }); }, 5},
  };
  for (const auto& c : cases) {
    // Restarting puts the frame count back, so the expected numbers hold for each case. The host
    // must be made again, since the old one belonged to the previous engine.
    RestartEngine();
    host = SceneObject::Create("host")->AddComponent<Host>();
    Frames(1);
    bool resumed = false;
    host->StartRoutine(WaitThen(c.wait(), resumed));
    EXPECT_EQ(FrameWhen(resumed), c.expectedFrame) << c.name;
  }
}

TEST_F(RoutineTest, AnEndOfFrameWaitEndsWithTheFrameItWasYieldedIn) {
  std::vector<std::string> order;
  // The render mark shows on which side of rendering a step falls; frame numbers alone could not
  // tell.
  Engine().AddFrameHook(FramePhase::Render, [&] { order.push_back("render@" + std::to_string(Time::FrameCount())); });
  host->StartRoutine([](std::vector<std::string>& o) -> Routine {
    co_yield nullptr;  // resumes in frame 2's update step ...
    o.push_back("step@" + std::to_string(Time::FrameCount()));
    co_yield EndOfFrame();  // ... and again once frame 2 is rendered
    o.push_back("end of frame@" + std::to_string(Time::FrameCount()));
    co_yield EndOfFrame();  // yielded at the end of frame 2: ends with frame 3
    o.push_back("end of frame@" + std::to_string(Time::FrameCount()));
  }(order));
  Frames(2);
  EXPECT_EQ(order, (std::vector<std::string>{"step@2", "render@2", "end of frame@2", "render@3", "end of frame@3"}));
}

TEST_F(RoutineTest, ScaledWaitsPauseAtTimeScaleZeroAndRealWaitsDoNot) {
  bool scaled = false, real = false;
  host->StartRoutine(WaitThen(Seconds(0.05f), scaled));
  host->StartRoutine(WaitThen(RealSeconds(0.05f), real));
  Time::SetTimeScale(0);
  // Ten frames are about 0.17 s of real time, well past 0.05 s, while scaled time does not move at
  // all.
  Frames(10);
  EXPECT_FALSE(scaled);
  EXPECT_TRUE(real);
  Time::SetTimeScale(1);
  // 0.05 s is three frames of 1/60 s, so four suffice even if rounding costs one.
  Frames(4);
  EXPECT_TRUE(scaled);
}

TEST_F(RoutineTest, ANestedRoutineRunsToItsEndBeforeTheParentResumes) {
  std::vector<std::string> order;
  auto inner = [](std::vector<std::string>& o) -> Routine {
    o.push_back("inner start");
    co_yield nullptr;
    o.push_back("inner end");
  };
  host->StartRoutine([](std::vector<std::string>& o, auto innerFn) -> Routine {
    o.push_back("outer start");
    // The inner routine takes its first step right here, before any frame passes, which is why
    // "inner start" is logged already when StartRoutine returns.
    co_yield innerFn(o);
    o.push_back("outer after @" + std::to_string(Time::FrameCount()));
  }(order, inner));
  EXPECT_EQ(order, (std::vector<std::string>{"outer start", "inner start"}));
  Frames(1);
  // The parent goes on in the same frame in which the inner routine ends, so nesting adds no frame
  // of delay.
  EXPECT_EQ(order, (std::vector<std::string>{"outer start", "inner start", "inner end", "outer after @2"}));
}

TEST_F(RoutineTest, StopOneAndStopAll) {
  int a = 0, b = 0;
  auto counter = [](int& n) -> Routine {
    for (;;) {
      ++n;
      co_yield nullptr;
    }
  };
  RoutineHandle first = host->StartRoutine(counter(a));
  host->StartRoutine(counter(b));
  Frames(2);
  host->StopRoutine(first);
  Frames(2);
  // The first step runs at the start and counts too: a has 1 + 2 steps before it is stopped, b has
  // 1 + 4.
  EXPECT_EQ(a, 3);
  EXPECT_EQ(b, 5);
  host->StopAllRoutines();
  Frames(2);
  EXPECT_EQ(b, 5);
}

TEST_F(RoutineTest, ARoutineMayStopItselfAndAnExceptionEndsOnlyThatRoutine) {
  int steps = 0;
  host->StartRoutine([](Host* h, int& n) -> Routine {
    for (;;) {
      // The stop is asked for from within the running step, which still goes on to its co_yield;
      // it is just not resumed. Steps fall at the start, in frame 2 and in frame 3.
      if (++n == 3) h->StopAllRoutines();
      co_yield nullptr;
    }
  }(host, steps));
  Frames(5);
  EXPECT_EQ(steps, 3);

  Log::SetConsoleEnabled(false);
  host->StartRoutine([]() -> Routine {
    // The yield moves the throw into a frame, so it is raised by the scheduler's resumption and
    // not inside StartRoutine.
    co_yield nullptr;
    throw std::runtime_error("bad step");
  }());
  Frames(2);
  Log::SetConsoleEnabled(true);
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "bad step"));
  EXPECT_EQ(Engine().GetScheduler().RunningCount(), 0u);
}

// What a step looks up may be missing from a careless stage: Require stops
// that routine with an error naming the component and what is missing, and
// the component's other routines go on.
TEST_F(RoutineTest, AStepThatLooksUpSomethingMissingStopsItsRoutineWithAnErrorNamingBoth) {
  Ref<Transform> unset;
  int otherSteps = 0;
  bool passed = false;
  host->StartRoutine([](bool& p) -> Routine {
    co_yield nullptr;
    Transform* nowhere = nullptr;
    // For a plain pointer the text is the whole message; for a Ref, as in the next routine, it is
    // the field's name and "not set in the stage" is added.
    Require(nowhere, "no main camera to zoom");
    p = true;
  }(passed));
  host->StartRoutine([](Ref<Transform> field, bool& p) -> Routine {
    co_yield nullptr;
    Require(field, "head");
    p = true;
  }(unset, passed));
  host->StartRoutine([](int& n) -> Routine {
    for (;;) {
      ++n;
      co_yield nullptr;
    }
  }(otherSteps));
  Log::SetConsoleEnabled(false);
  Frames(3);
  Log::SetConsoleEnabled(true);
  EXPECT_FALSE(passed);
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "Host on 'host', routine: no main camera to zoom"));
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "Host on 'host', routine: head: not set in the stage"));
  // One step at the start and one in each of three frames, so neither failure cost this routine a
  // step.
  EXPECT_EQ(otherSteps, 4);
  EXPECT_EQ(Engine().GetScheduler().RunningCount(), 1u);
}

TEST_F(RoutineTest, RoutinesEndWhenTheirObjectIsDeactivatedOrDestroyed) {
  bool resumedAfterDeactivation = false, resumedAfterDestroy = false;
  host->StartRoutine(WaitThen(nullptr, resumedAfterDeactivation));
  host->GetSceneObject()->SetActive(false);
  // Activating the object again does not bring the routine back: deactivation ended it and did not
  // merely pause it.
  host->GetSceneObject()->SetActive(true);
  Frames(2);
  EXPECT_FALSE(resumedAfterDeactivation);

  host->StartRoutine(WaitThen(Seconds(0.01f), resumedAfterDestroy));
  Object::Destroy(host->GetSceneObject());
  Frames(3);
  EXPECT_FALSE(resumedAfterDestroy);
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectIsRefused) {
  host->GetSceneObject()->SetActive(false);
  Log::SetConsoleEnabled(false);
  bool resumed = false;
  // A refused start gives back an unset handle instead of throwing, so callers can test for it.
  EXPECT_FALSE(host->StartRoutine(WaitThen(nullptr, resumed)).IsSet());
  Log::SetConsoleEnabled(true);
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "inactive"));
}

TEST_F(RoutineTest, InvokeRunsOnceAfterTheDelayInScaledTime) {
  host->Invoke("Tick", 0.05f);  // at time 1/60: due at 0.0667, frame 4
  Frames(10);
  EXPECT_EQ(host->events, (std::vector<std::string>{"tick@4"}));
  EXPECT_FALSE(host->IsInvoking("Tick"));
}

TEST_F(RoutineTest, InvokeRepeatingRunsAtItsRateUntilCancelled) {
  host->InvokeRepeating("Tick", 0, 0.1f);
  Frames(13);  // up to time 14/60 = 0.233: due at 1/60, 0.117, 0.217
  EXPECT_EQ(host->ticks, 3);
  // The next call would be due at 0.317. Scaled time stands still, so thirty frames never reach
  // it.
  Time::SetTimeScale(0);
  Frames(30);
  EXPECT_EQ(host->ticks, 3) << "time scale 0 pauses invocations";
  Time::SetTimeScale(1);
  host->CancelInvoke();
  Frames(30);
  EXPECT_EQ(host->ticks, 3);
}

TEST_F(RoutineTest, ARepeatingInvocationThatFallsBehindCatchesUpWhateverTheFrameRate) {
  // First after 0.11 s, then every 0.05 s: in 1.2 s of scaled time it is due
  // 22 times (0.11 to 1.16), at 60, 15 or 5 frames a second alike.
  struct Rate {
    int frames;
    float frame;
  };
  // Each rate covers 1.2 s: 72/60, 18/15 and 6 x 0.2. At five frames a second one frame spans four
  // periods, so several calls have to run in it.
  for (const Rate rate : {Rate{72, 1.0f / 60}, Rate{18, 1.0f / 15}, Rate{6, 0.2f}}) {
    SCOPED_TRACE(rate.frames);
    host->ticks = 0;
    host->InvokeRepeating("Tick", 0.11f, 0.05f);
    Engine().RunFrames(rate.frames, rate.frame);
    EXPECT_EQ(host->ticks, 22);
    // Without the cancel, the invocation would go on ticking into the next rate's count.
    host->CancelInvoke();
  }
}

TEST_F(RoutineTest, CatchingUpIsBoundedPerFrameAndKeepsThePhase) {
  host->InvokeRepeating("Tick", 0, 0.01f);
  Engine().RunFrames(1, 1.0f / 3);  // 34 calls are due: a bounded number run
  EXPECT_EQ(host->ticks, Scheduler::kMaxCallsPerFrame);
  host->ticks = 0;
  // Time goes from 0.333 to 0.383, so the calls at 0.34 to 0.38 are due. Those cut off by the
  // limit are dropped, not carried over, and due times stay on multiples of 0.01 from the start.
  Engine().RunFrames(1, 0.05f);  // back on its rate: five more
  EXPECT_EQ(host->ticks, 5);
}

TEST_F(RoutineTest, ACallThatCancelsItsInvocationEndsTheCatchUp) {
  host->InvokeRepeating("CancelSelf", 0, 0.01f);
  Engine().RunFrames(1, 0.2f);
  // About twenty calls were due in this one frame; the first cancels and the rest must not follow.
  EXPECT_EQ(host->ticks, 1);
  EXPECT_FALSE(host->IsInvoking());
}

TEST_F(RoutineTest, InvokingAnUnknownOperationIsAnError) {
  Log::SetConsoleEnabled(false);
  host->Invoke("NoSuchThing", 0);
  // A repeat period of zero would be due without end at one instant, so it is refused like the
  // unknown name: two errors, nothing scheduled.
  host->InvokeRepeating("Tick", 0, 0);
  Log::SetConsoleEnabled(true);
  EXPECT_EQ(log_.Count(LogLevel::Error), 2u);
  EXPECT_FALSE(host->IsInvoking());
}

TEST_F(RoutineTest, InvocationsEndWithTheirObject) {
  host->InvokeRepeating("Tick", 0, 0.02f);
  Frames(3);
  // Read before the object is destroyed, as the host may not be touched afterwards; being above
  // zero, it proves the invocation was really running.
  const int before = host->ticks;
  Ref<Host> ref(host);
  Object::Destroy(host->GetSceneObject());
  Frames(3);
  EXPECT_GT(before, 0);
  EXPECT_FALSE(ref.Alive());
}

}  // namespace
