// Map and list helpers, and the serialisable collections saved and loaded in
// the asset format.
#include "libs/core/collections/dictionary_util.h"
#include "libs/core/collections/list_util.h"
#include "libs/core/collections/serializable_dictionary.h"
#include "support/engine_fixture.h"

#include "platform/base/random.h"
#include "platform/scene/clone.h"
#include "platform/scene/data_asset.h"
#include "platform/scene/resources.h"

#include <map>
#include <memory>
#include <set>
#include <string>

using namespace Brenn::Core;

namespace {

// Exercises the map and list helpers on plain containers first, then sends Inventory through the
// engine's asset loading and copying. The helper tests pin down what null, empty, missing and
// repeated input give, by return value and by what is left in the container. The asset tests write
// JSON with WriteResource, load it by its name without the extension, and compare the resulting
// collections and the warnings in the log. Inventory has to be registered before such a load,
// which the fixture's constructor arranges.
struct Item {
  std::string name;
  int weight = 0;
};

TEST(DictionaryUtil, CreateKeepsTheFirstValueOfEachKey) {
  // The key "a" comes twice, with weights 1 and 3, so a map of size 2 that holds 1 under "a" shows
  // that the third item was dropped.
  const std::vector<Item> items = {{"a", 1}, {"b", 2}, {"a", 3}};
  const auto byName = DictionaryUtil::Create<std::string, Item>(&items, [](const Item& i) { return i.name; });
  ASSERT_TRUE(byName.has_value());
  EXPECT_EQ(byName->size(), 2u);
  EXPECT_EQ(byName->at("a").weight, 1);

  // Counts runs of the value selector. Three items have two distinct keys, so the key must be
  // checked before the value is made; computing values first would give 3.
  int valueCalls = 0;
  const auto weights = DictionaryUtil::Create<std::string, int>(
      &items, [](const Item& i) { return i.name; },
      [&](const Item& i) {
        ++valueCalls;
        return i.weight;
      });
  EXPECT_EQ(weights->at("a"), 1);
  EXPECT_EQ(valueCalls, 2) << "only for new keys";
  EXPECT_FALSE((DictionaryUtil::Create<std::string, Item>(static_cast<const std::vector<Item>*>(nullptr),
                                                          [](const Item& i) { return i.name; })));
}

TEST(DictionaryUtil, LookupsGiveDefaultsAndAddWhereTheySay) {
  std::unordered_map<std::string, int> counts = {{"x", 4}};
  EXPECT_EQ(DictionaryUtil::GetValue(&counts, "x"), 4);
  EXPECT_EQ(DictionaryUtil::GetValue(&counts, "y"), 0);
  // The cast gives the template a map type to deduce, which a bare nullptr could not.
  EXPECT_EQ(DictionaryUtil::GetValue(static_cast<decltype(counts)*>(nullptr), "x"), 0);
  EXPECT_EQ(counts.count("y"), 0u) << "GetValue adds nothing";
  // This stored zero stays in counts, so the ForEach calls below visit two entries.
  EXPECT_EQ(DictionaryExtensions::GetOrAddDefaultValue(counts, "y"), 0);
  EXPECT_EQ(counts.count("y"), 1u) << "the default is stored";

  std::map<int, std::shared_ptr<Item>> items;
  // The second call for key 1 must return this same pointer, so the object is made once and then
  // reused. GetOrAddDefaultValue differs: the default of a shared_ptr is empty, so key 2 gets
  // null.
  const auto made = DictionaryUtil::GetOrAddNewValue(&items, 1);
  ASSERT_NE(made, nullptr) << "a new object, not an empty pointer";
  EXPECT_EQ(DictionaryExtensions::GetOrAddNewValue(items, 1), made);
  EXPECT_EQ(DictionaryUtil::GetOrAddDefaultValue(&items, 2), nullptr);

  int sum = 0;
  DictionaryExtensions::ForEach(
      counts, std::function<void(const std::string&, int&)>([&](const std::string&, int& value) { sum += value; }));
  DictionaryUtil::ForEach(&counts, std::function<void(int&)>([&](int& value) { sum += value; }));
  // Calling an empty std::function throws, so ForEach has to skip it. The sum is then 4 + 0 from
  // each of the two real passes, which makes 8.
  DictionaryUtil::ForEach(&counts, std::function<void(int&)>());
  EXPECT_EQ(sum, 8);
}

TEST(ListUtil, CreateFillsAndARandomItemComesFromTheList) {
  EXPECT_EQ(ListUtil::Create(3, std::string("a")), (std::vector<std::string>{"a", "a", "a"}));
  EXPECT_EQ(ListUtil::CreateArray(1, 7), (std::vector<int>{7}));
  EXPECT_TRUE(ListUtil::Create(0, 7).empty());
  EXPECT_GE(ListUtil::Create(3, 0).capacity(), 3u);
  // Converted straight to an unsigned size, -2 would become a huge count, so the sign must be
  // dealt with before the vector is sized.
  EXPECT_TRUE(ListUtil::CreateArray(-2, 1).empty()) << "a negative count gives no elements";

  // The fixed seed makes the 100 draws repeatable. Comparing whole sets checks both that each of
  // the three values turns up and that nothing else does.
  platform::Random::InitState(5);
  const std::vector<int> list = {4, 5, 6};
  std::set<int> seen;
  for (int i = 0; i < 100; ++i) seen.insert(ListUtil::GetRandomItem(&list));
  EXPECT_EQ(seen, (std::set<int>{4, 5, 6}));
  const std::vector<int> empty;
  // Zero is the default int here, so a caller can't tell this result from a zero stored in the
  // list.
  EXPECT_EQ(ListUtil::GetRandomItem(&empty), 0);
  EXPECT_EQ(ListUtil::GetRandomItem(static_cast<const std::vector<int>*>(nullptr)), 0);
}

class Inventory : public platform::DataAsset {
  LIPSTICK_OBJECT(Inventory, platform::DataAsset)

