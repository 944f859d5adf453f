// References between resources that come back to a resource being loaded
// (an asset naming itself, assets or templates naming each other), chains
// without end, and a stage that loads a stage while it wakes: each is an
// error that names the chain, and loading goes on without the reference.
#include "support/engine_fixture.h"

#include "platform/scene/data_asset.h"
#include "platform/scene/resources.h"
#include "platform/scene/scene.h"
#include "platform/scene/stages.h"

#include <fmt/format.h>

using namespace platform;

namespace {

// An asset with one link, so the tests can walk `next` from the asset they loaded and count how
// many the loader joined up before it left a reference empty.
class Linked : public DataAsset {
  LIPSTICK_OBJECT(Linked, DataAsset)

 public:
  int value = 0;
  Ref<Linked> next;

  // The keys here must match those LinkedAsset writes; `next` is where loading one asset leads on
  // to loading another.
  void Transfer(FieldTransfer& t) override {
    t.Field("value", value);
    t.Field("next", next);
  }
};
LIPSTICK_REGISTER(Linked, "Tests.Linked");

// A component of a template that names another template.
class Holder : public Behaviour {
  LIPSTICK_OBJECT(Holder, Behaviour)

 public:
  Ref<SceneObject> other;

  void Transfer(FieldTransfer& t) override {
    Super::Transfer(t);
    t.Field("other", other);
  }
};
LIPSTICK_REGISTER(Holder, "Tests.Holder");

// Loads a stage while it wakes.
class StageLoader : public Behaviour {
  LIPSTICK_OBJECT(StageLoader, Behaviour)

 public:
  void Awake() override { Stages::Current().Load("Loop"); }
};
LIPSTICK_REGISTER(StageLoader, "Tests.StageLoader");

// The doubled braces are fmt's escape for a literal brace. LinkedAsset(1, "b") gives {"type":
// "Tests.Linked", "value": 1, "next": {"resource": "b"}}.
std::string LinkedAsset(int value, const std::string& next) {
  return fmt::format(R"({{"type": "Tests.Linked", "value": {}, "next": {{"resource": "{}"}}}})", value, next);
}

// A template of one object whose Holder names another template, so the reference sits in a
// component inside the file instead of at its top level as in LinkedAsset.
std::string HolderTemplate(const std::string& name, const std::string& other) {
  return fmt::format(
      R"({{"objects": [{{"name": "{}", "components": [{{"type": "Tests.Holder", "other": {{"resource": "{}"}}}}]}}]}})",
      name, other);
}

class ResourceCycleTest : public testing_support::EngineTest {
 protected:
  ResourceCycleTest() {
    // The types are handed over as a module, so the engines that RestartEngine makes know them
    // too.
    AddTestModule([](platform::Engine& e) { e.Types().Add<Linked, Holder, StageLoader>(); });
  }
};

TEST_F(ResourceCycleTest, AReferenceBackToAResourceBeingLoadedIsLeftEmptyAndNamesTheChain) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;
    const char* loaded;
    const char* chain;
  };
  // The ring of three is entered at b, which shows that the chain in the message starts at the
  // resource asked for and not at the first file written.
  const std::vector<Case> cases = {
      {"an asset naming itself", {{"a.asset.json", LinkedAsset(1, "a")}}, "a", "'a' -> 'a'"},
      {"two assets naming each other",
       {{"a.asset.json", LinkedAsset(1, "b")}, {"b.asset.json", LinkedAsset(2, "a")}},
       "a",
       "'a' -> 'b' -> 'a'"},
      {"three assets in a ring",
       {{"a.asset.json", LinkedAsset(1, "b")},
        {"b.asset.json", LinkedAsset(2, "c")},
        {"c.asset.json", LinkedAsset(3, "a")}},
       "b",
       "'b' -> 'c' -> 'a' -> 'b'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases reuse the names a, b and c with other contents, so each gets a new engine that
    // holds nothing loaded by the one before.
    RestartEngine();
    for (const auto& [file, text] : c.files) WriteResource(file, text);
    log_.Clear();
    auto* loaded = Resources::Current().Load<Linked>(c.loaded);
    ASSERT_NE(loaded, nullptr) << "the outer load goes on";
    EXPECT_TRUE(log_.Contains(LogLevel::Error, fmt::format("the references {} come back", c.chain)))
        << (log_.Entries().empty() ? "" : log_.Entries().front().message);
    // The chain is whole up to the reference that came back.
    size_t links = 0;
    // The limit of 10 ends the walk if a reference did close the ring. With two files the walk is
    // a, b, empty, which is 2 links; a closed ring would give 10 and fail the comparison.
    for (const Linked* at = loaded; at != nullptr && links < 10; at = at->next.Get()) ++links;
    EXPECT_EQ(links, c.files.size());
  }
}

TEST_F(ResourceCycleTest, TemplatesNamingEachOtherLoadWithTheReferenceLeftEmpty) {
  WriteResource("props/a.template.json", HolderTemplate("A", "props/b"));
  WriteResource("props/b.template.json", HolderTemplate("B", "props/a"));
  auto* a = Engine().GetResources().Load<SceneObject>("props/a");
  ASSERT_NE(a, nullptr);
  const SceneObject* b = a->GetComponent<Holder>()->other.Get();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->Name(), "B");
  // Props/a was still loading when props/b named it, so this is the reference that stays empty,
  // while the one from a to b is kept.
  EXPECT_FALSE(b->GetComponent<Holder>()->other.IsSet());
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "the references 'props/a' -> 'props/b' -> 'props/a' come back"));
}

TEST_F(ResourceCycleTest, AChainLongerThanTheBoundIsCutWithAnError) {
  // Far more than the bound of 32, so the cut comes long before chain/199, whose `next` names a
  // file that is not written.
  constexpr int kAssets = 200;
  for (int i = 0; i < kAssets; ++i)
    WriteResource(fmt::format("chain/{}.asset.json", i), LinkedAsset(i, fmt::format("chain/{}", i + 1)));
  auto* first = Engine().GetResources().Load<Linked>("chain/0");
  ASSERT_NE(first, nullptr);
  size_t links = 0;
  // The assets chain/0 to chain/31 are joined, which makes 32; the last of them has an empty
  // `next`, and that ends this walk.
  for (const Linked* at = first; at != nullptr; at = at->next.Get()) ++links;
  EXPECT_EQ(links, Resources::kMaxReferenceDepth);
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "is reached through more than 32 references from 'chain/0'"));
}

TEST_F(ResourceCycleTest, AStageThatLoadsAStageWhileItWakesLoadsItAfterwardsNotInsideItsOwnLoad) {
  WriteBuildList(R"({"stages": ["Loop"]})");
  WriteStage("Loop", R"({"objects": [{"name": "Loader", "components": [{"type": "Tests.StageLoader"}]}]})");
  Engine().GetStages().Load("Loop");
  // This load ran at once, outside a frame, and StageLoader asked for Loop again while it woke. A
  // count of 1 shows that the second request was put off and not run inside the first.
  EXPECT_EQ(Engine().GetStages().LoadCount(), 1);
  // The stage loaded at the end of this frame wakes a new StageLoader, which asks once more. That
  // request has to wait for another frame, so the count is exactly 2 and does not run away.
  Frames(1);
  EXPECT_EQ(Engine().GetStages().LoadCount(), 2) << "the load it asked for comes at the end of the frame";
  EXPECT_NE(SceneObject::Find("Loader"), nullptr);
}

}  // namespace
