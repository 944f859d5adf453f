// The engine's modules in dependency order, for a program's module list:
// input, render, ui, physics, animation, tween, audio, paint and the
// publisher SDK (the scene is the engine's own). The backends are not among
// them: a program that draws, opens a window or casts rays against colliders
// adds RegisterSdlWindow, RegisterGlDevice and RegisterBulletPhysics after
// this (window/sdl/sdl_module.h, render/gl/gl_module.h,
// physics/bullet/bullet_module.h), so that a program without them links none
// of SDL, OpenGL or Bullet.
#pragma once

namespace platform {

class Engine;

void RegisterEngineModules(Engine& engine);

}  // namespace platform
