/* SDL's configuration in the game's web build (web/build-deps.sh compiles SDL with it): SDL's
   own emscripten configuration, less what the game does not use. */
#ifndef PW_SDL_CONFIG_H
#define PW_SDL_CONFIG_H

#include "SDL_config_emscripten.h"

/* No render API (the game draws with OpenGL ES itself), no disk audio. */
#define SDL_RENDER_DISABLED 1
#undef SDL_VIDEO_RENDER_OGL_ES2
#undef SDL_AUDIO_DRIVER_DISK
/* No shared objects, battery, sensors or locale in the page. */
#undef SDL_LOADSO_DLOPEN
#define SDL_LOADSO_DISABLED 1
#define SDL_LOADSO_DUMMY 1
#undef SDL_POWER_EMSCRIPTEN
#define SDL_POWER_DISABLED 1
#define SDL_SENSOR_DISABLED 1
#define SDL_LOCALE_DISABLED 1
#define SDL_LOCALE_DUMMY 1

#endif
