/*
 * Reads the stored level with a range check, and writes the game's level back at the end of a
 * frame when it differs from the last one stored.
 */
#include "app/level_reached.h"

#include "game/level_ui.h"

#include "platform/base/log.h"
#include "platform/scene/engine.h"
#include "platform/storage/settings_store.h"

#include <memory>

namespace app {

int StoredLevelReached() {
  const platform::SettingsStore& store = platform::Engine::Current().GetSettings();
  if (!store.HasKey(kLevelReachedKey)) return 0;
  const int level = store.GetInt(kLevelReachedKey, 0);
  if (level >= 1 && level <= LevelUI::kLevelCount) return level;
  platform::Log::Warning("settings: '{}' holds no level from 1 to {}; the game starts at level 1", kLevelReachedKey,
                         LevelUI::kLevelCount);
  return 0;
}

void KeepLevelReached(platform::Engine& engine) {
  // Shared so the hook still owns the value after this function returns. A start of 0 matches no
  // 1-based level, so the first hooked frame stores one.
  auto stored = std::make_shared<int>(StoredLevelReached());
  engine.AddFrameHook(platform::FramePhase::EndOfFrame, [&engine, stored] {
    const int level = LevelUI::Level() + 1;
    if (level == *stored) return;
    engine.GetSettings().SetInt(kLevelReachedKey, level);
    *stored = level;
  });
}

}  // namespace app
