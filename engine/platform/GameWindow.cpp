/*
 * Ties an SDL window to the engine: it turns SDL events into input for the engine's InputQueue,
 * steps the engine, presents the frame and holds the frame rate. Each RunOnce drains the events
 * first, so a frame sees input that arrived before it, then steps, swaps and waits. The sets of
 * held keys, buttons and controller keys and the primary finger record which presses were taken,
 * so that an up is forwarded only for a press still held and a loss of focus can release
 * everything. The icon and the controllers wait until the first frame has been swapped.
 */
#include "engine/platform/GameWindow.h"

#include <SDL2/SDL.h>

#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/graphics/Screen.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/PointerMapping.h"
#include "engine/platform/SdlKeys.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/GraphicsDeviceNative.h"
#include "engine/render/Image.h"
#include "engine/scene_render/SceneRenderer.h"
#include "engine/ui/TextInput.h"

namespace engine {

namespace {

// Null when the engine has no InputSystem; callers check for that before queuing anything.
InputQueue* Queue(Engine& engine) {
    auto* input = engine.GetSystem<InputSystem>();
    return input ? &input->Queue() : nullptr;
}

}  // namespace

std::unique_ptr<GameWindow> GameWindow::Open(Engine& engine, const WindowOptions& options) {
    return Open(engine, OpenDevice(options), options);
}

std::shared_ptr<GraphicsDevice> GameWindow::OpenDevice(const WindowOptions& options) {
    return GraphicsDevice::CreateWindowed(options.title, options.width, options.height);
}

// A null device gives a null window. The cache folder is set before the constructor hands the
// device to the renderer.
std::unique_ptr<GameWindow> GameWindow::Open(Engine& engine, std::shared_ptr<GraphicsDevice> device,
                                             const WindowOptions& options) {
    if (!device) {
        return nullptr;
    }
    device->SetProgramCacheFolder(options.programCacheFolder);
    return std::unique_ptr<GameWindow>(new GameWindow(engine, std::move(device), options));
}

GameWindow::GameWindow(Engine& engine, std::shared_ptr<GraphicsDevice> device,
                       WindowOptions options)
    : engine(engine), device(std::move(device)), options(std::move(options)) {
    // Systems the engine already has are reused; an existing SceneRenderer is only pointed at this
    // window's device.
    if (!engine.GetSystem<InputSystem>()) {
        engine.AddSystem(std::make_unique<InputSystem>());
    }
    sceneRenderer = engine.GetSystem<SceneRenderer>();
    if (sceneRenderer) {
        // The parameter named device was moved from in the initialiser list and is empty by now,
        // so the member must be named through this.
        sceneRenderer->SetDevice(this->device);
    } else {
        sceneRenderer = &static_cast<SceneRenderer&>(
            engine.AddSystem(std::make_unique<SceneRenderer>(this->device)));
    }
    UpdateScreenSize();
    float dpi = 0.0f;
    SDL_Window* window = NativeWindow(*this->device);
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window), &dpi, nullptr, nullptr) == 0 &&
        dpi > 0.0f) {
        const PixelSize units = this->device->WindowSize();
        const PixelSize pixels = this->device->DrawableSize();
        // The display's figure is scaled from window units to drawable pixels: 96 dpi with 800
        // units across 1600 pixels becomes 192.
        Screen::SetDpi(units.width > 0 ? dpi * pixels.width / units.width : dpi);
    }
    Log::Info("Window opened on " + this->device->Description());
}

void GameWindow::SetIcon(const std::string& path) {
    const std::optional<Image> icon = LoadImageFile(path);
    if (!icon || icon->Empty()) {
        return;  // logged by the loader; the desktop's default icon stays
    }
    // The surface borrows the image's pixels instead of copying them, so it must be freed while
    // icon is still alive. A row is four bytes per pixel: a width of 32 gives 128.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(icon->pixels.data()), icon->width, icon->height, 32,
        icon->width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        Log::Warning(std::string("the window icon cannot be set: ") + SDL_GetError());
        return;
    }
    SDL_SetWindowIcon(NativeWindow(*device), surface);
    SDL_FreeSurface(surface);
}

