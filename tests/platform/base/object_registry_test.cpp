// The object registry: lookups by id, the live objects in order of making,
// and their count, while objects come and go in their thousands.
#include "platform/base/object_registry.h"

#include <gtest/gtest.h>

#include <vector>

using namespace platform;

namespace {

TEST(ObjectRegistryTest, LookupsOrderAndCountHoldWhileObjectsComeAndGo) {
  ObjectRegistry& registry = ObjectRegistry::Instance();
  const size_t before = registry.LiveCount();
  std::vector<Object*> made;
  for (int i = 0; i < 3000; ++i) made.push_back(New<Object>());
  // Every third one goes, then most of the rest: enough to close up the holes.
  std::vector<Object*> kept;
  for (size_t i = 0; i < made.size(); ++i) {
    if (i % 3 == 0 || i > 400) {
      const std::uint64_t id = made[i]->Id();
      Object::DestroyImmediate(made[i]);
      EXPECT_EQ(registry.Find(id), nullptr);
    } else {
      kept.push_back(made[i]);
    }
  }
  kept.push_back(New<Object>());
  EXPECT_EQ(registry.LiveCount(), before + kept.size());
  for (Object* object : kept) EXPECT_EQ(registry.Find(object->Id()), object);

  std::vector<Object*> live = registry.LiveObjects();
  ASSERT_GE(live.size(), kept.size());
  live.erase(live.begin(), live.end() - static_cast<std::ptrdiff_t>(kept.size()));
  EXPECT_EQ(live, kept) << "in order of making";
  for (Object* object : kept) Object::DestroyImmediate(object);
  EXPECT_EQ(registry.LiveCount(), before);
}

}  // namespace
