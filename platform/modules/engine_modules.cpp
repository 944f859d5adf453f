#include "platform/modules/engine_modules.h"

#include "platform/animation/animation_module.h"
#include "platform/audio/audio_module.h"
#include "platform/input/input_module.h"
#include "platform/paint/paint_module.h"
#include "platform/physics/physics_module.h"
#include "platform/render/render_module.h"
#include "platform/sdk/sdk_module.h"
#include "platform/tween/tween_module.h"
#include "platform/ui/ui_module.h"

namespace platform {

void RegisterEngineModules(Engine& engine) {
  // Each after those it uses. Hooks of one frame phase run in this order:
  // in step 1 the input before the SDK's events, in step 7 the legacy
  // animations before the animators (both added by RegisterAnimation).
  RegisterInput(engine);
  RegisterRender(engine);
  RegisterUi(engine);
  RegisterPhysics(engine);
  RegisterAnimation(engine);
  RegisterTween(engine);
  RegisterAudio(engine);
  RegisterPaint(engine);
  RegisterSdk(engine);
}

}  // namespace platform
