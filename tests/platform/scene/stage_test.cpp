// Stage files and stage loads: references, survivors, the end of routines,
// malformed files, and memory staying flat over many loads.
#include "support/engine_fixture.h"

#include "platform/base/object_registry.h"
#include "platform/render/camera.h"
#include "platform/render/mesh.h"
#include "platform/scene/resources.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_runtime.h"
#include "platform/scene/stages.h"

using namespace platform;

namespace {

// Has fields of several kinds for stage files to fill (numbers, text, a colour, references, a
// list) and a routine that counts frames, by which the tests see whether a stage is still running.
class Spinner : public Behaviour {
  LIPSTICK_OBJECT(Spinner, Behaviour)

 public:
  float speed = 10;
  int mode = 0;
  std::string label;
  Color32 tint;
  Ref<Transform> target;
  Ref<Spinner> partner;
  std::vector<Vector3> points;
  // Left out of Transfer, so a stage file cannot set it: it starts at 0 and grows by one each time
  // the routine is resumed.
  int ticks = 0;

  // The names given here are the keys a stage file uses. A key that matches none of them, such as
  // "sped", is warned about and the field keeps its default.
  void Transfer(FieldTransfer& t) override {
    Super::Transfer(t);
    t.Field("speed", speed);
    t.Field("mode", mode);
    t.Field("label", label);
    t.Field("tint", tint);
    t.Field("target", target);
    t.Field("partner", partner);
    t.Field("points", points);
  }
  void Start() override {
    // The object is passed as a parameter, not captured, because a coroutine copies its parameters
    // into its own frame. A capture would live in the lambda, a temporary that is gone after this
    // statement, while the routine goes on running.
    StartRoutine([](Spinner* self) -> Routine {
      for (;;) {
        ++self->ticks;
        co_yield nullptr;
      }
    }(this));
  }
};
LIPSTICK_REGISTER(Spinner, "Tests.Spinner");

// Removes its own scene object, children and all, when it wakes.
class SelfRemover : public Behaviour {
  LIPSTICK_OBJECT(SelfRemover, Behaviour)

 public:
  // Runs while the stage is still waking its objects, so the loader has to cope with an object and
  // its children being removed in the middle of its own work.
  void Awake() override { Object::Destroy(GetSceneObject()); }
};
LIPSTICK_REGISTER(SelfRemover, "Tests.SelfRemover");

// Plate refers to "child", which is defined further down, so references cannot be resolved in
// reading order. Both the short name Spinner and the full Tests.Spinner are used as types. Child
// is inactive, so its Spinner starts no routine and Plate's is the one that ticks.
const char* kLevel = R"({
  "objects": [
    { "id": "camera", "name": "Main Camera", "position": [0, 1, -10], "rotation": [0, 180, 0] },
    { "id": "plate", "name": "Plate", "layer": 5,
      "components": [
        { "type": "Spinner", "id": "spin", "speed": 2.5, "mode": 3, "label": "hello", "tint": "#FF8000",
          "target": { "ref": "camera" }, "partner": { "ref": "child" }, "points": [[1, 2, 3], [4, 5, 6]] } ],
      "children": [
        { "id": "child", "name": "Child", "active": false, "position": [1, 0, 0],
          "components": [ { "type": "Tests.Spinner", "enabled": false } ] } ] }
  ]
})";

class StageTest : public testing_support::EngineTest {
 protected:
  StageTest() {
    AddTestModule([](platform::Engine& e) { e.Types().Add<Spinner, SelfRemover>(); });
    // The order gives the build indices: Level is 0 and Other is 1, which the tests that load by
    // number rely on.
    WriteBuildList(R"({"stages": ["Level", "Other"]})");
    WriteStage("Level", kLevel);
    WriteStage("Other", R"({"objects": [{"name": "Other Root"}]})");
  }
};

