// The level a player has reached, kept in the settings store under
// "Lipstick_LevelReached" (1-based), so that `play` comes back to it after
// the game is closed (or the page reloaded): a won level moves the player on,
// and the next start begins there. A stored value that is not a level is
// passed over, with a warning, and rewritten once the level changes.
#pragma once

namespace platform {
class Engine;
}

namespace app {

inline constexpr const char* kLevelReachedKey = "Lipstick_LevelReached";

// The level stored (1 to LevelUI::kLevelCount); 0 when none is.
int StoredLevelReached();
// From the engine's next frame on, stores the game's level whenever it changes.
void KeepLevelReached(platform::Engine& engine);

}  // namespace app
