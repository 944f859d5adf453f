// The older parsing and lookup helpers: whole numbers with and without the
// "+" rule (locale-free, no trailing text), date patterns, the active child,
// an animator clip's length, and the components below a transform.
#include "libs/services/legacy/util.h"
#include "libs/services/legacy/tool_unit.h"

#include "support/engine_fixture.h"

#include "platform/animation/animator.h"
#include "platform/base/random.h"
#include "platform/input/input.h"
#include "platform/scene/resources.h"
#include "platform/scene/stages.h"
#include "platform/ui/ui.h"

#include <gtest/gtest.h>

#include <chrono>
#include <clocale>
#include <map>
#include <optional>
#include <stdexcept>

using namespace platform;

namespace {

// A plus is dropped wherever it stands, so "1+2" reads as 12 and not as 3, and white space is
// accepted at the ends but not inside. What is left must be a whole decimal number.
TEST(UtilTest, ParseToMinInt2ReadsThresholdsAndRejectsEverythingElse) {
  struct Case {
    const char* text;
    std::optional<int> value;  // nullopt: a parse failure
  };
  // The smallest int is written as -2147483647 - 1 because 2147483648 does not fit an int before
  // the minus is applied.
  const Case cases[] = {
      {"12+", 12},
      {"1+2", 12},
      {" 7 ", 7},
      {"-15", -15},
      {"+8", 8},
      {" 3+ ", 3},
      {"\t42\r\n", 42},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"", std::nullopt},
      {"+", std::nullopt},
      {"5x", std::nullopt},
      {"5 6", std::nullopt},
      {"1.5", std::nullopt},
      {"0x10", std::nullopt},
      {"- 4", std::nullopt},
      {"--4", std::nullopt},
      {"1,000", std::nullopt},
  };
  for (const Case& c : cases) {
    if (c.value) {
      EXPECT_EQ(Util::ParseToMinInt2(c.text), *c.value) << '"' << c.text << '"';
    } else {
      EXPECT_THROW(Util::ParseToMinInt2(c.text), std::invalid_argument) << '"' << c.text << '"';
    }
  }
  // One above the largest int. The next text would not fit 64 bits either, so overflow must be
  // noticed while reading and not by narrowing a wider result. Both are numbers, hence a different
  // exception from the one for malformed text.
  EXPECT_THROW(Util::ParseToMinInt2("2147483648"), std::out_of_range);
  EXPECT_THROW(Util::ParseToMinInt2("99999999999999999999+"), std::out_of_range);
}

TEST(UtilTest, NumbersParseTheSameUnderAnyLocale) {
  // Copied into a string because a later setlocale call may overwrite the text behind the returned
  // pointer.
  const std::string saved = std::setlocale(LC_ALL, nullptr);
  // A locale with other separators, where one is installed; the C locale otherwise.
  std::setlocale(LC_ALL, "de_DE.UTF-8");
  EXPECT_EQ(Util::ParseToMinInt2("1+000"), 1000);
  // In German notation the dot groups thousands, so a reader that followed the locale could take
  // this for 1000.
  EXPECT_THROW(Util::ParseToMinInt2("1.000"), std::invalid_argument);
  // The locale belongs to the whole process, so it is put back for the tests that follow.
  std::setlocale(LC_ALL, saved.c_str());
}

TEST(UtilTest, ConvertStringToInt32GivesZeroForAnythingButANumber) {
  EXPECT_EQ(Util::ConvertStringToInt32(" -31 "), -31);
  EXPECT_EQ(Util::ConvertStringToInt32("+5"), 5);
  // A trailing plus makes this reader give 0, where ParseToMinInt2 gives 12; a leading one is
  // accepted by both.
  EXPECT_EQ(Util::ConvertStringToInt32("12+"), 0);
  EXPECT_EQ(Util::ConvertStringToInt32("abc"), 0);
  // Out of range for an int, and answered with 0 instead of an exception. A caller cannot tell
  // such a 0 from a real one.
  EXPECT_EQ(Util::ConvertStringToInt32("4294967296"), 0);
  // The cast picks the overload for C strings, which counts a null pointer as empty.
  EXPECT_TRUE(Util::IsNullOrEmpty(static_cast<const char*>(nullptr)));
  EXPECT_TRUE(Util::IsNullOrEmpty(""));
  // A blank is content; nothing is trimmed before the check.
  EXPECT_FALSE(Util::IsNullOrEmpty(std::string(" ")));
}

