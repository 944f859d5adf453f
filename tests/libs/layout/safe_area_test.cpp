// Safe-area fitting: the fit and anti-fit anchors on a 1080 x 2340 phone,
// the sides a fitter and an anti-fitter touch, the moments of each refresh
// mode, a fitter without a panel, screens and panels without size, and the
// safe-area binding.
#include "support/engine_fixture.h"

#include "libs/layout/safe_area_binding.h"
#include "libs/layout/safe_area_child_anti_fitter.h"
#include "libs/layout/safe_area_debug_setting_data.h"
#include "libs/layout/safe_area_fitter.h"

#include "platform/render/screen.h"
#include "platform/ui/ui.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace platform;
using Ferrano::SafeAreaBinding;
using Ferrano::SafeAreaChildAntiFitter;
using Ferrano::SafeAreaFitter;
using Mode = SafeAreaFitter::RefreshMode;

namespace {

// A phone whose notch and home indicator take 240 px at the top and 100 px at the bottom.
const DeviceProfile kPhone{"test-phone", 1080, 2340, Rect{0, 100, 1080, 2100}};
// The same phone turned on its side.
const DeviceProfile kPhoneLandscape{"test-phone-landscape", 2340, 1080, Rect{100, 0, 2100, 1080}};

// The expected anchors are written with six decimals, so rounding costs at most 5e-7 and this
// leaves ample room. On the 2340 px axis it stands for about 0.02 px, so a side that is off by a
// whole pixel still fails.
constexpr float kTolerance = 1e-5f;

// Anchors are fractions of the parent's rect with y counted from the bottom, so min holds the left
// and bottom sides and max holds the right and top.
void ExpectAnchors(const RectTransform& rect, Vector2 min, Vector2 max) {
  EXPECT_NEAR(rect.AnchorMin().x, min.x, kTolerance);
  EXPECT_NEAR(rect.AnchorMin().y, min.y, kTolerance);
  EXPECT_NEAR(rect.AnchorMax().x, max.x, kTolerance);
  EXPECT_NEAR(rect.AnchorMax().y, max.y, kTolerance);
}

class SafeAreaTest : public testing_support::EngineTest {
 protected:
  // The device is set before any fitter exists, because an OnAwake fitter reads the safe area
  // while it is being activated. A test that needs another screen has to change it before it adds
  // its fitter.
  SafeAreaTest() {
    Engine();
    Screen::SetDevice(kPhone);
    canvas_ = SceneObject::Create("Canvas");
    canvas_->AddComponent<Canvas>();
  }

  // A panel under `parent` with these anchors (or stretched over it).
  static SceneObject* Panel(const char* name, SceneObject* parent, Vector2 min = {0, 0}, Vector2 max = {1, 1}) {
    // The zero size delta makes the panel's size depend on its anchors alone, so the anchor checks
    // and the screen rect checks describe the same area. Fitters are added afterwards, which makes
    // the anchors set here the authored ones.
    SceneObject* object = SceneObject::Create(name);
    object->GetTransform()->SetParent(parent->GetTransform(), false);
    auto* rect = object->AddComponent<RectTransform>();
    rect->SetAnchorMin(min);
    rect->SetAnchorMax(max);
    rect->SetSizeDelta({0, 0});
    return object;
  }

  // Adds the component while the object is inactive, so that `configure`
  // runs before its Awake.
  template <typename T, typename Configure>
  static T* AddConfigured(SceneObject* object, Configure configure) {
    // Activation comes last because it is what runs Awake. An OnAwake fitter set up after that
    // point would already have fitted with its default mode and sides.
    object->SetActive(false);
    T* component = object->AddComponent<T>();
    configure(*component);
    object->SetActive(true);
    return component;
  }

  // With Mode::OnAwake the panel is already fitted when this returns, so such tests check its
  // anchors without running a frame. The other modes need Frames().
  static SafeAreaFitter* AddFitter(SceneObject* panel, Mode mode, int fitMode = SafeAreaFitter::FIT_MODE_ALL) {
    return AddConfigured<SafeAreaFitter>(panel, [&](SafeAreaFitter& f) {
      f.SetRefreshMode(mode);
      f.SetFitMode(fitMode);
    });
  }
  static SafeAreaChildAntiFitter* AddAntiFitter(SceneObject* child, int antiFitMode) {
    return AddConfigured<SafeAreaChildAntiFitter>(child,
                                                  [&](SafeAreaChildAntiFitter& a) { a.SetAntiFitMode(antiFitMode); });
  }
  // This name hides the platform's Rect type inside the fixture and its tests, which is why they
  // spell out platform::Rect. The object must carry a RectTransform, since the pointer is
  // dereferenced unchecked.
  static RectTransform& Rect(SceneObject* object) { return *object->GetComponent<RectTransform>(); }

