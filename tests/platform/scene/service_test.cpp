// Per-engine services are told apart by type, also where two files each have
// a type of the same name in an anonymous namespace (type_info may compare
// such types equal by their names).
#include "support/engine_fixture.h"

#include "platform/render/screen.h"
#include "platform/scene/engine.h"

namespace platform {
namespace {

// The same name as the screen's own state, in a namespace of this file.
struct ScreenState {
  int marker = 77;
  int other = 0;
};

class ServiceTest : public testing_support::EngineTest {};

TEST_F(ServiceTest, ServicesOfTypesWithTheSameNameInDifferentFilesAreApart) {
  Engine();
  ASSERT_EQ(Screen::Width(), 720);
  ScreenState& mine = Engine::Current().Service<ScreenState>();
  EXPECT_EQ(mine.marker, 77);
  mine.other = 5;
  EXPECT_EQ(Screen::Width(), 720);
  EXPECT_EQ(Screen::Height(), 1280);
  EXPECT_EQ(Engine::Current().FindService<ScreenState>(), &mine);
}

}  // namespace
}  // namespace platform
