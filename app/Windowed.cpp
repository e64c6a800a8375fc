#include "app/Windowed.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "app/GameSession.h"
#include "app/Headless.h"
#include "app/ViewWindow.h"
#include "engine/assets/Resources.h"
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

}  // namespace

int RunWindowed(const Options& options) {
    GameSession session;
    // The window's pictures live on the GPU: keep only their encoded files in memory.
    engine::Resources::SetKeepDecodedPixels(false);
    if (!session.Start(options, true)) {
        return 1;
    }
    engine::WindowOptions windowOptions;
    windowOptions.width = options.width;
    windowOptions.height = options.height;
    // The desktop entry's icon. The game asks before it quits on Escape; the solver does not.
    windowOptions.iconPath = (engine::Resources::Root() / "UI/coin.png").string();
    windowOptions.quitOnEscape = options.autoplay > 0;
    auto window = engine::GameWindow::Open(session.Engine(), windowOptions);
    if (!window) {
        std::fprintf(stderr, "piecewise: cannot open a window here; try --headless --autoplay 3\n");
        return 1;
    }
    engine::SdlUrlOpener urlOpener;  // links (the store page) open in the desktop's browser
    if (options.autoplay > 0) {
        // The solver plays in the window: each step is drawn and heard.
        // Held to the real clock, so that it looks and sounds as it plays.
        auto next = std::chrono::steady_clock::now();
        engine::Engine& engine = session.Engine();
        return PlayLevels(engine, options, [&window, &next, &engine](float step) {
            // A closed window or a signal (SDL turns SIGINT and SIGTERM into a quit) ends
            // the run wherever the solver is waiting.
            if (!window->PumpEvents()) {
                if (!engine.QuitRequested()) {
                    engine.RequestQuit(1, "autoplay stopped: the window was closed");
                }
                return;
            }
            window->Frame(step);
            next += std::chrono::microseconds(static_cast<long long>(step * 1e6f));
            std::this_thread::sleep_until(next);
        });
    }
    if (options.framesGiven) {
        session.Engine().AddSystem(std::make_unique<CloseAfterFrames>(*window, options.frames));
    }
    window->Run();
    return ReportQuit(session.Engine());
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
