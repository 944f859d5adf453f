/*
 * Fetches the state from the running engine, so nothing here is static.
 */
#include "game/game_state.h"

#include "platform/scene/engine.h"

GameState& GameState::Current() { return platform::Engine::Current().Service<GameState>(); }
