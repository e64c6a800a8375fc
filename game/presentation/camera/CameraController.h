#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/graphics/Camera.h"
#include "game/board/ChunkTypes.h"

namespace game {

// Keeps the scene's cameras and the field of view found on its first frame; a new level
// clears whatever camera tweens it had running.
class CameraController : public engine::Component {
    PW_COMPONENT(CameraController)
  public:
    std::vector<engine::Handle<engine::Camera>> cameras;

    float DefaultFieldOfView() const { return defaultFieldOfView; }

    void Visit(engine::FieldVisitor& v) override { v.Field("cameras", cameras); }

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void LevelManagerOnLevelInitialized(ChunkType chunkType);

    engine::Subscription<ChunkType> levelInitialized;
    float defaultFieldOfView = 0.0f;
};

}  // namespace game
