// Optional and range values: the in-use switch and its warnings, equality
// by value type, text forms, and saving in the asset format.
#include "libs/core/values/optional_value.h"
#include "libs/core/values/range_value.h"
#include "support/engine_fixture.h"

#include "platform/scene/clone.h"
#include "platform/scene/data_asset.h"
#include "platform/scene/resources.h"

#include <limits>

using namespace Brenn::Core;
using platform::LogLevel;

namespace {

// NaN is unequal to itself under ==, so a case below that expects two NaN holders to be equal
// shows that their type does not compare with plain ==.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(OptionalValue, AHolderNotInUseWarnsAndGivesTheDefault) {
  platform::LogCapture log;
  // Only the console goes quiet for the expected warnings; the capture above still receives them,
  // as the list at the end of the test shows.
  platform::Log::SetConsoleEnabled(false);
  OptionalInt holder;
  EXPECT_FALSE(holder.InUse());
  EXPECT_EQ(holder.Value(), 0);
  // A write to a holder that is not in use changes nothing and warns, so the switch has to be
  // turned on before SetValue. The same write succeeds further down, once SetInUse(true) has run.
  holder.SetValue(5);
  EXPECT_EQ(holder.ToString(), "InUse: False, Value: 0") << "the write was dropped";
  holder.SetInUse(true);
  holder.SetValue(5);
  EXPECT_EQ(holder.Value(), 5);
  // Turning the switch off hides the stored 5 without erasing it: Value() answers 0, the text form
  // still prints 5, and turning it on again brings the 5 back.
  holder.SetInUse(false);
  EXPECT_EQ(holder.Value(), 0);
  EXPECT_EQ(holder.ToString(), "InUse: False, Value: 5") << "the stored value is kept";
  holder.SetInUse(true);
  EXPECT_EQ(holder.Value(), 5);

  EXPECT_EQ(OptionalString().Value(), std::nullopt) << "no text at all, not an empty text";
  EXPECT_EQ(OptionalColor().Value(), platform::Color::Clear());
  platform::Log::SetConsoleEnabled(true);
  // Three warnings come from the int holder: the first Value(), the dropped SetValue(5) and the
  // Value() after SetInUse(false). InUse(), SetInUse() and ToString() add none. The string and
  // colour holders add one each for their single read.
  EXPECT_EQ(log.Messages(LogLevel::Warning),
            (std::vector<std::string>{"Brenn.Core.OptionalInt: NOT in use!", "Brenn.Core.OptionalInt: NOT in use!",
                                      "Brenn.Core.OptionalInt: NOT in use!", "Brenn.Core.OptionalString: NOT in use!",
                                      "Brenn.Core.OptionalColor: NOT in use!"}));
}

TEST(OptionalValue, AHolderMadeWithAValueIsInUse) {
  platform::LogCapture log;
  OptionalInt seven(7);
  EXPECT_TRUE(seven.InUse());
  EXPECT_EQ(seven.Value(), 7);
  EXPECT_EQ(seven.ToString(), "InUse: True, Value: 7");
  // As bits, 5 is 101, so the mask holds layers 0 and 2 but not layer 1.
  OptionalLayerMask mask(5);
  EXPECT_TRUE(mask.InUse());
  EXPECT_TRUE(mask.Value().Contains(0));
  EXPECT_FALSE(mask.Value().Contains(1));
  EXPECT_TRUE(mask.Value().Contains(2));
  EXPECT_TRUE(log.Entries().empty());
}

// One row of an equality table: two holders and the answer expected whichever of them is asked.
template <typename Holder>
struct EqualityCase {
  Holder a, b;
  bool equal;
};