  SceneObject* canvas_;
};

TEST_F(SafeAreaTest, AllSidesFitThePanelToTheSafeAreaAndTheAntiFitterCoversTheScreenAgain) {
  SceneObject* panel = Panel("Safe", canvas_);
  SceneObject* background = Panel("Background", panel);
  SafeAreaFitter* fitter = AddFitter(panel, Mode::OnAwake);
  AddAntiFitter(background, SafeAreaFitter::FIT_MODE_ALL);
  EXPECT_TRUE(fitter->AlreadyRefreshed());
  EXPECT_EQ(fitter->Panel(), &Rect(panel)) << "its own rect transform, looked up and kept";
  // The safe area runs from y = 100 to y = 2200 on a 2340 px screen: 100 / 2340 = 0.042735 and
  // 2200 / 2340 = 0.940171. It is as wide as the screen, so x stays at 0 and 1.
  ExpectAnchors(Rect(panel), {0, 0.042735f}, {1, 0.940171f});

  // The fitter is done by now, but the anti-fitter needs a frame before its result can be checked.
  Frames(1);
  // The child's anchors are fractions of the fitted panel, which is 2100 px high and starts at y =
  // 100. Reaching the screen's bottom takes -100 / 2100 = -0.047619, and reaching its top takes
  // (2340 - 100) / 2100 = 1.066667.
  ExpectAnchors(Rect(background), {0, -0.047619f}, {1, 1.066667f});
  const platform::Rect onScreen = Rect(background).GetScreenRect();
  EXPECT_NEAR(onScreen.y, 0, 0.01f);
  EXPECT_NEAR(onScreen.height, 2340, 0.01f);
  EXPECT_NEAR(Rect(panel).GetScreenRect().y, 100, 0.01f);
  EXPECT_NEAR(Rect(panel).GetScreenRect().height, 2100, 0.01f);
}

TEST_F(SafeAreaTest, OnlyTheChosenSidesMoveAndTheOthersKeepTheirAuthoredAnchors) {
  SceneObject* panel = Panel("Safe", canvas_, {0.1f, 0.2f}, {0.9f, 0.8f});
  // Only the top anchor moves, from 0.8 to 0.940171. The other three differ from the safe area's
  // own fractions, so fitting them by mistake would show.
  AddFitter(panel, Mode::OnAwake, SafeAreaFitter::Top);
  ExpectAnchors(Rect(panel), {0.1f, 0.2f}, {0.9f, 0.940171f});
}

struct AntiFitCase {
  const char* what;
  int fitMode;
  int antiFitMode;
  Vector2 min, max;
};

// The sides are bit flags, and a side is stretched when both masks contain it. In the last case
// the masks share only Bottom: the child's bottom goes to -0.047619, while left 0.2, right 0.7 and
// top 0.6 stay as authored.
TEST_F(SafeAreaTest, TheAntiFitterStretchesOnlySidesThatItAndItsFitterBothName) {
  using F = SafeAreaFitter;
  const AntiFitCase cases[] = {
      {"all sides", F::FIT_MODE_ALL, F::FIT_MODE_ALL, {0, -0.047619f}, {1, 1.066667f}},
      {"top only", F::FIT_MODE_ALL, F::Top, {0.2f, 0.3f}, {0.7f, 1.066667f}},
      {"left wanted, parent does not fit left",
       F::Top | F::Bottom | F::Right,
       F::Left | F::Bottom,
       {0.2f, -0.047619f},
       {0.7f, 0.6f}},
  };
  for (const AntiFitCase& c : cases) {
    // Each case gets a fresh panel and child, since a once-only fitter and a stretched child could
    // not be used again with other masks.
    SceneObject* panel = Panel("Safe", canvas_);
    SceneObject* child = Panel("Child", panel, {0.2f, 0.3f}, {0.7f, 0.6f});
    AddFitter(panel, Mode::OnAwake, c.fitMode);
    AddAntiFitter(child, c.antiFitMode);
    Frames(1);
    SCOPED_TRACE(c.what);
    ExpectAnchors(Rect(child), c.min, c.max);
    Object::Destroy(panel);
  }
}

TEST_F(SafeAreaTest, EachRefreshModeFitsAtItsOwnMoment) {
  // What the panel's bottom anchor was after each step of the first frames.
  SceneObject* awake = Panel("OnAwake", canvas_);
  SceneObject* start = Panel("OnStart", canvas_);
  SceneObject* afterStart = Panel("AfterStart", canvas_);
  SceneObject* updateOnce = Panel("OnUpdateOnce", canvas_);
  SceneObject* continuous = Panel("OnUpdateContinuously", canvas_);
  AddFitter(awake, Mode::OnAwake);
  AddFitter(start, Mode::OnStart);
  AddFitter(afterStart, Mode::AfterStart);
  AddFitter(updateOnce, Mode::OnUpdateOnce);
  AddFitter(continuous, Mode::OnUpdateContinuously);
  // The panels are authored with a bottom anchor of 0 and the phone's safe area starts above the
  // bottom edge, so any positive value means that the fit has happened.
  const auto fitted = [](SceneObject* panel) { return Rect(panel).AnchorMin().y > 0; };

  EXPECT_TRUE(fitted(awake));
  EXPECT_FALSE(fitted(start));
  // Starting from true makes the later EXPECT_FALSE prove two things: that the hook ran, and that
  // the panel was still unfitted when the frame reached rendering.
  bool afterStartFittedBeforeRendering = true;
  Engine().AddFrameHook(FramePhase::Render, [&] { afterStartFittedBeforeRendering = fitted(afterStart); });
  Frames(1);
  EXPECT_TRUE(fitted(start));
  EXPECT_TRUE(fitted(updateOnce));
  EXPECT_TRUE(fitted(continuous));
  EXPECT_FALSE(afterStartFittedBeforeRendering) << "AfterStart waits for the end of the frame it started in";
  EXPECT_TRUE(fitted(afterStart));

  // The phone turns: only the continuous fitter follows.
  Screen::SetDevice(kPhoneLandscape);
  Frames(2);
  // On its side the phone has a safe area from x = 100 to x = 2200 of 2340 and of full height, so
  // the insets move from the y anchors to the x anchors. The bottom and top return to 0 and 1.
  ExpectAnchors(Rect(continuous), {100.0f / 2340, 0}, {2200.0f / 2340, 1});
  for (SceneObject* once : {awake, start, afterStart, updateOnce})
    ExpectAnchors(Rect(once), {0, 0.042735f}, {1, 0.940171f});
}

// The fitter leaves left and right alone, so the panel keeps 0.25 and 0.75 there. The anti-fitter
// names all four sides but stretches just the two it shares with the fitter, which is why the
// background's x anchors stay 0 and 1.
TEST_F(SafeAreaTest, AContinuousFitterStartsEachFitFromTheAuthoredAnchorsAndItsAntiFitterFollows) {
  SceneObject* panel = Panel("Safe", canvas_, {0.25f, 0}, {0.75f, 1});
  SceneObject* background = Panel("Background", panel);
  AddFitter(panel, Mode::OnUpdateContinuously, SafeAreaFitter::Top | SafeAreaFitter::Bottom);
  AddAntiFitter(background, SafeAreaFitter::FIT_MODE_ALL);
  Frames(2);
  ExpectAnchors(Rect(panel), {0.25f, 0.042735f}, {0.75f, 0.940171f});
  ExpectAnchors(Rect(background), {0, -0.047619f}, {1, 1.066667f});

  // A safe area as large as the screen has to bring back the authored 0 and 1. A fit that built on
  // the previous result would keep the old insets. One frame must be enough for both components,
  // with the child recomputed from the panel's new rect.
  Screen::SetDevice(DeviceProfile{"flat", 1080, 2340, platform::Rect{0, 0, 1080, 2340}});
  Frames(1);
  ExpectAnchors(Rect(panel), {0.25f, 0}, {0.75f, 1});
  ExpectAnchors(Rect(background), {0, 0}, {1, 1});
}

TEST_F(SafeAreaTest, EachSideFollowsItsOwnEdgeOfASafeAreaInsetOnAllFour) {
  // Insets of 60, 40, 100 and 200 px on the left, right, bottom and top.
  Screen::SetDevice(DeviceProfile{"inset", 1080, 2340, platform::Rect{60, 100, 980, 2040}});
  using F = SafeAreaFitter;
  // Authored anchors well inside the safe area let a moved side be told from an untouched one. For
  // example, fitting only the left side takes min.x from 0.25 to 60 / 1080 = 0.0556 and leaves the
  // other three.
  const Vector2 authoredMin{0.25f, 0.25f}, authoredMax{0.75f, 0.75f};
  struct Case {
    const char* side;
    int fitMode;
    Vector2 min, max;
  };
  const Case cases[] = {
      {"left", F::Left, {60.0f / 1080, 0.25f}, authoredMax},
      {"right", F::Right, authoredMin, {1040.0f / 1080, 0.75f}},
      {"bottom", F::Bottom, {0.25f, 100.0f / 2340}, authoredMax},
      {"top", F::Top, authoredMin, {0.75f, 2140.0f / 2340}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.side);
    SceneObject* panel = Panel("Safe", canvas_, authoredMin, authoredMax);
    AddFitter(panel, Mode::OnAwake, c.fitMode);
    ExpectAnchors(Rect(panel), c.min, c.max);
    Object::Destroy(panel);
  }

  // All four, with a child stretched back over the whole screen.
  SceneObject* panel = Panel("Safe", canvas_);
  SceneObject* background = Panel("Background", panel, {0.2f, 0.3f}, {0.7f, 0.6f});
  AddFitter(panel, Mode::OnAwake);
  AddAntiFitter(background, F::FIT_MODE_ALL);
  Frames(1);
  // Checking the result in screen pixels does not depend on how the anchors were worked out.
  // Horizontally the child needs -60 / 980 and 1020 / 980 of the panel, which lands on 0 and 1080.
  const platform::Rect covered = Rect(background).GetScreenRect();
  EXPECT_NEAR(covered.x, 0, 0.01f);
  EXPECT_NEAR(covered.y, 0, 0.01f);
  EXPECT_NEAR(covered.width, 1080, 0.01f);
  EXPECT_NEAR(covered.height, 2340, 0.01f);
}

TEST_F(SafeAreaTest, AContinuousFitterWhoseFitModeChangesFitsAgainFromTheAuthoredAnchors) {
  SceneObject* panel = Panel("Safe", canvas_, {0.1f, 0.2f}, {0.9f, 0.8f});
  SafeAreaFitter* fitter = AddFitter(panel, Mode::OnUpdateContinuously);
  Frames(1);
  ExpectAnchors(Rect(panel), {0, 0.042735f}, {1, 0.940171f});
  // Giving up a side must restore it: left, right and bottom go back to 0.1, 0.9 and 0.2 on the
  // next frame. A fitter that refreshed only when the safe area changed would keep the old full
  // fit.
  fitter->SetFitMode(SafeAreaFitter::Top);  // the safe area stays as it was
  Frames(1);
  ExpectAnchors(Rect(panel), {0.1f, 0.2f}, {0.9f, 0.940171f});
}

TEST_F(SafeAreaTest, AFitterWithoutAPanelNeverFitsAndNeverCountsAsRefreshed) {
  SceneObject* bare = SceneObject::Create("NoRect");
  bare->GetTransform()->SetParent(canvas_->GetTransform(), false);
  // A failed attempt must not use up the single fit of OnUpdateOnce, otherwise the transform added
  // further down would never be fitted.
  SafeAreaFitter* fitter = AddFitter(bare, Mode::OnUpdateOnce);
  Frames(3);
  EXPECT_FALSE(fitter->AlreadyRefreshed());
  EXPECT_EQ(fitter->Panel(), nullptr);
  // It keeps trying: a rect transform added later is found and fitted.
  bare->AddComponent<RectTransform>();
  Frames(1);
  EXPECT_TRUE(fitter->AlreadyRefreshed());
  // All four sides are fitted, so the anchors that the new transform starts with do not affect
  // this result.
  ExpectAnchors(Rect(bare), {0, 0.042735f}, {1, 0.940171f});
}

TEST_F(SafeAreaTest, AScreenAskedToHaveNoSizeKeepsAPixelSoTheFitNeverWritesNaNAnchors) {
  // The fit divides by the screen's size, and a size of zero would turn 0 / 0 into NaN. The test
  // therefore relies on the engine refusing the request, and checks its error before it trusts the
  // anchors below.
  Screen::SetSize(0, 0);
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "Screen: width 0 is outside 1..")) << "refused by the engine";
  SceneObject* panel = Panel("Safe", canvas_, {0.1f, 0.1f}, {0.9f, 0.9f});
  SafeAreaFitter* fitter = AddFitter(panel, Mode::OnUpdateOnce);
  Frames(2);
  EXPECT_TRUE(fitter->AlreadyRefreshed());
  // The phone's safe area scaled onto the one pixel: the same fractions.
  ExpectAnchors(Rect(panel), {0, 0.042735f}, {1, 0.940171f});
}