TEST_F(StageTest, AStageFileBuildsObjectsWithFieldsAndReferences) {
  Engine().GetStages().Load(0);
  EXPECT_EQ(Stages::Current().ActiveName(), "Level");
  EXPECT_EQ(Stages::Current().ActiveBuildIndex(), 0);
  SceneObject* plate = SceneObject::Find("Plate");
  ASSERT_NE(plate, nullptr);
  EXPECT_EQ(plate->Layer(), 5);
  auto* spin = plate->GetComponent<Spinner>();
  ASSERT_NE(spin, nullptr);
  EXPECT_FLOAT_EQ(spin->speed, 2.5f);
  EXPECT_EQ(spin->mode, 3);
  EXPECT_EQ(spin->label, "hello");
  // FF, 80 and 00 are 255, 128 and 0; the text gives no alpha, which then is 255.
  EXPECT_EQ(spin->tint, (Color32{255, 128, 0, 255}));
  // The file names a scene object by its id, and the type of the field decides what is stored: its
  // Transform here, its Spinner for `partner` below.
  EXPECT_EQ(spin->target.Get(), SceneObject::Find("Main Camera")->GetTransform());
  ASSERT_TRUE(spin->partner.Alive());
  EXPECT_EQ(spin->partner->GetSceneObject()->Name(), "Child");
  EXPECT_FALSE(spin->partner->Enabled());
  EXPECT_EQ(spin->points.size(), 2u);
  // The reference above still reaches Child, so the object exists; it is the search by name that
  // passes over it.
  EXPECT_EQ(SceneObject::Find("Child"), nullptr) << "inactive objects are not found";
  const Vector3 forward = SceneObject::Find("Main Camera")->GetTransform()->Forward();
  // A turn of 180 degrees about y takes the forward direction from +z to -z; the tolerance allows
  // for rounding in the rotation.
  EXPECT_NEAR(forward.z, -1, 1e-5);
}

TEST_F(StageTest, LoadingEndsTheOldStagesRoutinesAndKeepsSurvivors) {
  Engine().GetStages().Load("Level");
  Frames(2);
  auto* spin = SceneObject::Find("Plate")->GetComponent<Spinner>();
  // The routine starts and takes its first step within the first frame, so two frames make two
  // ticks.
  EXPECT_EQ(spin->ticks, 2);
  auto* keeper = SceneObject::Create("Keeper")->AddComponent<Spinner>();
  // A component is passed, and its whole scene object survives with it, as the search for Keeper
  // after the load shows.
  SceneObject::DontDestroyOnLoad(keeper);
  // The load destroys `spin`, so the raw pointer must not be used after it; the Ref can still be
  // asked whether its object is alive.
  Ref<Spinner> old(spin);
  Frames(1);
  // Taken before the load, so the last check shows that the survivor's routine went on from where
  // it was, with one tick for one frame and none from the load itself.
  const int keeperTicks = keeper->ticks;

  Stages::Current().Load("Other");  // outside a frame: at once
  EXPECT_FALSE(old.Alive());
  // Two routines ran before the load, Plate's and Keeper's.
  EXPECT_EQ(Engine().GetScheduler().RunningCount(), 1u) << "only the survivor's routine is left";
  EXPECT_NE(SceneObject::Find("Other Root"), nullptr);
  EXPECT_NE(SceneObject::Find("Keeper"), nullptr);
  Frames(1);
  EXPECT_EQ(keeper->ticks, keeperTicks + 1);
}

TEST_F(StageTest, AnObjectThatRemovesItselfWhileTheStageWakesIsGoneAfterALoadOutsideAFrame) {
  // Two levels of children lie below the object that removes itself, so the checks cover the whole
  // subtree and not just its root.
  WriteStage("Other", R"({"objects": [{"name": "Copy", "components": [{"type": "SelfRemover"}],
      "children": [{"name": "Below", "children": [{"name": "Deeper"}]}]}, {"name": "Other Root"}]})");
  Engine().GetStages().Load("Other");
  // No frame is run before these checks, so the removal has to be complete when Load returns and
  // cannot wait for the end of a frame.
  EXPECT_EQ(SceneObject::Find("Copy"), nullptr);
  EXPECT_EQ(SceneObject::Find("Deeper"), nullptr);
  EXPECT_NE(SceneObject::Find("Other Root"), nullptr);
}

