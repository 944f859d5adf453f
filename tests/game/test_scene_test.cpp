// The test-stage components: rotations and the keyboard shortcuts.
#include "game/auto_rotate.h"
#include "game/test_memory.h"
#include "support/engine_fixture.h"

#include "platform/input/input.h"
#include "platform/scene/stages.h"

using namespace platform;

namespace {

// Checks the test-stage components against small stages written by the tests, and against the
// sample stage itself. Each test sets up objects or stage files, runs whole frames and then
// compares rotations, files, the log or the active stage.
class TestSceneTest : public testing_support::EngineTest {};

TEST_F(TestSceneTest, AutoRotateTurnsAboutTheChosenAxesInOrderAndAboutZAloneWithAll) {
  struct Case {
    bool x, y, z;
  };
  // Two axes, all three, none and one: all three is the special case, which turns about Z alone.
  const Case cases[] = {{true, true, false}, {true, true, true}, {false, false, false}, {false, false, true}};
  for (const auto& c : cases) {
    Engine();
    auto* rotate = SceneObject::Create("spinner")->AddComponent<AutoRotate>();
    rotate->speed = 60;  // one degree per frame at 60 frames per second
    rotate->m_Rotate_X = c.x;
    rotate->m_Rotate_Y = c.y;
    rotate->m_Rotate_Z = c.z;
    Quaternion expected = Quaternion::Identity();
    for (int i = 0; i < 5; ++i) {
      Frames(1);
      if (c.x && c.y && c.z) {
        expected = expected * Quaternion::Euler(0, 0, 1);
        continue;
      }
      // Each turn is multiplied on the right, so it is about the object's own axis as already
      // turned, and the order matters: five frames with X and Y swapped would end about 0.09
      // degrees away.
      if (c.x) expected = expected * Quaternion::Euler(1, 0, 0);
      if (c.y) expected = expected * Quaternion::Euler(0, 1, 0);
      if (c.z) expected = expected * Quaternion::Euler(0, 0, 1);
    }
    EXPECT_LT(Quaternion::Angle(rotate->GetTransform()->Rotation(), expected), 0.01f) << c.x << c.y << c.z;
    // A fresh engine keeps this case's spinner out of the next one.
    RestartEngine();
  }
}

TEST_F(TestSceneTest, LAndMInOneFrameWriteTheSnapshotThenLoadTheTestStage) {
  WriteBuildList(R"({"stages": ["Level1", "SampleScene"]})");
  WriteStage("Level1", R"({"objects": [{"name": "Memory", "components": [{"type": "TestMemory"}]}]})");
  WriteStage("SampleScene", R"({"objects": [{"name": "Sample"}]})");
  Engine().GetStages().Load(0);
  Frames(1);
  // Both keys are queued before a single frame runs, so the snapshot has to be written although
  // the same frame also leaves the stage.
  Input::Queue(InputEvent::KeyDown(Key::L));
  Input::Queue(InputEvent::KeyDown(Key::M));
  Frames(1);
  const auto snap = Engine().Folders().streamingAssets / "Memory.snap";
  ASSERT_TRUE(Files::Exists(snap));
  EXPECT_NE(Files::ReadText(snap)->find("SceneObject\t"), std::string::npos);
  EXPECT_EQ(Stages::Current().ActiveName(), "SampleScene");
}

// The snapshot's file is named after the probe's object: a name from the
// stage that climbs out of the folder is refused, with the stage and object.
TEST_F(TestSceneTest, AProbeNamedOutOfTheFolderWritesNoSnapshotThere) {
  WriteBuildList(R"({"stages": ["Probe"]})");
  WriteStage("Probe", R"({"objects": [{"name": "../../escaped", "components": [{"type": "TestMemory"}]}]})");
  Engine().GetStages().Load(0);
  Frames(1);
  // The refusal logs an error on purpose, so the console is muted for that frame only; log_ still
  // records it.
  Log::SetConsoleEnabled(false);
  Input::Queue(InputEvent::KeyDown(Key::L));
  Frames(1);
  Log::SetConsoleEnabled(true);
  // <root>/assets/streaming/../../escaped.snap
  EXPECT_FALSE(Files::Exists(Engine().Folders().streamingAssets.parent_path().parent_path() / "escaped.snap"));
  // The logged error shows that the key was handled and the name refused; a missing file alone
  // would also fit a key press that did nothing.
  EXPECT_TRUE(
      log_.Contains(LogLevel::Error, "Probe: TestMemory on '../../escaped': its object's name: not a file name"));
}

// The generated test stage, with the core library's TransformRotate beside AutoRotate.
TEST(TestStage, TransformRotateSpinsAboutTheWorldsAxisOrItsOwn) {
  const auto user = testing_support::MakeTempFolder("lipstick-sample");
  EngineOptions options = testing_support::GameEngineOptions(user);
  {
    // The inner scope destroys the engine before its user folder is removed.
    platform::Engine engine(options);
    engine.GetStages().Load("SampleScene");
    engine.RunFrames(60, 1.0f / 60);  // one second
    const Transform* world = SceneObject::Find("RotateWorldY")->GetTransform();
    const Transform* own = SceneObject::Find("RotateSelfX")->GetTransform();
    // The factor on the left turns about the world's axis: 90 degrees about Y in one second, over
    // a starting tilt of 75 about X. For the object's own axis the turn stands on the right: 45
    // degrees about X after a starting 45 about Z.
    EXPECT_LT(Quaternion::Angle(world->Rotation(), Quaternion::Euler(0, 90, 0) * Quaternion::Euler(75, 0, 0)), 0.05f);
    EXPECT_LT(Quaternion::Angle(own->Rotation(), Quaternion::Euler(0, 0, 45) * Quaternion::Euler(45, 0, 0)), 0.05f);
    EXPECT_NE(SceneObject::Find("SpinnerX")->GetComponent<AutoRotate>(), nullptr);
  }
  std::filesystem::remove_all(user);
}

}  // namespace
