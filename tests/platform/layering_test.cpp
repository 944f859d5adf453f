// The layering of the source tree, from the table the build writes (each
// library's folder and the folders it uses): every include of a project
// header stays within what its folder may use, the uses form no cycle, and
// only the backend folders include SDL, OpenGL or Bullet headers (and, with
// the program, emscripten's).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using Layers = std::map<std::string, std::vector<std::string>>;

Layers ReadLayers() {
  Layers layers;
  std::ifstream in(LIPSTICK_LAYERS_FILE);
  std::string line;
  while (std::getline(in, line)) {
    const auto colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::vector<std::string>& uses = layers[line.substr(0, colon)];
    std::stringstream list(line.substr(colon + 1));
    for (std::string used; std::getline(list, used, ',');)
      if (!used.empty()) uses.push_back(used);
  }
  return layers;
}

bool Within(const std::string& path, const std::string& folder) {
  return path == folder || path.rfind(folder + "/", 0) == 0;
}

// The layer whose folder is the longest prefix of the path; empty for none.
std::string LayerOf(const Layers& layers, const std::string& path) {
  std::string best;
  for (const auto& [folder, uses] : layers)
    if (Within(path, folder) && folder.size() > best.size()) best = folder;
  return best;
}

// The folders a layer may include: itself and, through its uses, the used
// layers and what those use in turn. A use names one layer: a use of the
// engine lists its modules, so that it does not reach the backends.
std::set<std::string> Reachable(const Layers& layers, const std::string& from) {
  std::set<std::string> seen{from};
  std::vector<std::string> open{from};
  while (!open.empty()) {
    const std::string layer = open.back();
    open.pop_back();
    for (const std::string& used : layers.at(layer))
      if (layers.count(used) && seen.insert(used).second) open.push_back(used);
  }
  return seen;
}

// Whether a file of the tree may include the project header at `included`.
bool MayInclude(const Layers& layers, const std::string& file, const std::string& included) {
  const std::string layer = LayerOf(layers, file);
  return !layer.empty() && Reachable(layers, layer).count(LayerOf(layers, included)) > 0;
}

std::vector<fs::path> SourceFiles() {
  std::vector<fs::path> files;
  for (const char* top : {"platform", "libs", "game", "app"}) {
    const fs::path folder = fs::path(LIPSTICK_SOURCE_DIR) / top;
    if (!fs::exists(folder)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
      const auto extension = entry.path().extension();
      if (extension == ".h" || extension == ".cpp") files.push_back(entry.path());
    }
  }
  return files;
}

std::string Relative(const fs::path& file) { return fs::relative(file, LIPSTICK_SOURCE_DIR).generic_string(); }

TEST(LayeringTest, EveryLibraryIsInTheTableAndTheUsesFormNoCycle) {
  const Layers layers = ReadLayers();
  ASSERT_TRUE(layers.count("platform/base")) << "no layer table at " << LIPSTICK_LAYERS_FILE;
  for (const auto& [folder, uses] : layers) {
    for (const std::string& used : uses) {
      ASSERT_TRUE(layers.count(used)) << folder << " uses " << used << ", which is no library";
      EXPECT_FALSE(Reachable(layers, used).count(folder)) << folder << " uses " << used << ", which reaches back to it";
    }
  }
  for (const fs::path& file : SourceFiles())
    EXPECT_FALSE(LayerOf(layers, Relative(file)).empty()) << Relative(file) << " belongs to no library";
}

TEST(LayeringTest, BackendsAreReachedOnlyFromTheirOwnModuleAndTheProgramsWiring) {
  const Layers layers = ReadLayers();
  const struct {
    const char* file;
    const char* included;
    bool allowed;
  } cases[] = {
      {"game/tool_control.cpp", "platform/render/gl/gl_device.h", false},
      {"game/tool_control.cpp", "platform/window/sdl/sdl_window.h", false},
      {"libs/core/object_util.cpp", "platform/physics/bullet/collision_world.h", false},
      {"platform/render/camera.cpp", "platform/render/gl/gl_device.h", false},
      {"platform/modules/engine_modules.cpp", "platform/window/sdl/sdl_module.h", false},
      {"platform/render/gl/gl_device.cpp", "platform/render/gl/gl_program.h", true},
      {"platform/render/gl/gl_device.cpp", "platform/render/graphics_device.h", true},
      {"app/module_list.cpp", "platform/render/gl/gl_module.h", true},
      {"game/tool_control.cpp", "platform/render/graphics.h", true},
      {"libs/ads/ads_manager.cpp", "libs/core/object_util.h", true},
      {"libs/core/object_util.cpp", "libs/ads/ads_manager.h", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MayInclude(layers, c.file, c.included), c.allowed) << c.file << " including " << c.included;
}

TEST(LayeringTest, ProjectIncludesStayWithinWhatTheirFolderMayUse) {
  const Layers layers = ReadLayers();
  const std::regex projectInclude(R"re(^\s*#\s*include\s*"((platform|libs|game|app)/[^"]+)")re");
  for (const fs::path& file : SourceFiles()) {
    const std::string path = Relative(file);
    std::ifstream in(file);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
      std::smatch match;
      if (!std::regex_search(line, match, projectInclude)) continue;
      EXPECT_TRUE(MayInclude(layers, path, match[1].str()))
          << path << ":" << number << " includes " << match[1] << " of " << LayerOf(layers, match[1].str())
          << ", which " << LayerOf(layers, path) << " may not use";
    }
  }
}

TEST(LayeringTest, OnlyBackendsIncludeTheWindowGraphicsPhysicsAndBrowserLibraries) {
  const std::vector<std::pair<std::regex, std::vector<std::string>>> backends = {
      {std::regex(R"re(#\s*include\s*<(SDL2?/|SDL[_.]|SDL\.h))re"), {"platform/window/sdl"}},
      {std::regex(R"re(#\s*include\s*<(epoxy/|GL/|GLES))re"), {"platform/render/gl"}},
      {std::regex(R"re(#\s*include\s*<(bullet/|bt[A-Z]|BulletCollision/|LinearMath/))re"), {"platform/physics/bullet"}},
      // What only a browser has (its main loop, its page) is a backend's or the program's.
      {std::regex(R"re(#\s*include\s*<emscripten)re"),
       {"platform/window/sdl", "platform/render/gl", "platform/physics/bullet", "app"}},
  };
  for (const fs::path& file : SourceFiles()) {
    const std::string path = Relative(file);
    std::ifstream in(file);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number)
      for (const auto& [pattern, folders] : backends) {
        const bool allowed = std::any_of(folders.begin(), folders.end(),
                                         [&](const std::string& folder) { return Within(path, folder); });
        EXPECT_FALSE(std::regex_search(line, pattern) && !allowed)
            << path << ":" << number << " includes a header that only " << folders.front()
            << (folders.size() > 1 ? " and the other backends or app/" : "") << " may include";
      }
  }
}

}  // namespace