// Frame calls this once, after the first swap; the flag is set first, so a failed icon is not
// tried again.
void GameWindow::FinishOpening() {
    opened = true;
    if (!options.iconPath.empty()) {
        SetIcon(options.iconPath);
    }
    OpenControllers();
}

void GameWindow::OpenControllers() {
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0 &&
        SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Warning(std::string("no game controllers: ") + SDL_GetError());
        return;
    }
    // Those present at the start; later ones arrive as SDL_CONTROLLERDEVICEADDED.
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_IsGameController(i) == SDL_TRUE) {
            if (SDL_GameController* controller = SDL_GameControllerOpen(i)) {
                // The map is keyed by instance id, because the index i can shift as devices come
                // and go and the removal and button events carry the instance id.
                const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
                controllers.emplace(
                    id, std::unique_ptr<SDL_GameController, void (*)(SDL_GameController*)>(
                            controller, SDL_GameControllerClose));
            }
        }
    }
}

// The screen size is refreshed at once, without waiting for the resize event; after a failed
// switch this just reads the size again.
void GameWindow::SetFullscreen(bool on) {
    SDL_Window* window = NativeWindow(*device);
    if (SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(std::string("cannot switch the full screen: ") + SDL_GetError());
    }
    UpdateScreenSize();
}

bool GameWindow::IsFullscreen() const {
    // The desktop full-screen flag includes the bit of the plain full-screen flag, so either mode
    // gives true.
    return (SDL_GetWindowFlags(NativeWindow(*device)) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

// Detaches the renderer only if it still draws to this window's device; one that was given another
// device since is left alone.
GameWindow::~GameWindow() {
    // The renderer would otherwise keep drawing into a window nobody shows.
    if (sceneRenderer && sceneRenderer->Device() == device.get()) {
        sceneRenderer->SetDevice(nullptr);
    }
}

void GameWindow::Run() {
    while (RunOnce()) {
    }
}

bool GameWindow::RunOnce() {
    // Events are drained before either quit request is tested, so a request made during a frame
    // ends the loop before the next step.
    if (!PumpEvents() || engine.QuitRequested()) {
        return false;
    }
#if defined(__EMSCRIPTEN__)
    // The page's frames come at the display's rate from the browser.
    Frame(pacer.NextDelta());
#else
    // Asked before the frame, so a changed vsync setting already holds for this frame's swap. A
    // target rate changed during the step takes effect on the next call.
    const int rate = PaceRate();
    Frame(pacer.NextDelta());
    pacer.Wait(rate);
#endif
    return true;
}

// Waits on the same pacer as RunOnce, so both share one deadline. In the browser it does nothing.
void GameWindow::HoldRate(int framesPerSecond) {
#if !defined(__EMSCRIPTEN__)
    pacer.Wait(framesPerSecond);
#else
    (void)framesPerSecond;
#endif
}

void GameWindow::Frame(float deltaTime) {
    engine.Step(deltaTime);
    device->SwapBuffers();
    if (!opened) {
        FinishOpening();
    }
}

// Returns the rate for the pacer to hold and switches vsync to match. The device is told only when
// the target differs from the last one applied, or on the first call.
int GameWindow::PaceRate() {
    const int target = Time::TargetFrameRate();
    if (!pacedTarget || *pacedTarget != target) {
        pacedTarget = target;
        vsync = device->SetVsync(target <= 0);
        // From here on vsync means that swaps pace the loop, so a fixed target clears it whatever
        // the device answered.
        if (target > 0) {
            vsync = false;
        }
    }
    if (target > 0) {
        return target;
    }
    // Swaps may stop waiting for the display (a minimised window, some drivers): the cap
    // keeps the loop from spinning then, and costs nothing while they do wait.
    const bool minimised = (SDL_GetWindowFlags(NativeWindow(*device)) & SDL_WINDOW_MINIMIZED) != 0;
    return vsync && !minimised ? VSYNC_CAP : FALLBACK_FRAME_RATE;
}

bool GameWindow::PumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        HandleEvent(event);
    }
    // Runs after the events, so a text field that gained or lost focus during the last step is
    // followed before the next one.
    UpdateTextInput();
    return !quitRequested;
}

