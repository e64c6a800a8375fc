// Preloaded into a windowed program: the first SDL_GL_SwapWindow (the first presented frame)
// is let through, glFinish waits for it, and the process ends there. The time from the start
// to the exit is then the time to the first picture on the screen.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

typedef struct SDL_Window SDL_Window;

void SDL_GL_SwapWindow(SDL_Window* window) {
    void (*real)(SDL_Window*) = (void (*)(SDL_Window*))dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
    void (*finish)(void) = (void (*)(void))dlsym(RTLD_DEFAULT, "glFinish");
    real(window);
    if (finish) {
        finish();
    }
    _exit(0);
}
