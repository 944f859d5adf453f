// The game's module list registers every class that the engine, the
// libraries and the game define type information for, so a stage can name
// any of them: a class added to a module but left out of its init is caught
// here rather than by a player's stage that silently loses it.
#include "app/module_list.h"
#include "support/engine_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Definition {
  std::string file;
  std::string fullName;
};

std::vector<Definition> DefinedTypes() {
  const std::regex definition(R"re(LIPSTICK_REGISTER\(\s*\w+\s*,\s*"([^"]+)")re");
  std::vector<Definition> found;
  for (const char* top : {"platform", "libs", "game"})
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(LIPSTICK_SOURCE_DIR) / top)) {
      if (entry.path().extension() != ".cpp") continue;
      std::ifstream in(entry.path());
      std::stringstream text;
      text << in.rdbuf();
      const std::string source = text.str();
      for (std::sregex_iterator it(source.begin(), source.end(), definition), end; it != end; ++it)
        found.push_back({fs::relative(entry.path(), LIPSTICK_SOURCE_DIR).string(), (*it)[1].str()});
    }
  return found;
}

class ModuleListTest : public testing_support::EngineTest {};

TEST_F(ModuleListTest, EveryDefinedTypeIsRegisteredByTheGamesModuleList) {
  const std::vector<Definition> defined = DefinedTypes();
  ASSERT_GT(defined.size(), 50u) << "the sources were not found under " << LIPSTICK_SOURCE_DIR;
  for (const Definition& type : defined)
    EXPECT_NE(Engine().Types().Find(type.fullName), nullptr)
        << type.fullName << " (" << type.file << ") is registered by no module's init";
}

TEST_F(ModuleListTest, AModuleRegisteredOutOfOrderOrTwiceIsToldApart) {
  Engine();
  EXPECT_FALSE(Engine().BeginModule("render")) << "registered once by the list already";
  EXPECT_TRUE(Engine().BeginModule("Tests.Late", {"render", "Tests.Missing"}));
  EXPECT_TRUE(log_.Contains(platform::LogLevel::Error, "module Tests.Late uses Tests.Missing"));
  EXPECT_FALSE(log_.Contains(platform::LogLevel::Error, "uses render"));
}

}  // namespace
