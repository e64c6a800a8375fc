#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/scenes/SceneLoadOperation.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiImage.h"

namespace game {

// The splash: after a short wait it loads the main scene additively while a bar fills, then
// waits for the load, the fill and the publisher kit, makes the main scene active, fades out
// and gives input back.
class SplashScreen : public engine::Component {
    PW_COMPONENT(SplashScreen)
  public:
    static constexpr int MAIN_SCENE_BUILD_INDEX = 1;
    static constexpr float MAX_FILL = 0.96f;
    static constexpr float FADE_DURATION = 0.5f;

    // All conditions are met, before the fade.
    static inline engine::Event<> OnSplashEndLoading;
    // The fade has finished and the canvas is hidden.
    static inline engine::Event<> OnGameSceneLoad;

    float delayBeforeLoad = 1.0f;
    float minLoadTime = 2.0f;
    engine::Handle<engine::Canvas> canvas;
    engine::Handle<engine::CanvasGroup> group;
    engine::Handle<engine::UiImage> progressImage;

    bool ScenesLoaded() const { return scenesLoaded; }
    bool IsEnded() const { return isEnded; }
    const std::shared_ptr<engine::SceneLoadOperation>& Async() const { return async; }

    void Visit(engine::FieldVisitor& v) override;

  protected:
    void Start() override;
    void OnDestroy() override;

  private:
    void StartLoading();
    engine::Routine LoadScenes();
    engine::Routine HideCanvas();
    // The chunk assets of the first level, when they are known without a random draw.
    static std::vector<std::string> FirstLevelAssets();

    bool scenesLoaded = false;
    bool isEnded = false;
    bool faded = false;
    std::shared_ptr<engine::SceneLoadOperation> async;
};

}  // namespace game