void GameWindow::HandleEvent(const SDL_Event& event) {
    InputQueue* queue = Queue(engine);
    const Uint32 windowId = SDL_GetWindowID(NativeWindow(*device));
    // SDL reports the mouse in window units, which differ from drawable pixels on scaled displays.
    // Fingers need another conversion, as they arrive as fractions of the window.
    const auto pointerAt = [&](int x, int y) {
        return WindowToScreenPixels({static_cast<float>(x), static_cast<float>(y)},
                                    device->WindowSize(), device->DrawableSize());
    };
    switch (event.type) {
        case SDL_QUIT:
            quitRequested = true;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.windowID != windowId) {
                break;
            }
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                quitRequested = true;
            } else if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                       event.window.event == SDL_WINDOWEVENT_RESIZED) {
                UpdateScreenSize();
            } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                ReleaseHeld();
            }
            break;
        case SDL_KEYDOWN: {
            // Auto-repeat is dropped, so holding a key queues a single down.
            if (event.key.repeat != 0) {
                break;
            }
            // The window's own shortcuts leave before the queue is reached. Their keys never enter
            // heldKeys, so the matching ups are dropped as well. With quitOnEscape off, Escape is
            // handled like other keys.
            if (event.key.keysym.sym == SDLK_ESCAPE && options.quitOnEscape) {
                quitRequested = true;
                break;
            }
            const bool altEnter =
                (event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER) &&
                (event.key.keysym.mod & KMOD_ALT) != 0;
            if (event.key.keysym.sym == SDLK_F11 || altEnter) {
                SetFullscreen(!IsFullscreen());
                break;
            }
            const KeyCode key = KeyFromSdl(event.key.keysym.sym);
            if (key != KeyCode::None && queue) {
                queue->KeyDown(key);
                heldKeys.insert(key);
            }
            break;
        }
        case SDL_CONTROLLERDEVICEADDED: {
            // Here which is a device index, while in the removal event it is an instance id. If
            // the controller is already in the map, emplace adds nothing and the temporary pointer
            // closes the extra open, which SDL counts by reference.
            if (SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which)) {
                const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
                controllers.emplace(
                    id, std::unique_ptr<SDL_GameController, void (*)(SDL_GameController*)>(
                            controller, SDL_GameControllerClose));
            }
            break;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            // SDL sends the ups of a pulled controller's held buttons before this.
            controllers.erase(event.cdevice.which);
            controllerKeys.erase(event.cdevice.which);
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const KeyCode key = KeyFromControllerButton(event.cbutton.button);
            if (key != KeyCode::None) {
                ControllerButton(event.cbutton.which, key, event.type == SDL_CONTROLLERBUTTONDOWN);
            }
            break;
        }
        case SDL_KEYUP: {
            const KeyCode key = KeyFromSdl(event.key.keysym.sym);
            // An up counts only if its down was queued and not yet released, for instance by a
            // loss of focus.
            if (key != KeyCode::None && queue && heldKeys.erase(key) > 0) {
                queue->KeyUp(key);
            }
            break;
        }
        case SDL_TEXTINPUT:
            TextInput::PushText(event.text.text);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Touches arrive as finger events; SDL's mouse copies of them are dropped.
            const int button = ButtonFromSdl(event.button.button);
            // Button 0 belongs to either the mouse or a finger, whichever pressed first, so the
            // other's press is ignored until it is released.
            if (event.button.which == SDL_TOUCH_MOUSEID || button < 0 || !queue ||
                (button == 0 && primaryFinger)) {
                break;
            }
            const Vector2 at = pointerAt(event.button.x, event.button.y);
            if (event.type == SDL_MOUSEBUTTONDOWN) {
                queue->PointerDown(at, button);
                heldButtons.insert(button);
            } else if (heldButtons.erase(button) > 0) {
                queue->PointerUp(at, button);
            }
            break;
        }
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID && queue) {
                queue->PointerMove(pointerAt(event.motion.x, event.motion.y));
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (!queue) {
                break;
            }
            const long long finger = static_cast<long long>(event.tfinger.fingerId);
            const Vector2 at =
                TouchToScreenPixels({event.tfinger.x, event.tfinger.y}, device->DrawableSize());
            if (event.type == SDL_FINGERDOWN) {
                // One finger at a time acts as the pointer. If finger 7 is down and 8 follows, 8
                // is ignored, even after 7 lifts, until it touches again.
                if (!primaryFinger && !heldButtons.contains(0)) {
                    primaryFinger = finger;
                    queue->PointerDown(at, 0);
                }
            } else if (primaryFinger && *primaryFinger == finger) {
                if (event.type == SDL_FINGERMOTION) {
                    queue->PointerMove(at);
                } else {
                    queue->PointerUp(at, 0);
                    primaryFinger.reset();
                }
            }
            break;
        }
        default:
            break;
    }
}

