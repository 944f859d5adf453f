// The game's init: every gameplay component the stages name. Register it
// last, after the engine's modules, its backends and the maker's libraries.
#pragma once

namespace platform {
class Engine;
}

void RegisterGame(platform::Engine& engine);
