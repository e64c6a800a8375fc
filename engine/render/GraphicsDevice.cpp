#include "engine/render/GraphicsDevice.h"

#include "engine/render/GlApi.h"

#include <cstdlib>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>
#endif

#include "engine/core/Log.h"
#include "engine/render/GlContext.h"
#include "engine/render/GraphicsDeviceNative.h"
#include "engine/render/RenderTarget.h"

namespace engine {

namespace {

bool HasDisplay() {
    auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr && value[0] != '\0';
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY");
}

bool DriverChosen() {
    const char* value = std::getenv("SDL_VIDEODRIVER");
    return value != nullptr && value[0] != '\0';
}

// Starts SDL video with the given driver ("" for SDL's own choice). The hint is dropped
// again at once so that it never leaks into a later, windowed device.
bool InitVideo(const char* driver) {
    if (driver[0] != '\0') {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
    }
    const bool ok = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (driver[0] != '\0') {
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    }
    return ok;
}

#if defined(__SANITIZE_ADDRESS__)
// The GL driver keeps its own allocations alive to the end of the process; once SDL
// unloads it, LeakSanitizer can no longer see those pointers and reports them as leaks.
// Sanitizer builds keep every loaded library loaded instead.
void PinLoadedLibraries() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0') {
                dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
            }
            return 0;
        },
        nullptr);
}
#else
void PinLoadedLibraries() {}
#endif

std::string OpenFailure(std::string_view what) {
    return "Graphics: " + std::string(what) + " failed: " + SDL_GetError();
}

// One attempt with one driver; the error of a failed attempt is appended to errors.
std::shared_ptr<GlContext> TryOpen(const char* driver, std::string_view title, int width,
                                   int height, bool headless, std::string& errors) {
    if (!headless) {
        // Mesa's software rasterizer (no GPU): one worker thread takes the drawing off the
        // main thread. Measured at 540 x 960 with bench/window-cpu: the main thread's 8 ms a
        // frame drawing itself fall under 1 ms and the process's total stays the same; more
        // workers only add processor time, and resident memory is the same for all. A user's
        // own setting wins; real GPUs ignore it.
        setenv("LP_NUM_THREADS", "1", 0);
    }
    if (!InitVideo(driver)) {
        errors += OpenFailure("video start") + "; ";
        return nullptr;
    }
    // SDL falls back to its invisible drivers by itself; a window nobody can see is a
    // failure unless someone asked for that driver.
    const char* current = SDL_GetCurrentVideoDriver();
    const std::string_view chosen = current != nullptr ? current : "";
    if (!headless && !DriverChosen() && (chosen == "offscreen" || chosen == "dummy")) {
        errors += "Graphics: no display to show a window on (only the " + std::string(chosen) +
                  " video driver works); ";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GL_ResetAttributes();
#if defined(__EMSCRIPTEN__)
    // WebGL 2, which is OpenGL ES 3.0; an opaque canvas, so the page never shows through.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

    const Uint32 flags =
        SDL_WINDOW_OPENGL |
        (headless ? SDL_WINDOW_HIDDEN
                  : SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN);
    const std::string titleText(title);
    SDL_Window* window = SDL_CreateWindow(titleText.c_str(), SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (window == nullptr) {
        errors += OpenFailure("window") + "; ";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GLContext gl = SDL_GL_CreateContext(window);
    if (gl == nullptr) {
        errors += OpenFailure("OpenGL 3.3 core context") + "; ";
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    PinLoadedLibraries();
    auto context = std::make_shared<GlContext>(window, gl);
    context->EnsureCurrent();
#if !defined(__EMSCRIPTEN__)
    if (!epoxy_is_desktop_gl() || epoxy_gl_version() < 33) {
        errors += "Graphics: the context is not desktop OpenGL 3.3 or later; ";
        return nullptr;
    }
#endif
    return context;
}

}  // namespace

GraphicsDevice::GraphicsDevice(std::shared_ptr<GlContext> context, bool headless)
    : context(std::move(context)), headless(headless) {
    screen.reset(new RenderTarget(ContextRef(this->context)));
}

GraphicsDevice::~GraphicsDevice() {
    screen.reset();
    context.reset();
}

std::unique_ptr<GraphicsDevice> GraphicsDevice::CreateWindowed(std::string_view title, int width,
                                                               int height) {
    return Create(title, width, height, false);
}

std::unique_ptr<GraphicsDevice> GraphicsDevice::CreateHeadless() {
    return Create("Piecewise", DEFAULT_WIDTH, DEFAULT_HEIGHT, true);
}

std::unique_ptr<GraphicsDevice> GraphicsDevice::Create(std::string_view title, int width,
                                                       int height, bool headless) {
    if (width <= 0 || height <= 0) {
        Log::Error("Graphics: window size " + std::to_string(width) + "x" + std::to_string(height) +
                   " is not positive");
        return nullptr;
    }
    std::string errors;
    std::shared_ptr<GlContext> context;
    if (headless && !DriverChosen() && !HasDisplay()) {
        context = TryOpen("offscreen", title, width, height, true, errors);
    } else {
        context = TryOpen("", title, width, height, headless, errors);
        if (context == nullptr && headless && !DriverChosen()) {
            context = TryOpen("offscreen", title, width, height, true, errors);
        }
    }
    if (context == nullptr) {
        Log::Error(errors + "no graphics available");
        return nullptr;
    }
    return std::unique_ptr<GraphicsDevice>(new GraphicsDevice(std::move(context), headless));
}

PixelSize GraphicsDevice::DrawableSize() const {
    PixelSize size;
    SDL_GL_GetDrawableSize(context->Window(), &size.width, &size.height);
    return size;
}

PixelSize GraphicsDevice::WindowSize() const {
    PixelSize size;
    SDL_GetWindowSize(context->Window(), &size.width, &size.height);
    return size;
}

RenderTarget& GraphicsDevice::Screen() {
    return *screen;
}

void GraphicsDevice::SwapBuffers() {
    context->EnsureCurrent();
    SDL_GL_SwapWindow(context->Window());
}

bool GraphicsDevice::SetVsync(bool enabled) {
    context->EnsureCurrent();
    return SDL_GL_SetSwapInterval(enabled ? 1 : 0) == 0;
}

void GraphicsDevice::Finish() {
    context->EnsureCurrent();
    glFinish();
}

std::string GraphicsDevice::Description() const {
    context->EnsureCurrent();
    auto text = [](GLenum name) {
        const auto* value = reinterpret_cast<const char*>(glGetString(name));
        return std::string(value != nullptr ? value : "?");
    };
    return text(GL_RENDERER) + ", OpenGL " + text(GL_VERSION);
}

SDL_Window* NativeWindow(const GraphicsDevice& device) {
    return device.Context()->Window();
}

}  // namespace engine
