/*
 * Gives the engine a factory that makes the OpenGL device, unless BeginModule returns false for
 * this module.
 */
#include "platform/render/gl/gl_module.h"

#include "platform/render/gl/gl_device.h"
#include "platform/scene/engine.h"

#include <memory>

namespace platform {

void RegisterGlDevice(Engine& engine) {
  if (!engine.BeginModule("render/gl", {"render"})) return;
  SetGraphicsDevice(engine, [] { return std::make_unique<gl::Device>(); });
}

}  // namespace platform