TEST_F(SafeAreaTest, AFittedPanelWithoutSizeLeavesTheAntiFittedChildAlone) {
  SceneObject* panel = Panel("Safe", canvas_);
  SceneObject* background = Panel("Background", panel, {0.2f, 0.2f}, {0.8f, 0.8f});
  // No side fitted and authored anchors of no height: the panel is a line.
  Rect(panel).SetAnchorMax({1, 0});
  AddFitter(panel, Mode::OnAwake, 0);
  AddAntiFitter(background, SafeAreaFitter::FIT_MODE_ALL);
  Frames(2);
  ExpectAnchors(Rect(background), {0.2f, 0.2f}, {0.8f, 0.8f});
  for (float value : {Rect(background).AnchorMin().x, Rect(background).AnchorMax().y}) EXPECT_FALSE(std::isnan(value));
  EXPECT_TRUE(log_.Contains(LogLevel::Warning, "SafeAreaChildAntiFitter->AntiFit: the fitted panel of [Background]"));
}

TEST_F(SafeAreaTest, AnAntiFitterStartingBeforeItsOnceFitterHasFittedNeverStretches) {
  // An OnUpdateOnce fitter fits in the first frame tick, after the anti-fitter's Start.
  SceneObject* panel = Panel("Safe", canvas_);
  SceneObject* background = Panel("Background", panel);
  AddFitter(panel, Mode::OnUpdateOnce);
  AddAntiFitter(background, SafeAreaFitter::FIT_MODE_ALL);
  // The extra frames give a late stretch the chance to show up. The panel does get fitted, but the
  // child keeps 0 and 1 and so covers the panel, not the whole screen.
  Frames(3);
  ExpectAnchors(Rect(panel), {0, 0.042735f}, {1, 0.940171f});
  ExpectAnchors(Rect(background), {0, 0}, {1, 1});
}

