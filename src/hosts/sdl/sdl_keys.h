#pragma once
// Which key an SDL key press names; keys that type text are left to the text events.
#include <SDL.h>

#include <optional>

#include "hosts/common/keys/key_mapping.h"

namespace zed {

std::optional<NamedKey> namedKeyFor(const SDL_Keysym& key);

// Alt+Enter switches fullscreen on and off; it is no key of the game.
bool isFullscreenToggle(const SDL_Keysym& key);

}  // namespace zed
