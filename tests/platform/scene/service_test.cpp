// Per-engine services are told apart by type, also where two files each have
// a type of the same name in an anonymous namespace (type_info may compare
// such types equal by their names), and go with their engine in the reverse
// of the order they were made in.
#include "support/engine_fixture.h"

#include "platform/render/screen.h"
#include "platform/scene/engine.h"

#include <stdexcept>
#include <vector>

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

std::vector<int> destroyed;

template <int N>
struct Numbered {
  ~Numbered() { destroyed.push_back(N); }
};

TEST_F(ServiceTest, ServicesGoNewestFirstAndEachSeesThoseMadeBeforeIt) {
  destroyed.clear();
  Engine().Service<Numbered<3>>();
  Engine().Service<Numbered<1>>();
  Engine().Service<Numbered<5>>();
  Engine().Service<Numbered<2>>();
  Engine().Service<Numbered<4>>();
  RestartEngine();
  EXPECT_EQ(destroyed, (std::vector<int>{4, 2, 5, 1, 3}));
}

TEST_F(ServiceTest, ASecondEngineWhileOneExistsIsRefused) {
  Engine();
  EngineOptions options;
  options.assetsFolder = Assets();
  options.headless = true;
  EXPECT_THROW(platform::Engine second(options), std::logic_error);
  EXPECT_EQ(&Engine::Current(), &Engine()) << "the first engine is still the current one";
}

}  // namespace
}  // namespace platform
