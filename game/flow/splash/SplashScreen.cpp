/*
 * Runs the start of the game: after a delay it loads the main scene additively, fills a progress
 * bar meanwhile and then fades the splash out. StartLoading starts two routines and a timer that
 * meet through flags: LoadScenes sets scenesLoaded, the timer sets isEnded, and HideCanvas waits
 * for both and for the kit to be initialized. Input is disabled once the scene has loaded and
 * enabled again after the fade. The tweens carry this object as their id, so OnDestroy can kill
 * them.
 */
#include "game/flow/splash/SplashScreen.h"

#include "engine/assets/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/scenes/SceneManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"
#include "game/board/TouchManager.h"
#include "game/flow/services/AbTestController.h"
#include "game/flow/services/TavKitController.h"
#include "game/levels/Generator.h"
#include "game/levels/ProgressManager.h"

namespace game {

void SplashScreen::Visit(engine::FieldVisitor& v) {
    v.Field("delayBeforeLoad", delayBeforeLoad);
    v.Field("minLoadTime", minLoadTime);
    v.Field("canvas", canvas);
    v.Field("group", group);
    v.Field("progressImage", progressImage);
}

void SplashScreen::Start() {
    engine::Time::SetTargetFrameRate(60);
    if (progressImage) {
        progressImage->fillAmount = 0.0f;
    }
    engine::Tweens::NewSequence()
        .AppendInterval(delayBeforeLoad)
        .AppendCallback([this] { StartLoading(); })
        .SetId(this);
}

void SplashScreen::OnDestroy() {
    engine::Tweens::Kill(this);
}

std::vector<std::string> SplashScreen::FirstLevelAssets() {
    // The first level is the pregenerated or saved one of the next level number; a level
    // drawn at random is not known before the level manager draws it.
    auto generator = engine::Resources::Load<Generator>("Generator");
    if (!generator) {
        return {};
    }
    const int levelNumber = ProgressManager::Instance().LastCompletedLevel() + 1;
    if (auto saved = generator->GetSavedChunks(levelNumber)) {
        return *saved;
    }
    const auto& pregenerated =
        generator->GetPregeneratedChunkPaths(AbTestController::PregeneratedLevelPaths());
    // Levels count from 1 and the list from 0, so level 5 is at index 4. A level number of 0 would
    // wrap to a huge index, fail the bound check and give an empty list, as a level past the end
    // does.
    const size_t index = static_cast<size_t>(levelNumber - 1);
    return index < pregenerated.size() ? pregenerated[index].paths : std::vector<std::string>{};
}

void SplashScreen::StartLoading() {
    async = engine::SceneManager::LoadSceneAsync(
        MAIN_SCENE_BUILD_INDEX, engine::LoadSceneMode::Additive, FirstLevelAssets());
    StartRoutine(HideCanvas());
    StartRoutine(LoadScenes());
    // The bar follows minLoadTime, not the real progress of the load. Its end only sets isEnded,
    // so a slower load keeps the splash up with the bar at MAX_FILL.
    if (progressImage) {
        engine::Handle<engine::UiImage> image = progressImage;
        engine::Tweens::To<float>([] { return 0.0f; },
                                  [image](float value) {
                                      if (image) {
                                          image->fillAmount = value;
                                      }
                                  },
                                  MAX_FILL, minLoadTime)
            .OnComplete([this] { isEnded = true; })
            .SetId(this);
    } else {
        engine::Tweens::NewSequence()
            .AppendInterval(minLoadTime)
            .AppendCallback([this] { isEnded = true; })
            .SetId(this);
    }
}

engine::Routine SplashScreen::LoadScenes() {
    // The first check comes one frame later, even if the load is already done.
    do {
        co_await engine::WaitFrame{};
    } while (!(async && async->IsDone()));
    scenesLoaded = true;
    // EnableInput is called with the same argument after the fade, so the two calls must stay
    // paired.
    TouchManager::DisableInput(this);
}

engine::Routine SplashScreen::HideCanvas() {
    while (!(scenesLoaded && isEnded && TavKitController::IsInitialized())) {
        co_await engine::WaitFrame{};
    }
    // The main scene is made active before OnSplashEndLoading is raised, so its listeners run with
    // that scene active.
    if (engine::Scene* main = engine::SceneManager::GetSceneAt(1)) {
        engine::SceneManager::SetActiveScene(*main);
    }
    OnSplashEndLoading.Raise();
    // Runs when the fade completes, or directly if there is no group to fade. The order counts:
    // the canvas goes off before OnGameSceneLoad is raised, input comes back after that, and the
    // held assets are released last.
    auto fadeDone = [this] {
        faded = true;
        if (canvas) {
            canvas->Owner().SetActive(false);
        }
        OnGameSceneLoad.Raise();
        TouchManager::EnableInput(this);
        // The level has taken what the load held for it.
        if (async) {
            async->ReleaseHeldAssets();
        }
    };
    if (group) {
        engine::Handle<engine::CanvasGroup> fading = group;
        engine::Tweens::To<float>([fading] { return fading ? fading->alpha : 0.0f; },
                                  [fading](float alpha) {
                                      if (fading) {
                                          fading->alpha = alpha;
                                      }
                                  },
                                  0.0f, FADE_DURATION)
            .OnComplete(fadeDone)
            .SetId(this);
        while (!faded) {
            co_await engine::WaitFrame{};
        }
    } else {
        fadeDone();
    }
}

}  // namespace game