TEST_F(StageTest, ALoadAskedForDuringAFrameHappensAtItsEnd) {
  Engine().GetStages().Load("Level");
  Frames(1);
  Ref<SceneObject> plate(SceneObject::Find("Plate"));
  Engine().AddFrameHook(FramePhase::Tweens, [&] {
    // The hook runs in each frame, so the condition keeps it from asking again once Other is the
    // active stage.
    if (Stages::Current().ActiveName() == "Level" && plate.Alive()) {
      Stages::Current().Load(1);
      EXPECT_TRUE(plate.Alive()) << "still there during the frame";
    }
  });
  Frames(1);
  // A single frame is enough: the load asked for in its Tweens phase was carried out before Frames
  // returned.
  EXPECT_FALSE(plate.Alive());
  EXPECT_EQ(Stages::Current().ActiveName(), "Other");
}

TEST_F(StageTest, AMalformedOrMissingStageIsReportedAndTheOldStageStays) {
  // The comma after "x" is the mistake, and it stands on the third line of the text, the one the
  // expected message names.
  WriteStage("Broken", "{\n  \"objects\": [\n    { \"name\": \"x\", }\n  ]\n}");
  WriteStage("BadType", R"({"objects": [{"name": "x", "components": [{"type": "NoSuchComponent"}]}]})");
  WriteStage("BadRef", R"({"objects": [{"components": [{"type": "Spinner", "target": {"ref": "nobody"}}]}]})");
  WriteStage("BadValue", R"({"objects": [{"components": [{"type": "Spinner", "speed": "fast"}]}]})");
  WriteStage("Fraction", R"({"objects": [{"components": [{"type": "Spinner", "mode": 1.5}]}]})");
  // 100,000 nested children overflowed the stack.
  std::string deep;
  // The two loops open and close the same number of levels, so the text is well-formed JSON and
  // its depth alone is what can be refused.
  for (int i = 0; i < 100000; ++i) deep += R"({"children": [)";
  for (int i = 0; i < 100000; ++i) deep += "]}";
  WriteStage("Deep", R"({"objects": [)" + deep + "]}");
  Engine().GetStages().Load("Level");
  // Taken with Level loaded and before the first bad file, so a failed load that leaves a
  // half-built object behind shows up as a higher count.
  const size_t live = ObjectRegistry::Instance().LiveCount();
  // Keeps the expected errors off the console; log_ still records them, which the checks below
  // need.
  Log::SetConsoleEnabled(false);
  struct Case {
    const char* stage;
    const char* expected;
  };
  // Each text is a fragment of the whole message. The places are paths into the JSON counted from
  // 0, so /objects/0/components/0/type is the type of the first component of the first object.
  const Case cases[] = {
      {"Broken", "Broken.json: malformed JSON at line 3, column"},
      {"BadType", "BadType.json: at /objects/0/components/0/type: unknown component type 'NoSuchComponent'"},
      {"BadRef", "BadRef.json: at /objects/0/components/0/target: no object with the id 'nobody'"},
      {"BadValue", "BadValue.json: at /objects/0/components/0/speed: expected a number"},
      {"Fraction", "Fraction.json: at /objects/0/components/0/mode: expected an integer, found number"},
      {"Deep", "/children/0: the hierarchy is deeper than 64 levels"},
      {"Missing", "Stage 'Missing': cannot read the stage file"},
  };
  for (const auto& c : cases) {
    // Without this an error from an earlier case could still be in the log when this one is
    // checked.
    log_.Clear();
    Stages::Current().Load(c.stage);
    EXPECT_TRUE(log_.Contains(LogLevel::Error, c.expected))
        << c.stage << ": " << (log_.Entries().empty() ? "" : log_.Entries().back().message);
    EXPECT_EQ(Stages::Current().ActiveName(), "Level");
    EXPECT_NE(SceneObject::Find("Plate"), nullptr);
    EXPECT_EQ(ObjectRegistry::Instance().LiveCount(), live) << "nothing of the bad file is left behind";
  }
  Log::SetConsoleEnabled(true);
  Frames(1);
  // No frame has run since Level was loaded, so a count of 1 shows that Plate's routine came
  // through the failed loads and still runs.
  EXPECT_EQ(SceneObject::Find("Plate")->GetComponent<Spinner>()->ticks, 1);
}

