#pragma once

// Internal to engine/platform: SDL's key codes in the engine's terms.

#include <SDL2/SDL.h>

#include "engine/input/KeyCode.h"

namespace engine {

// KeyCode::None for keys the engine does not name.
KeyCode KeyFromSdl(SDL_Keycode key);

// A game controller's button (SDL_GameControllerButton) as its KeyCode; None for others.
KeyCode KeyFromControllerButton(int button);

// 0 left, 1 right, 2 middle; -1 for other buttons.
int ButtonFromSdl(Uint8 button);

}  // namespace engine