TEST(ToolUnitTest, DecodeTimeMatchesThePatternExactly) {
  using namespace std::chrono;
  struct Case {
    const char* value;
    const char* format;
    std::optional<local_time<microseconds>> expected;
  };
  // Midnight on 9 March 2024, a Saturday as the pattern with a day name needs. The expected times
  // are added to it.
  const auto day = local_days{year{2024} / 3 / 9};
  // The accepted rows cover the traps: 9/3 is read day first because the pattern says so, 24
  // becomes 2024, 12:00 AM is hour 0, quoted text must appear literally, and a pattern without
  // month and day gives 1 January. In the refused rows, 24 is no hour for HH and 13 none for hh.
  const Case cases[] = {
      {"2024-03-09 13:05:07", "yyyy-MM-dd HH:mm:ss", day + 13h + 5min + 7s},
      {"9/3/24 1:05 PM", "d/M/yy h:mm tt", day + 13h + 5min},
      {"12:00 AM 09.03.2024", "hh:mm tt dd.MM.yyyy", day},
      {"Sat, 9 March 2024", "ddd, d MMMM yyyy", day},
      {"2024-03-09T13:05:07.250", "yyyy-MM-dd'T'HH:mm:ss.fff", day + 13h + 5min + 7s + 250ms},
      {"20240309", "yyyyMMdd", day},
      {"at 2024", "'at' yyyy", local_days{year{2024} / 1 / 1}},
      {"2024-03-09", "yyyy-MM-dd HH", std::nullopt},  // text ends early
      {"2024-03-09 ", "yyyy-MM-dd", std::nullopt},    // text is left over
      {"2024-02-30", "yyyy-MM-dd", std::nullopt},     // no such date
      {"2024-03-09 24:00", "yyyy-MM-dd HH:mm", std::nullopt},
      {"13:00 PM", "hh:mm tt", std::nullopt},
      {"2024/03/09", "yyyy-MM-dd", std::nullopt},
      {"24-3-9", "yyyy-M-d", std::nullopt},
      {"2024", "yyyyyyyyyyyy", std::nullopt},  // more year letters than a year has
  };
  for (const Case& c : cases) {
    if (c.expected) {
      EXPECT_EQ(ToolUnit::DecodeTime(c.value, c.format), *c.expected) << c.value << " as " << c.format;
    } else {
      EXPECT_THROW(ToolUnit::DecodeTime(c.value, c.format), std::invalid_argument) << c.value << " as " << c.format;
    }
  }
}

TEST(ToolUnitTest, RandomSortIsAFairShuffleOnTheEngineGenerator) {
  const std::vector<int> input{0, 1, 2};
  // The same seed before both calls must give the same order; a shuffle with a random source of
  // its own would fail here.
  Random::InitState(5);
  const auto first = ToolUnit::RandomSort(input);
  Random::InitState(5);
  EXPECT_EQ(ToolUnit::RandomSort(input), first);  // the engine's generator decides
  // The shuffle works on a copy, so the caller's list keeps its order.
  EXPECT_EQ(input, (std::vector<int>{0, 1, 2}));

  // All six orders come up about equally often, the first element anywhere.
  std::map<std::vector<int>, int> counts;
  constexpr int kDraws = 6000;
  for (int i = 0; i < kDraws; ++i) ++counts[ToolUnit::RandomSort(input)];
  ASSERT_EQ(counts.size(), 6u);
  // Each order is expected 6000 / 6 = 1000 times. Pure chance strays by about 29, so a margin of
  // 150 is wide. The draws continue from the seed set above, which makes the counts repeatable.
  for (const auto& [order, count] : counts) EXPECT_NEAR(count, kDraws / 6, 150) << order[0] << order[1] << order[2];
  EXPECT_TRUE(ToolUnit::RandomSort(std::vector<int>{}).empty());
}

class UtilSceneTest : public testing_support::EngineTest {
 protected:
  UtilSceneTest() { Engine(); }
  // Sets just the child's own flag; a child made active under an inactive parent still does not
  // count as active in the stage.
  static SceneObject* Child(SceneObject* parent, const char* name, bool active) {
    SceneObject* child = SceneObject::Create(name);
    child->GetTransform()->SetParent(parent->GetTransform());
    child->SetActive(active);
    return child;
  }
};

