/*
 * Builds the suite's list from the platform's engine, SDL window, GL device and Bullet
 * registrations, with the core library's last; the list order matters.
 */
#include "libs/core/core_module.h"
#include "platform/modules/engine_modules.h"
#include "platform/physics/bullet/bullet_module.h"
#include "platform/render/gl/gl_module.h"
#include "platform/window/sdl/sdl_module.h"
#include "support/suite_modules.h"

namespace testing_support {

std::vector<platform::ModuleInit> SuiteModules() {
  return {platform::RegisterEngineModules, platform::RegisterSdlWindow, platform::RegisterGlDevice,
          platform::RegisterBulletPhysics, Brenn::Core::RegisterCore};
}

}  // namespace testing_support