TEST_F(StageTest, AThousandLoadsLeaveTheLiveObjectCountAtItsBaseline) {
  Engine().GetStages().Load("Level");
  Frames(2);
  // Taken after two frames, when the Spinner has started, so that what its start creates is part
  // of the baseline.
  const size_t baseline = ObjectRegistry::Instance().LiveCount();
  for (int i = 0; i < 1000; ++i) {
    // The last round has i = 999, which is odd and loads Level, so the final count is compared
    // with a baseline taken in the same stage.
    Stages::Current().Load(i % 2 == 0 ? "Other" : "Level");
    Frames(1);
  }
  EXPECT_EQ(Stages::Current().ActiveName(), "Level");
  EXPECT_EQ(ObjectRegistry::Instance().LiveCount(), baseline);
  // Level holds two Spinners, but Child's is disabled on an inactive object and does not count.
  EXPECT_EQ(Scene::Current().BehaviourCount(), 1u);
}

TEST_F(StageTest, AssetsMadeAtRunTimeGoWithTheirStageUnlessTheySurvive) {
  Engine().GetStages().Load("Level");
  // Neither asset is attached to a scene object, so it is the change of stage itself that ends
  // this one.
  Ref<TextAsset> scratch(New<TextAsset>("scratch"));
  Ref<TextAsset> kept(New<TextAsset>("kept"));
  SceneObject::DontDestroyOnLoad(kept.Get());
  Stages::Current().Load("Other");
  EXPECT_FALSE(scratch.Alive());
  EXPECT_TRUE(kept.Alive());
}

}  // namespace

namespace {

TEST_F(StageTest, AMisspeltFieldIsWarnedAboutWithItsPlace) {
  WriteStage("Typo", R"({"objects": [{"components": [{"type": "Spinner", "sped": 3}]}]})");
  Log::SetConsoleEnabled(false);
  Engine().GetStages().Load("Typo");
  Log::SetConsoleEnabled(true);
  EXPECT_TRUE(log_.Contains(LogLevel::Warning, "/objects/0/components/0/sped: Spinner has no field 'sped'"));
  EXPECT_EQ(Stages::Current().ActiveName(), "Typo") << "a warning, not a failure";
}

// Values that made the scene vanish or the load never end, and numbers that
// do not fit their field's type (converting them was undefined), are brought
// into range with a warning naming the file and the field, and the stage loads.
TEST_F(StageTest, AValueOutsideItsFieldsRangeIsBroughtInWithAWarningNamingIt) {
  // Position holds two kinds of excess: 1e30 fits a float but not the allowed range, while 1e308
  // does not even fit a float and is brought in twice, first to the largest float and then to
  // 1000000.
  WriteStage("Wild", R"({"objects": [
    { "name": "Main Camera", "layer": 99, "position": [1e30, 1e308, 2],
      "components": [{ "type": "Camera", "fieldOfView": 0, "nearClipPlane": 5, "farClipPlane": 1 }] },
    { "name": "Wide", "components": [{ "type": "Camera", "fieldOfView": 1e39 }] },
    { "name": "Plane", "components": [{ "type": "MeshFilter", "shape": "plane", "segments": 2147483647 }] },
    { "name": "Spun", "components": [{ "type": "Spinner", "mode": 18446744073709551615, "speed": -1e39 }] }
  ]})");
  Log::SetConsoleEnabled(false);
  Engine().GetStages().Load("Wild");
  Log::SetConsoleEnabled(true);
  ASSERT_EQ(Stages::Current().ActiveName(), "Wild");
  // One text for each correction, so a value corrected twice has two: fieldOfView 1e39 becomes
  // 3.4028235e+38 and then 179. The mode is written with 20 digits but reported as
  // 1.8446744073709552e+19, as a double prints it.
  const char* warnings[] = {
      "Wild.json: at /objects/0/layer: 99 is outside 0..31; using 31",
      "Wild.json: at /objects/0/position/1: 1e+308 is beyond the range of a float; using 3.4028235e+38",
      "Wild.json: at /objects/0/position: 1e+30 is outside -1000000..1000000; using 1000000",
      "Wild.json: at /objects/0/position: 3.4028235e+38 is outside -1000000..1000000; using 1000000",
      "Wild.json: at /objects/0/components/0/fieldOfView: 0 is outside 1..179; using 1",
      "Wild.json: at /objects/0/components/0/farClipPlane: 1 is not beyond the near clip plane at 5; using 5000",
      "Wild.json: at /objects/1/components/0/fieldOfView: 1e+39 is beyond the range of a float; using 3.4028235e+38",
      "Wild.json: at /objects/1/components/0/fieldOfView: 3.4028235e+38 is outside 1..179; using 179",
      "Wild.json: at /objects/2/components/0/segments: 2147483647 is outside 0..256; using 256",
      "at /objects/3/components/0/mode: 1.8446744073709552e+19 is beyond the range of an integer; using 2147483647",
      "Wild.json: at /objects/3/components/0/speed: -1e+39 is beyond the range of a float; using -3.4028235e+38",
  };
  for (const char* warning : warnings) EXPECT_TRUE(log_.Contains(LogLevel::Warning, warning)) << warning;
  // The count must match as well, so a correction reported twice or a warning about a valid value
  // fails the test.
  EXPECT_EQ(log_.Count(LogLevel::Warning), std::size(warnings));

  SceneObject* camera = SceneObject::Find("Main Camera");
  EXPECT_EQ(camera->Layer(), 31);
  // The z of 2 was in range and stays as written; correcting x and y does not touch it.
  EXPECT_EQ(camera->GetTransform()->LocalPosition(), (Vector3{1e6f, 1e6f, 2}));
  EXPECT_EQ(camera->GetComponent<Camera>()->fieldOfView, 1);
  EXPECT_EQ(SceneObject::Find("Wide")->GetComponent<Camera>()->fieldOfView, 179);
  const Mesh* plane = SceneObject::Find("Plane")->GetComponent<MeshFilter>()->mesh.Get();
  ASSERT_NE(plane, nullptr);
  // A plane of 256 segments has 257 vertices along each side, 66049 in all.
  EXPECT_EQ(plane->vertices.size(), 257u * 257u);
}

}  // namespace