 public:
  SerializableDictionary<std::string, int> stock;
  SerializableHashSet<int> tags;
  // These names are the keys used in the JSON of the tests below; renaming one here means changing
  // the JSON too.
  void Transfer(platform::FieldTransfer& t) override {
    t.Field("stock", stock);
    t.Field("tags", tags);
  }
};
// The string is what the "type" entry of the JSON must hold for this class to be created.
LIPSTICK_REGISTER(Inventory, "Tests.Core.Inventory");

class SerializableCollectionsTest : public testing_support::EngineTest {
 protected:
  SerializableCollectionsTest() {
    AddTestModule([](platform::Engine& e) { e.Types().Add<Inventory>(); });
  }
};

TEST_F(SerializableCollectionsTest, LoadingPairsKeysWithValuesUpToTheShorterList) {
  // Three keys meet two values, so "plum" has no partner and is left out. The repeated tag 2
  // collapses into one element, and neither case logs a warning.
  WriteResource("shop.asset.json", R"({"type": "Tests.Core.Inventory",
    "stock": {"keys": ["apple", "pear", "plum"], "values": [3, 5]},
    "tags": {"values": [1, 2, 2, 7]}})");
  auto* shop = Engine().GetResources().Load<Inventory>("shop");
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(shop->stock, (std::unordered_map<std::string, int>{{"apple", 3}, {"pear", 5}}));
  EXPECT_EQ(shop->tags, (std::unordered_set<int>{1, 2, 7}));
  EXPECT_EQ(log_.Count(platform::LogLevel::Warning), 0u);
}

TEST_F(SerializableCollectionsTest, ARepeatedKeyKeepsTheFirstPairWithAWarning) {
  WriteResource("dup.asset.json", R"({"type": "Tests.Core.Inventory",
    "stock": {"keys": ["apple", "apple"], "values": [3, 9]}})");
  auto* shop = Engine().GetResources().Load<Inventory>("dup");
  ASSERT_NE(shop, nullptr);
  // The pair (apple, 9) is the one dropped; the index in the warning counts from zero, so it is 1.
  EXPECT_EQ(shop->stock.at("apple"), 3);
  EXPECT_TRUE(log_.Contains(platform::LogLevel::Warning, "key [apple] at index [1] repeats an earlier key"));
}

TEST_F(SerializableCollectionsTest, ASavedCollectionLoadsBackTheSame) {
  // Called for its effect alone: the engine has to be running before the static calls below, which
  // are given no engine.
  Engine();
  auto* original = platform::DataAsset::CreateInstance<Inventory>();
  original->stock = {{"a", 1}, {"b", 2}, {"c", 3}};
  original->tags = {5, 6};
  // The cast relies on the copy having the same class as the original.
  auto* copy = static_cast<Inventory*>(platform::InstantiateAsset(original));  // saved, then loaded
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->stock, original->stock);
  EXPECT_EQ(copy->tags, original->tags);
}

}  // namespace