TEST_F(SafeAreaTest, TheBindingJudgesTheSafeAreaByItsSizeAsWellAsItsCorner) {
  struct Case {
    const char* name;
    platform::Rect area;
    bool inserts;
  };
  // In the two cases marked as short, the corner stays at the origin, so a check of x and y alone
  // would take them for full screens. The last two move the corner as well.
  const Case cases[] = {
      {"the whole screen", {0, 0, 1080, 2340}, false},
      {"within float tolerance", {0, 0, 1080.0000001f, 2340}, false},
      {"a notch at the top: only the height is short", {0, 0, 1080, 2240}, true},
      {"rounded sides: only the width is short", {0, 0, 1040, 2340}, true},
      {"a bar at the bottom: the corner moves", {0, 100, 1080, 2240}, true},
      {"an inset on the left", {40, 0, 1040, 2340}, true},
  };
  for (const Case& c : cases) {
    Screen::SetDevice(DeviceProfile{"probe", 1080, 2340, c.area});
    EXPECT_EQ(SafeAreaBinding::IsSafeAreaInserts(), c.inserts) << c.name;
  }
}

TEST_F(SafeAreaTest, TheBindingTellsANotchedPhoneFromAFullScreenDevice) {
  EXPECT_TRUE(SafeAreaBinding::IsSafeAreaInserts());
  EXPECT_EQ(SafeAreaBinding::SafeArea(), (platform::Rect{0, 100, 1080, 2100}));
  Screen::SetDevice(DeviceProfile{"flat", 1080, 2340, platform::Rect{0, 0, 1080, 2340}});
  EXPECT_FALSE(SafeAreaBinding::IsSafeAreaInserts());
  // Both calls must return the same object, so a setting changed through one caller is seen by the
  // others.
  EXPECT_EQ(&SafeAreaDebugSettingData::Instance(), &SafeAreaDebugSettingData::Instance());
}

}  // namespace
