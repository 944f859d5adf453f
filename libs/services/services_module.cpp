/*
 * Registers the component and asset types of the services layer with the engine as one module.
 * When BeginModule returns false, the function returns before it adds a type.
 */
#include "libs/services/services_module.h"

#include "libs/services/build_config/build_config.h"
#include "libs/services/localization/localization_views.h"
#include "libs/services/sound/common_sound_button.h"
#include "libs/services/sound/sound_manager_player.h"
#include "platform/scene/engine.h"

void RegisterServices(platform::Engine& engine) {
  if (!engine.BeginModule("Services", {"Brenn.Core", "audio", "ui"})) return;
  engine.Types()
      .Add<SoundManagerPlayer, CommonSoundButton, Text_Localization, Image_Localization, Localization_View_Text,
           Localization_View_Image, BuildConfig>();
}