// Asks each pair in both directions, so a comparison that depends on which side is in use would
// show up. A failing row does not stop the rest, and its index and text forms are printed.
template <typename Holder>
void ExpectEqualities(const std::vector<EqualityCase<Holder>>& cases) {
  for (size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(cases[i].a.ValueIsEquals(&cases[i].b), cases[i].equal)
        << "case " << i << ": " << cases[i].a.ToString() << " / " << cases[i].b.ToString();
    EXPECT_EQ(cases[i].b.ValueIsEquals(&cases[i].a), cases[i].equal) << "case " << i << " reversed";
  }
}

// The value goes in through the constructor and the switch is turned off afterwards; in the other
// order the write would be dropped and the stored number lost.
OptionalInt NotInUse(int stored) {
  OptionalInt holder(stored);
  holder.SetInUse(false);
  return holder;
}

TEST(OptionalValue, EqualityFollowsInUseAndThenTheValueType) {
  // The switch is compared before the value: two holders not in use are equal although they store
  // 1 and 2, while 3 in use differs from 3 not in use.
  ExpectEqualities<OptionalInt>({
      {NotInUse(1), NotInUse(2), true},
      {OptionalInt(3), NotInUse(3), false},
      {OptionalInt(3), OptionalInt(3), true},
      {OptionalInt(3), OptionalInt(4), false},
  });
  // Float equality is neither plain == nor a comparison of bits: NaN equals NaN, and 0 equals -0
  // although their bit patterns differ. A difference of 0.0001 still counts.
  ExpectEqualities<OptionalFloat>({
      {OptionalFloat(kNaN), OptionalFloat(kNaN), true},
      {OptionalFloat(0.0f), OptionalFloat(-0.0f), true},
      {OptionalFloat(1.0f), OptionalFloat(1.0001f), false},
  });
  // Vectors differ from floats here: a NaN component makes a vector unequal even to one built from
  // the same numbers. Colours and rectangles, checked next, treat matching NaN components as
  // equal.
  ExpectEqualities<OptionalVector2>({
      {OptionalVector2({kNaN, 0}), OptionalVector2({kNaN, 0}), false},
      {OptionalVector2({1, 2}), OptionalVector2({1, 2}), true},
  });
  ExpectEqualities<OptionalColor>({{OptionalColor({kNaN, 0, 0, 1}), OptionalColor({kNaN, 0, 0, 1}), true}});
  ExpectEqualities<OptionalRect>({
      {OptionalRect({0, 0, kNaN, 1}), OptionalRect({0, 0, kNaN, 1}), true},
      {OptionalRect({0, 0, 1, 1}), OptionalRect({0, 0, 1, 2}), false},
  });
  // Absent text equals absent text but not an empty one, and letter case counts. A std::string and
  // a literal with the same characters give equal holders.
  ExpectEqualities<OptionalString>({
      {OptionalString(std::nullopt), OptionalString(std::nullopt), true},
      {OptionalString(std::nullopt), OptionalString("a"), false},
      {OptionalString(std::string("ab")), OptionalString("ab"), true},
      {OptionalString("ab"), OptionalString("AB"), false},
      {OptionalString(""), OptionalString(std::nullopt), false},
  });
  ExpectEqualities<OptionalLayerMask>({{OptionalLayerMask(5), OptionalLayerMask(platform::LayerMask{5}), true}});
}

// The static form takes pointers, so either side may be null: two nulls are equal, and a null
// differs from an existing holder in both positions.
TEST(OptionalValue, TheStaticFormAcceptsAbsentHolders) {
  OptionalInt one(1);
  EXPECT_TRUE(OptionalInt::ValueIsEquals(nullptr, nullptr));
  EXPECT_FALSE(OptionalInt::ValueIsEquals(&one, nullptr));
  EXPECT_FALSE(OptionalInt::ValueIsEquals(nullptr, &one));
  EXPECT_TRUE(OptionalInt::ValueIsEquals(&one, &one));
}

