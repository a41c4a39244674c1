/*
 * Turns a game state into text using the names PW_ENUM_NAMES declares.
 */
#include "game/GameState.h"

std::string GameStateName(GameState state) {
    const std::string* name = pw::engine::core::DescOf<GameState>().EnumName(static_cast<int64_t>(state));
    return name ? *name : std::to_string(static_cast<int>(state));
}
