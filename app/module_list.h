// The game program's module list, written once: the engine's modules, the
// desktop backends, the maker's libraries and the game, each after what it
// uses. Every engine the program makes runs it.
#pragma once

#include "platform/scene/engine.h"

#include <vector>

namespace app {

std::vector<platform::ModuleInit> GameModules();

}  // namespace app