TEST(RangeValue, KeepsBothEndsAsGivenAndPrintsThemInOrder) {
  // The ends are given in descending order on purpose: the range must neither sort nor reject
  // them, so from stays 5 and to stays 1.
  const RangeInt reversed(5, 1);
  EXPECT_EQ(reversed.from, 5);
  EXPECT_EQ(reversed.to, 1);
  EXPECT_EQ(reversed.ToString(), "(5 <-> 1)");
  EXPECT_EQ(RangeFloat(0.5f, 2).ToString(), "(0.5 <-> 2)");
  EXPECT_EQ(RangeVector2({1, 2}, {3, 4}).ToString(), "((1.00, 2.00) <-> (3.00, 4.00))");
  EXPECT_EQ(OptionalRect({1, 2, 3, 4}).ToString(), "InUse: True, Value: (x:1.00, y:2.00, width:3.00, height:4.00)");
}

// An asset with one holder of several kinds plus a plain range, so that a single load and copy
// covers them all.
class Tunables : public platform::DataAsset {
  LIPSTICK_OBJECT(Tunables, platform::DataAsset)

 public:
  OptionalFloat speed;
  OptionalString title;
  OptionalString subtitle;
  OptionalLayerMask mask;
  OptionalSprite icon;
  // The defaults differ from the red and blue in the asset text, so finding those colours proves
  // that the range was read.
  RangeColor tint{platform::Color::Black(), platform::Color::White()};
  // The names given here are the keys of the asset text. A holder is an object with "inUse" and
  // "value"; a range is one with "from" and "to".
  void Transfer(platform::FieldTransfer& t) override {
    t.Field("speed", speed);
    t.Field("title", title);
    t.Field("subtitle", subtitle);
    t.Field("mask", mask);
    t.Field("icon", icon);
    t.Field("tint", tint);
  }
};
LIPSTICK_REGISTER(Tunables, "Tests.Core.Tunables");

class ValueHoldersAssetTest : public testing_support::EngineTest {
 protected:
  ValueHoldersAssetTest() {
    // The type has to be known to the engine before an asset naming "Tests.Core.Tunables" can be
    // loaded, so it is added ahead of the test body.
    AddTestModule([](platform::Engine& e) { e.Types().Add<Tunables>(); });
  }
};

TEST_F(ValueHoldersAssetTest, HoldersLoadFromAnAssetAndCopyThroughTheSameFields) {
  // Three kinds of gap are covered: title has an empty value, subtitle is in use without a value,
  // and icon is left out altogether and so stays not in use.
  WriteResource("tunables.asset.json", R"({"type": "Tests.Core.Tunables",
    "speed": {"inUse": true, "value": 2.5}, "title": {"inUse": true, "value": ""}, "subtitle": {"inUse": true},
    "mask": {"inUse": true, "value": 6}, "tint": {"from": [1, 0, 0, 1], "to": [0, 0, 1, 1]}})");
  auto* loaded = Engine().GetResources().Load<Tunables>("tunables");
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->speed.Value(), 2.5f);
  EXPECT_EQ(loaded->title.Value(), std::optional<std::string>("")) << "an empty text that the file gave";
  EXPECT_EQ(loaded->subtitle.Value(), std::nullopt) << "no text in the file";
  EXPECT_EQ(loaded->mask.Value(), platform::LayerMask{6});
  EXPECT_FALSE(loaded->icon.InUse());
  EXPECT_EQ(loaded->tint.from, platform::Color::Red());
  // Being in use without text is not a reason to warn: subtitle was read above and gave nullopt
  // silently.
  EXPECT_EQ(log_.Count(LogLevel::Warning), 0u);

  auto* copy = static_cast<Tunables*>(platform::InstantiateAsset(loaded));
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->speed.ValueIsEquals(&loaded->speed));
  EXPECT_TRUE(copy->title.ValueIsEquals(&loaded->title));
  EXPECT_TRUE(copy->subtitle.ValueIsEquals(&loaded->subtitle));
  EXPECT_TRUE(copy->mask.ValueIsEquals(&loaded->mask));
  EXPECT_EQ(copy->tint.to, platform::Color::Blue());
}

}  // namespace
