/*
 * Measures pointer movement on the board plane, reports it through events and shows the locking of
 * a part. A press stores the start position and opens the drag, each drag step reports the change
 * since the one before, and ResetDrag silences drag and release until the next press. Locking runs
 * a shader fill and a two-stage bounce under one tween id, so a single kill ends them all.
 */
#include "game/board/ObjectPart.h"

#include "engine/graphics/Camera.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/input/Input.h"
#include "engine/tween/Tweens.h"
#include "game/board/ObjectPartSettings.h"
#include "game/common/ObjectTweens.h"

namespace game {

void ObjectPart::Visit(engine::FieldVisitor& v) {
    v.Field("partMeshRenderer", partMeshRenderer);
}

void ObjectPart::OnDestroy() {
    engine::Tweens::Kill(lockedObjectAnimationId.Id());
}

engine::Vector3 ObjectPart::MouseWorldPosition() const {
    const engine::Handle<engine::Camera> camera = engine::Camera::Main();
    if (!camera) {
        throw engine::MissingObjectError("ObjectPart: there is no main camera");
    }
    const engine::Ray ray = camera->ScreenPointToRay(engine::Input::MousePosition());
    float enter = 0.0f;
    if (TouchPlane.Raycast(ray, enter)) {
        return ray.GetPoint(enter);
    }
    return engine::Vector3(0.0f);
}

void ObjectPart::OnPointerDown() {
    lastMousePosition = MouseWorldPosition();
    isDrag = true;
    OnDown.Raise(*this);
}

void ObjectPart::OnPointerDrag() {
    if (!isDrag) {
        return;
    }
    const engine::Vector3 w = MouseWorldPosition();
    const engine::Vector3 d = w - lastMousePosition;
    // A pointer that went from (1, 2) to (1.5, 2.25) since the last step is reported as (0.5,
    // 0.25).
    OnDrag.Raise(*this, engine::Vector2(d.x, d.y));
    lastMousePosition = w;
}

void ObjectPart::OnPointerUp() {
    if (isDrag) {
        OnUp.Raise(*this);
    }
}

void ObjectPart::ResetMaterial(const engine::Color& color) {
    if (!partMeshRenderer) {
        partMeshRenderer = GetComponent<engine::MeshRenderer>();
    }
    engine::MeshRenderer& renderer = *partMeshRenderer;
    std::vector<std::shared_ptr<engine::Material>> materials = renderer.SharedMaterials();
    for (auto& material : materials) {
        if (!material) {
            continue;
        }
        // The copy is made before the writes, so other parts using the same material keep their
        // look. Empty entries are skipped but keep their index.
        material = material->Copy();
        material->SetFloat(FACTOR_SHADER_ID, 0.0f);
        material->SetColor(UNFILLED_COLOR_SHADER_ID, color);
    }
    renderer.SetMaterials(std::move(materials));
}

void ObjectPart::FindMeshRendererDebug() {
    partMeshRenderer = GetComponent<engine::MeshRenderer>();
    if (!partMeshRenderer) {
        partMeshRenderer = GetComponentInChildren<engine::MeshRenderer>(true);
    }
}

void ObjectPart::SetIsLocked(bool value) {
    if (value) {
        // Locking again restarts the animations instead of running a second set beside the first.
        engine::Tweens::Kill(lockedObjectAnimationId.Id());
        const ObjectPartSettings& settings = ObjectPartSettings::Instance();
        StartFill(settings);
        StartBounce(settings);
    }
    // Must be worked out before the flag is overwritten: locking twice replays the animations but
    // raises the event once. The event comes last, so its listeners already see the part as
    // locked.
    const bool locking = value && !isLocked;
    isLocked = value;
    if (locking) {
        OnPartLocked.Raise();
    }
}

void ObjectPart::StartFill(const ObjectPartSettings& settings) {
    if (!partMeshRenderer) {
        throw engine::MissingObjectError("ObjectPart: the part has no mesh renderer to fill");
    }
    const engine::Handle<engine::MeshRenderer> renderer = partMeshRenderer;
    // The callback holds the renderer by handle and tests it on each step, because the renderer
    // may be destroyed before the fill ends.
    auto fill = TweenFloat(0.0f, 1.0f, settings.fillAnimationInfo.duration, [renderer](float f) {
        if (!renderer) {
            return;
        }
        // The renderer's own copies: a material shared with other parts is never changed.
        auto materials = renderer->Materials();
        for (const auto& material : materials) {
            if (material) {
                material->SetFloat(FACTOR_SHADER_ID, f);
            }
        }
        renderer->SetMaterials(std::move(materials));
    });
    fill.SetLink(LifeToken());
    settings.fillAnimationInfo.Setup(fill, lockedObjectAnimationId.Id());
}

void ObjectPart::StartBounce(const ObjectPartSettings& settings) {
    const engine::Handle<engine::SceneObject> object = GameObject();
    const engine::TweenId id = lockedObjectAnimationId.Id();
    // Copied, because the completion callback runs after this call has returned and should not
    // reach back into the settings or the part.
    const AnimationInfo settle = settings.normalScaleAnimationInfo;
    const float normalScale = settings.normalScale;
    auto bounce = TweenLocalScale(Owner(), engine::Vector3(settings.bounceScale),
                                  settings.bounceScaleAnimationInfo.duration);
    bounce.OnComplete([object, id, settle, normalScale] {
        if (object) {
            auto back = TweenLocalScale(*object, engine::Vector3(normalScale), settle.duration);
            // The second stage reuses the id, so a kill during the way back reaches it as well.
            settle.Setup(back, id);
        }
    });
    settings.bounceScaleAnimationInfo.Setup(bounce, id);
}

}  // namespace game
