#include "app/module_list.h"

#include "game/game_module.h"
#include "libs/ads/ads_module.h"
#include "libs/core/core_module.h"
#include "libs/layout/layout_module.h"
#include "libs/services/services_module.h"
#include "platform/modules/engine_modules.h"
#include "platform/physics/bullet/bullet_module.h"
#include "platform/render/gl/gl_module.h"
#include "platform/window/sdl/sdl_module.h"

namespace app {

std::vector<platform::ModuleInit> GameModules() {
  return {
      platform::RegisterEngineModules,
      // The window first: the graphics device draws into its surface and
      // must go before it.
      platform::RegisterSdlWindow,
      platform::RegisterGlDevice,
      platform::RegisterBulletPhysics,
      Brenn::Core::RegisterCore,
      RegisterServices,
      Ferrano::RegisterLayout,
      FerranoAds::RegisterAds,
      RegisterGame,
  };
}

}  // namespace app
