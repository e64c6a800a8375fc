#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "engine/input/KeyCode.h"
#include "engine/platform/FramePacer.h"

union SDL_Event;
struct _SDL_GameController;
typedef struct _SDL_GameController SDL_GameController;

namespace engine {

class Engine;
class GraphicsDevice;
class SceneRenderer;

struct WindowOptions {
    std::string title = "Piecewise";
    // Window units; portrait like a phone.
    int width = 540;
    int height = 960;
    bool quitOnEscape = true;
    // A PNG for the window's icon; none keeps the desktop's default.
    std::string iconPath;
    // Where the renderer keeps its linked shader programs between starts; empty: nowhere.
    std::filesystem::path programCacheFolder;
};

// The game in a window: a visible, resizable, high-DPI aware window drawn by the engine's
// SceneRenderer, and the frame loop on the real clock.
//
// Each frame: the platform's events are pumped (pointer, touch and keys into the input
// system's queue, typed text into TextInput, size changes into Screen), the engine steps
// by the real time since the last frame, the picture is shown, and the loop sleeps to
// hold Time::TargetFrameRate(); a rate of 0 or below follows the display (vsync, capped
// at VSYNC_CAP), or FALLBACK_FRAME_RATE where vsync is not to be had.
//
// Pointer positions are drawable pixels with the origin at the bottom left, like Screen.
// The first finger of a touch screen is the pointer (button 0). Game controllers are opened
// once the first frame is shown (the device scan would delay it), then as they are plugged
// in; their buttons reach the queue as the Gamepad key codes, through
// the same intake as keys. F11 and Alt+Enter switch between the window and the full screen
// (those keys are not passed on).
//
// The window must be closed (destroyed) before its engine.
class GameWindow {
  public:
    // Without a target rate and without vsync (or while minimised).
    static constexpr int FALLBACK_FRAME_RATE = 60;
    // With vsync: never faster than this, should swaps not wait.
    static constexpr int VSYNC_CAP = 240;

    // Opens the window and hands it to the engine's SceneRenderer (added when the engine
    // has none); adds an InputSystem when the engine has none. Nullptr with a logged
    // error when no window can be opened.
    static std::unique_ptr<GameWindow> Open(Engine& engine, const WindowOptions& options = {});
    // The same in two steps. The window and its GL context alone come first, before there
    // is an engine: SDL's video start is quickest in a process that has no other thread yet
    // (the X input method reads its tables a character at a time, and once a process has
    // threads every read takes a lock). Nullptr with a logged error when none can be opened.
    static std::shared_ptr<GraphicsDevice> OpenDevice(const WindowOptions& options = {});
    // A null device gives a null window.
    static std::unique_ptr<GameWindow> Open(Engine& engine, std::shared_ptr<GraphicsDevice> device,
                                            const WindowOptions& options = {});
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // Runs frames until the window is closed, Escape is pressed (with quitOnEscape) or
    // Quit is called.
    void Run();
    // One frame of Run (events, step, picture, the wait for the frame rate); false once the
    // loop is to end. For a frame loop that is not Run's own (RunFrameLoop in the page).
    bool RunOnce();
    // Waits out the rest of a frame at this rate; in the page the browser paces the frames.
    void HoldRate(int framesPerSecond);
    // Handles the waiting platform events; false once the window is to close.
    bool PumpEvents();
    // One frame: step the engine by deltaTime and show the picture.
    void Frame(float deltaTime);
    void Quit() { quitRequested = true; }
    // The window on the whole desktop (borderless), or back in its frame.
    void SetFullscreen(bool on);
    bool IsFullscreen() const;
    bool QuitRequested() const { return quitRequested; }

    GraphicsDevice& Device() const { return *device; }

  private:
    GameWindow(Engine& engine, std::shared_ptr<GraphicsDevice> device, WindowOptions options);
    void HandleEvent(const SDL_Event& event);
    void UpdateScreenSize();
    void UpdateTextInput();
    // The rate to pace to, switching vsync on or off as the target frame rate says.
    int PaceRate();
    void ReleaseHeld();
    // What can wait until the first picture is on the screen: the icon, the controllers.
    void FinishOpening();
    void OpenControllers();
    void SetIcon(const std::string& path);

    Engine& engine;
    std::shared_ptr<GraphicsDevice> device;
    SceneRenderer* sceneRenderer = nullptr;
    WindowOptions options;
    FramePacer pacer;
    bool quitRequested = false;
    bool opened = false;
    std::optional<int> pacedTarget;
    bool vsync = false;
    std::optional<long long> primaryFinger;
    std::set<int> heldButtons;
    std::set<KeyCode> heldKeys;
    // Open game controllers by joystick instance id.
    std::map<int, std::unique_ptr<SDL_GameController, void (*)(SDL_GameController*)>> controllers;
    // The buttons each controller holds down: a button is up once no controller holds it.
    std::map<int, std::set<KeyCode>> controllerKeys;
    void ControllerButton(int controller, KeyCode key, bool down);
};

}  // namespace engine
