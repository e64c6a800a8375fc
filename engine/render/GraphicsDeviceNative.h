#pragma once

// For engine modules only (input, window events): the SDL window behind a device.
// Game code never includes this.

#include <SDL2/SDL.h>

#include "engine/render/GraphicsDevice.h"

namespace engine {

SDL_Window* NativeWindow(const GraphicsDevice& device);

}  // namespace engine