// Keeps a set per controller next to the shared heldKeys. If controllers 1 and 2 both hold a
// button, the first press queues the down, the release on 1 finds it in 2's set and returns, and
// the release on 2 queues the up.
void GameWindow::ControllerButton(int controller, KeyCode key, bool down) {
    InputQueue* queue = Queue(engine);
    std::set<KeyCode>& own = controllerKeys[controller];
    if (down) {
        own.insert(key);
        // Two controllers holding the same button are one press.
        if (heldKeys.insert(key).second && queue) {
            queue->KeyDown(key);
        }
        return;
    }
    // The press was already released by ReleaseHeld or never seen, so there is nothing to undo.
    if (own.erase(key) == 0) {
        return;
    }
    for (const auto& [other, keys] : controllerKeys) {
        if (other != controller && keys.contains(key)) {
            return;
        }
    }
    if (heldKeys.erase(key) > 0 && queue) {
        queue->KeyUp(key);
    }
}

void GameWindow::ReleaseHeld() {
    // Ups that happen while another window has the focus never reach us.
    InputQueue* queue = Queue(engine);
    if (queue) {
        // The ups must be queued before the sets are cleared below. Button 0 is never held by
        // mouse and finger together, so it is released only once.
        for (int button : heldButtons) {
            queue->PointerUp(button);
        }
        if (primaryFinger) {
            queue->PointerUp(0);
        }
        for (KeyCode key : heldKeys) {
            queue->KeyUp(key);
        }
    }
    // Cleared even without a queue; ups that still arrive later find no entry and are dropped.
    heldButtons.clear();
    heldKeys.clear();
    controllerKeys.clear();
    primaryFinger.reset();
}

void GameWindow::UpdateScreenSize() {
    const PixelSize size = device->DrawableSize();
    // An empty drawable leaves the last real size in place, so Screen is never given a zero width
    // or height from here.
    if (size.width > 0 && size.height > 0) {
        Screen::SetSize(size.width, size.height);
    }
}

void GameWindow::UpdateTextInput() {
    const bool wanted = TextInput::IsWanted();
    // Compares with SDL's own state, so starting and stopping happen only on a change and not in
    // every frame.
    if (wanted != (SDL_IsTextInputActive() == SDL_TRUE)) {
        if (wanted) {
            SDL_StartTextInput();
        } else {
            SDL_StopTextInput();
        }
    }
}

}  // namespace engine