TEST_F(UtilSceneTest, ActiveObjectsAreFoundByTheirOwnFlagOrTheirParents) {
  SceneObject* root = SceneObject::Create("root");
  SceneObject* off = Child(root, "off", false);
  SceneObject* on = Child(root, "on", true);
  SceneObject* underOff = Child(off, "underOff", true);
  SceneObject* underOn = Child(on, "underOn", false);
  // The first child is off, so the search goes on to the second.
  EXPECT_EQ(Util::GetActiveSceneObject(root->GetTransform()), on);
  // This object has no children, and its own flag plays no part.
  EXPECT_EQ(Util::GetActiveSceneObject(underOn->GetTransform()), nullptr);
  // By the parent's own flag: underOff's parent is off, underOn's is on.
  EXPECT_EQ(Util::GetActiveSceneObject(std::vector<SceneObject*>{root, nullptr, underOff, underOn}), underOn);
  EXPECT_EQ(Util::GetActiveSceneObject(std::vector<SceneObject*>{root, underOff}), nullptr);

  on->AddComponent<Image>();
  underOn->AddComponent<Image>();
  off->AddComponent<Image>();
  // Three objects have an Image: one is off, one is off below an active parent, and only the third
  // is active.
  const auto images = Util::GetT<Image>(root->GetTransform());
  ASSERT_EQ(images.size(), 1u);  // inactive objects are skipped
  EXPECT_EQ(images[0]->GetSceneObject(), on);
}

TEST_F(UtilSceneTest, AnimClipLengthFindsTheClipByItsExactName) {
  WriteResource("anim/pose.controller.json", R"({"layers": [{"name": "Base", "defaultState": "idle", "states": [
      {"name": "idle", "inlineClip": {"name": "idle", "length": 2}},
      {"name": "wave", "inlineClip": {"name": "Wave", "length": 0.75}}]}]})");
  auto* animator = SceneObject::Create("girl")->AddComponent<Animator>();
  EXPECT_EQ(Util::animClipLength(animator, "Wave"), 0.0f);  // no controller yet
  animator->SetRuntimeAnimatorController(Resources::Current().Load<AnimatorController>("anim/pose"));
  EXPECT_FLOAT_EQ(Util::animClipLength(animator, "Wave"), 0.75f);
  EXPECT_FLOAT_EQ(Util::animClipLength(animator, "idle"), 2.0f);
  // This is the name of the state; the clip in it is called "Wave", and the lookup goes by the
  // clip and by exact case.
  EXPECT_EQ(Util::animClipLength(animator, "wave"), 0.0f);
  EXPECT_EQ(Util::animClipLength(nullptr, "Wave"), 0.0f);
}

TEST_F(UtilSceneTest, TouchQueriesFollowTheFirstTouch) {
  WriteStage("Touch", R"({"objects": [{"name": "UI", "components": [{"type": "Canvas",
      "referenceResolution": [720, 1280]}], "children": [{"name": "Panel", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0.5], "sizeDelta": [0, 0]},
      {"type": "Image", "raycastTarget": true}]}]}]})");
  WriteBuildList(R"({"stages": ["Touch"]})");
  // The fixture's constructor has already started the engine, so it is started again to pick up
  // the stage and build list written here.
  RestartEngine();
  Engine().GetStages().Load("Touch");
  Frames(1);
  EXPECT_FALSE(ToolUnit::IsUITouched());
  EXPECT_EQ(ToolUnit::TouchPosition(), Vector2::Zero());
  // The finger has the id 3, so the queries must take the first touch there is and not look for id
  // 0. A queued event takes effect with the next frame.
  Input::Queue(InputEvent::TouchDown(3, {100, 900}));
  Frames(1);
  // The panel is anchored to the lower half of the canvas, up to 640 of its 1280 units. A touch at
  // y 900 misses it, and the move to y 200 brings the same touch onto it.
  EXPECT_FALSE(ToolUnit::IsUITouched());
  EXPECT_EQ(ToolUnit::TouchPosition(), (Vector2{100, 900}));
  Input::Queue(InputEvent::TouchMove(3, {100, 200}));
  Frames(1);
  EXPECT_TRUE(ToolUnit::IsUITouched());

  auto* image = SceneObject::Find("Panel")->GetComponent<Image>();
  image->SetColor({0.2f, 0.4f, 0.6f, 1});
  // Replaces the alpha alone; red, green and blue must come through unchanged.
  ToolUnit::SetGraphicAlpha(image, 0.25f);
  EXPECT_EQ(image->GetColor(), (Color{0.2f, 0.4f, 0.6f, 0.25f}));
}

}  // namespace
