// The application services' init: the sound player and its buttons, the
// localisation views and the build configuration asset. The localisation
// manager, the data tables and the photo files are plain code and need no
// registration. Register it after the core library.
#pragma once

namespace platform {
class Engine;
}

void RegisterServices(platform::Engine& engine);