#include "platform/animation/animation.h"

namespace {

// Assets written inside a stage file belong to that stage: they live while
// it runs and go with it; those inside an object template live with the template.
TEST_F(StageTest, AssetsWrittenInsideAFileLiveWithTheirStageOrTemplate) {
  // The same text goes into the stage and into the template. Each file makes its own clip from it,
  // so one can end while the other lives on.
  const char* clip = R"({"name": "blink", "curves": [{"property": "localPosition.y", "keys": [[0, 0], [1, 1]]}]})";
  WriteStage("Inline",
             std::string(R"({"objects": [{"name": "Girl", "components": [{"type": "Animation", "inlineClips": [)") +
                 clip + "]}]}]}");
  WriteResource(
      "props/blinker.template.json",
      std::string(R"({"objects": [{"name": "Blinker", "components": [{"type": "Animation", "inlineClips": [)") + clip +
          "]}]}]}");
  // Loaded before the stages, so the template has to come through two stage loads before its clip
  // is checked.
  auto* blinker = Engine().GetResources().Load<SceneObject>("props/blinker");
  ASSERT_NE(blinker, nullptr);
  Engine().GetStages().Load("Inline");
  auto* animation = SceneObject::Find("Girl")->GetComponent<Animation>();
  ASSERT_EQ(animation->Clips().size(), 1u);
  // The Animation and its list of clips go with the stage, so the clip is held by a Ref that can
  // be asked after the load.
  Ref<AnimationClip> inStage(animation->Clips().front());
  EXPECT_TRUE(inStage.Alive());
  Stages::Current().Load("Other");
  EXPECT_FALSE(inStage.Alive()) << "gone with its stage";
  ASSERT_EQ(blinker->GetComponent<Animation>()->Clips().size(), 1u);
  EXPECT_TRUE(IsAlive(blinker->GetComponent<Animation>()->Clips().front())) << "kept with its template";
}

}  // namespace
