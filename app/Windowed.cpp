#include "app/Windowed.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "app/DragHints.h"
#include "app/GameSession.h"
#include "app/Headless.h"
#include "app/Trace.h"
#include "app/ViewWindow.h"
#include "engine/assets/Resources.h"
#include "engine/net/DataFiles.h"
#include "engine/platform/FrameLoop.h"
#include "engine/platform/GameWindow.h"
#include "engine/platform/SdlUrlOpener.h"
#include "engine/runtime/EngineSetup.h"
#include "engine/scene_render/PrefabPreview.h"
#include "engine/settings/StoredSettings.h"

namespace app {

namespace {

// --frames in a window: closes it after that many frames (a recorded session of a set length).
class CloseAfterFrames : public engine::EngineSystem {
  public:
    CloseAfterFrames(engine::GameWindow& window, int frames) : window(window), frames(frames) {}
    void FrameEnd() override {
        if (--frames <= 0) {
            window.Quit();
        }
    }

  private:
    engine::GameWindow& window;
    int frames;
};

// --trace in a player's window: the trace's look after every frame.
class TraceFrames : public engine::EngineSystem {
  public:
    explicit TraceFrames(engine::Engine& engine) : trace(engine, stdout) {}
    void FrameEnd() override { trace.AfterFrame(); }

  private:
    Trace trace;
};

// What the windowed game's frames use. It is kept by the frame loop, not by a caller's stack:
// in the page the loop outlives the call that started it.
struct WindowedGame {
    GameSession session;
    std::unique_ptr<engine::GameWindow> window;
    std::optional<engine::SdlUrlOpener> urlOpener;
    std::optional<FrameTask<int>> play;
};

}  // namespace

int RunWindowed(const Options& options) {
    auto game = std::make_shared<WindowedGame>();
    engine::WindowOptions windowOptions;
    windowOptions.width = options.width;
    windowOptions.height = options.height;
    // Before the session starts its threads (the kit's uploads, the content hash, the sound).
    std::shared_ptr<engine::GraphicsDevice> device = engine::GameWindow::OpenDevice(windowOptions);
    if (!device) {
        std::fprintf(stderr, "piecewise: cannot open a window here; try --headless --autoplay 3\n");
        return 1;
    }
    // The window's pictures live on the GPU: keep only their encoded files in memory.
    engine::Resources::SetKeepDecodedPixels(false);
    if (!game->session.Start(options, true)) {
        return 1;
    }
    // The desktop entry's icon. The game asks before it quits on Escape; the solver does not.
    windowOptions.iconPath = (engine::Resources::Root() / "UI/coin.png").string();
    windowOptions.quitOnEscape = options.autoplay > 0;
    // The shaders linked at the first start load from here at the next (a faster first frame).
    windowOptions.programCacheFolder = engine::PersistentDataPath() / "shaders";
    game->window =
        engine::GameWindow::Open(game->session.Engine(), std::move(device), windowOptions);
    game->urlOpener.emplace();  // links (the store page) open in the desktop's browser
    // The frames run in a loop here, and from the browser's frames in the page.
    if (options.autoplay > 0) {
        // The solver plays in the window: each step is drawn and heard.
        // Held to the real clock, so that it looks and sounds as it plays.
        engine::GameWindow* window = game->window.get();
        engine::Engine* running = &game->session.Engine();
        game->play.emplace(PlayLevelsTask(*running, options, [window, running](float step) {
            // A closed window or a signal (SDL turns SIGINT and SIGTERM into a quit) ends
            // the run wherever the solver is waiting.
            if (!window->PumpEvents()) {
                if (!running->QuitRequested()) {
                    running->RequestQuit(1, "autoplay stopped: the window was closed");
                }
                return;
            }
            window->Frame(step);
            window->HoldRate(static_cast<int>(std::lround(1.0f / step)));
        }));
        return engine::RunFrameLoop([game] { return game->play->Resume(); },
                                    [game] { return game->play->Result(); });
    }
    if (options.trace) {
        game->session.Engine().AddSystem(std::make_unique<TraceFrames>(game->session.Engine()));
    }
    if (options.printDrags) {
        game->session.Engine().AddSystem(
            std::make_unique<DragHints>(game->session.Engine(), stdout));
    }
    if (options.framesGiven) {
        game->session.Engine().AddSystem(
            std::make_unique<CloseAfterFrames>(*game->window, options.frames));
    }
    return engine::RunFrameLoop([game] { return game->window->RunOnce(); },
                                [game] { return ReportQuit(game->session.Engine()); });
}

int RunView(const Options& options) {
    RegisterAllContent();
    if (!options.contentDir.empty()) {
        engine::Resources::SetRoot(options.contentDir);
    }
    // A look at content never touches the player's data.
    auto settings = engine::StoredSettings::OpenInMemory();
    engine::StoredSettings::SetCurrent(settings.get());
    engine::PreviewRun run;
    run.time = options.viewTime;
    run.setup = [](engine::Engine& engine) {
        engine::AddStandardSystems(engine, engine::AudioDevice::OpenSilent());
        PrepareViewScene();
    };
    run.started = [](engine::SceneObject& copy) { ShowWindowForView(copy); };
    std::string error;
    const bool drawn = engine::RenderPrefabToPng(options.viewPath, options.outFile, options.width,
                                                 options.height, run, &error);
    engine::StoredSettings::SetCurrent(nullptr);
    if (!drawn) {
        std::fprintf(stderr, "piecewise: --view %s: %s\n", options.viewPath.c_str(), error.c_str());
        return 1;
    }
    std::printf("wrote %s\n", options.outFile.string().c_str());
    return 0;
}

}  // namespace app
