#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/haptics/Haptics.h"

namespace engine {

namespace {

// Clamps to 0..1 first so the result fits 16 bits; the fraction is cut off, so 0.25 gives 16383.
Uint16 Motor(float strength) {
    const float clamped = strength < 0.0f ? 0.0f : (strength > 1.0f ? 1.0f : strength);
    return static_cast<Uint16>(clamped * 65535.0f);
}

class ControllerHaptics final : public HapticsDevice {
  public:
    ~ControllerHaptics() override {
        if (controller) {
            SDL_GameControllerClose(controller);
        }
        if (ready) {
            SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        }
    }

    void Play(HapticKind kind) override {
        const Rumble rumble = RumbleOf(kind);
        // A zero duration is tested first, so None never opens a controller.
        if (rumble.milliseconds <= 0 || !Attach()) {
            return;
        }
        SDL_GameControllerRumble(controller, Motor(rumble.low), Motor(rumble.high),
                                 static_cast<Uint32>(rumble.milliseconds));
    }

    std::string Name() const override { return "game controller"; }

  private:
    // The first attached controller, opened when first needed and again after it is pulled.
    bool Attach() {
        // The controller support starts at the first rumble rather than with the game: its
        // device scan is not in the way of the first picture.
        if (!tried) {
            tried = true;
            ready = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
            if (!ready) {
                Log::Warning(std::string("haptics: no game-controller support: ") + SDL_GetError());
            }
        }
        if (!ready) {
            return false;
        }
        if (controller && SDL_GameControllerGetAttached(controller)) {
            return true;
        }
        if (controller) {
            SDL_GameControllerClose(controller);
            controller = nullptr;
        }
        SDL_GameControllerUpdate();
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            if (SDL_IsGameController(i)) {
                controller = SDL_GameControllerOpen(i);
                if (controller) {
                    return true;
                }
            }
        }
        return false;
    }

    bool tried = false;
    bool ready = false;
    SDL_GameController* controller = nullptr;
};

}  // namespace

std::unique_ptr<HapticsDevice> OpenControllerHaptics() {
    return std::make_unique<ControllerHaptics>();
}

}  // namespace engine
