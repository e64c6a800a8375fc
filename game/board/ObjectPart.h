#pragma once

#include <string_view>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/graphics/Plane.h"
#include "engine/physics/PointerHandler.h"
#include "engine/tween/Identity.h"

namespace engine {
class MeshRenderer;
}

namespace game {

class ObjectPartSettings;

// One piece of a level's object. It turns the pointer into press, drag (with the pointer's
// movement on the board plane) and release events, and knows nothing of slots. A locked
// part is home for good; its look in fixed-control mode goes through two properties of the
// part shader.
class ObjectPart : public engine::Component, public engine::PointerHandler {
    PW_COMPONENT(ObjectPart)
  public:
    // Blends the part from its unfilled colour (0) to its own colours (1).
    static constexpr std::string_view FACTOR_SHADER_ID = "_Factor";
    static constexpr std::string_view UNFILLED_COLOR_SHADER_ID = "_UnFilledColor";

    engine::Event<ObjectPart&, engine::Vector2> OnDrag;
    engine::Event<ObjectPart&> OnUp;
    engine::Event<ObjectPart&> OnDown;

    // The board plane (world z = 0) on which pointer positions are measured.
    static inline const engine::Plane TouchPlane{engine::Vector3(0.0f, 0.0f, 1.0f),
                                                 engine::Vector3(0.0f)};

    bool IsLocked() const { return isLocked; }
    // Locking fills the part with its colours and bounces it; unlocking only clears the flag.
    void SetIsLocked(bool value);
    // A part locked in its home slot (fixed control); content binds its sound to it.
    static inline engine::Event<> OnPartLocked;

    // Where the pointer ray of the main camera meets the board plane; (0, 0, 0) on a miss.
    engine::Vector3 MouseWorldPosition() const;

    // Fresh materials of this part's own, showing the unfilled look in `color`.
    void ResetMaterial(const engine::Color& color);
    void ResetDrag() { isDrag = false; }
    // Authoring: the renderer on this object, else the first one below it.
    void FindMeshRendererDebug();

    // Pointer callbacks of the engine for the collider of this object: press, drag step
    // (every frame while held) and release.
    void OnPointerDown() override;
    void OnPointerDrag() override;
    void OnPointerUp() override;

    void Visit(engine::FieldVisitor& v) override;

    engine::Handle<engine::MeshRenderer> partMeshRenderer;

  protected:
    void OnDestroy() override;

  private:
    // The lock animation: the shader factor from 0 to 1, and the scale up and back.
    void StartFill(const ObjectPartSettings& settings);
    void StartBounce(const ObjectPartSettings& settings);

    engine::Vector3 lastMousePosition{0.0f};
    bool isDrag = false;
    bool isLocked = false;
    engine::Identity lockedObjectAnimationId;
};

}  // namespace game
