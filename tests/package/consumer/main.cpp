// A maker's program on the libraries: its own stage of a canvas with a panel
// kept to a notched phone's safe area, and its own data table, loaded the
// way a maker's game would. Exits 0 when everything loaded as it should,
// else 1 after saying what did not.
#include "libs/core/core_module.h"
#include "libs/layout/layout_module.h"
#include "libs/layout/safe_area_fitter.h"
#include "libs/services/data/game_gld_base.h"
#include "libs/services/data/game_gld_define.h"
#include "libs/services/services_module.h"
#include "platform/base/log.h"
#include "platform/modules/engine_modules.h"
#include "platform/render/screen.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/scene/stages.h"
#include "platform/ui/rect_transform.h"
#ifdef CONSUMER_WITH_BACKENDS
#include "platform/physics/bullet/bullet_module.h"
#include "platform/render/gl/gl_module.h"
#include "platform/render/graphics.h"
#include "platform/window/sdl/sdl_module.h"
#endif

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// Starts the engine twice on the same small stage, first with the layout library registered and
// then without it. The first run checks the fitted panel and the data table, the second the error
// for the unknown component. Failed checks are counted here and do not stop the program, so one
// run can report several; main turns the count into the exit code.
int failures = 0;

// Returns after a failure like any other call, so a caller that goes on to use a pointer has to
// test it again itself.
void Check(bool condition, const std::string& what) {
  if (condition) return;
  std::fprintf(stderr, "consumer: %s\n", what.c_str());
  ++failures;
}

// Headless, with a simulated phone and a manual clock, so a run needs no window and its time comes
// from RunFrames.
platform::EngineOptions Options(std::vector<platform::ModuleInit> modules) {
  platform::EngineOptions options;
  options.assetsFolder = CONSUMER_ASSETS;
  options.userFolder = std::filesystem::temp_directory_path() / "lipstick-consumer-user";
  options.clock = std::make_shared<platform::ManualClock>();
  options.headless = true;
  options.device = "iphone-x";
  options.modules = std::move(modules);
  return options;
}

// Each library is made known through its register function. Leaving one out is how the second run
// gets a stage with an unknown component.
std::vector<platform::ModuleInit> Modules(bool withLayout) {
  std::vector<platform::ModuleInit> modules{platform::RegisterEngineModules};
#ifdef CONSUMER_WITH_BACKENDS
  modules.insert(modules.end(),
                 {platform::RegisterSdlWindow, platform::RegisterGlDevice, platform::RegisterBulletPhysics});
#endif
  modules.push_back(Brenn::Core::RegisterCore);
  modules.push_back(RegisterServices);
  if (withLayout) modules.push_back(Ferrano::RegisterLayout);
  return modules;
}

void PlayTheStage() {
  platform::Engine engine(Options(Modules(/*withLayout=*/true)));
  engine.GetStages().Load(0);
  engine.RunFrames(2, 1.0f / 60.0f);
  platform::SceneObject* panel = platform::SceneObject::Find("SafeArea");
  Check(panel != nullptr, "the stage's safe-area panel is missing");
  if (panel == nullptr) return;
  Check(panel->GetComponent<Ferrano::SafeAreaFitter>() != nullptr, "the stage's SafeAreaFitter was not loaded");
  const auto* rect = panel->GetComponent<platform::RectTransform>();
  const platform::Rect safe = platform::Screen::SafeArea();
  // Anchors are fractions of the parent's size, so pixels are divided by the screen height: a safe
  // area starting at 100 of 2000 pixels gives 0.05.
  const float bottom = safe.y / static_cast<float>(platform::Screen::Height());
  const float top = (safe.y + safe.height) / static_cast<float>(platform::Screen::Height());
  // On a screen without insets the fractions would be 0 and 1, and a panel merely stretched over
  // the screen would pass the next check.
  Check(bottom > 0 && top < 1, "the phone has no notch or home indicator");
  Check(rect != nullptr && std::fabs(rect->AnchorMin().y - bottom) < 1e-5f &&
            std::fabs(rect->AnchorMax().y - top) < 1e-5f,
        "the panel was not fitted to the safe area");

  Game::GameGLDBase table;
  table.InitGLD(Game::GameGLDDefine::GetGLDResourcePath(Game::GameGLDDefine::GLD_ItemData));
  const std::int32_t gloss = table.GetStartIndexByName("gloss");
  Check(gloss == 2, "the data table has no row 'gloss' where it should be");
  // The cell is read only if the row was found where expected, so a missing name does not lead to
  // a read with a wrong index.
  if (gloss == 2) Check(table.cell(gloss, 1) == "80", "the data table's gloss costs " + table.cell(gloss, 1));
#ifdef CONSUMER_WITH_BACKENDS
  Check(platform::Graphics::Open(), "no headless OpenGL context");
#endif
}

// A stage naming a component whose library is not registered says which.
void PlayTheStageWithoutTheLayoutLibrary() {
  // Set up before the engine so that it captures messages from the start on.
  platform::LogCapture log;
  platform::Engine engine(Options(Modules(/*withLayout=*/false)));
  engine.GetStages().Load(0);
  engine.RunFrames(1, 1.0f / 60.0f);
  Check(log.Contains(platform::LogLevel::Error, "unknown component type 'Ferrano.SafeAreaFitter'"),
        "a stage naming an unregistered component gave no error naming it");
}

}  // namespace

int main() {
  // Each function owns its engine, so the first is destroyed before the second is made.
  PlayTheStage();
  PlayTheStageWithoutTheLayoutLibrary();
  if (failures > 0) return 1;
  std::printf("consumer: the stage and the table loaded\n");
  return 0;
}
