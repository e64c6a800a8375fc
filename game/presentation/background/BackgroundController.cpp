/*
 * Level announcements and a debug event drive the backdrop, while a per-frame update keeps it
 * fitted and moving. An announcement first sets picture and tint, then, if it carries templates,
 * clears the old decorations and places new ones one at a time, each position tested against those
 * already placed. Two pieces of state link the parts: the decoration list, filled by creation and
 * read by both the conflict test and the update, and the last fitted screen size, which tells the
 * update when to resize the picture. The same HUD band test serves placement and drifting.
 */
#include "game/presentation/background/BackgroundController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Screen.h"
#include "engine/ui/RectTransform.h"
#include "game/board/Level.h"
#include "game/common/CustomDebug.h"
#include "game/common/DebugHooks.h"
#include "game/common/Extentions.h"
#include "game/flow/services/AbTestController.h"

namespace game {

void BackgroundController::Visit(engine::FieldVisitor& v) {
    v.Field("defaultBackgroundSprite", defaultBackgroundSprite);
    v.Field("defaultBackgroundColor", defaultBackgroundColor);
    v.Field("backgroundImage", backgroundImage);
    v.Field("backgroundObjectsParentTransform", backgroundObjectsParentTransform);
    v.Field("minOffset", minOffset);
    v.Field("maxOffset", maxOffset);
    v.Field("objectsCount", objectsCount);
    v.Field("distanceBetweenObjects", distanceBetweenObjects);
    v.Field("hudBandFraction", hudBandFraction);
}

void BackgroundController::Awake() {
    levelOnBackgroundChanged =
        engine::Subscription<const BackgroundSprite&, const BackgroundObjectList&>(
            Level::OnBackgroundChanged,
            [this](const BackgroundSprite& sprite, const BackgroundObjectList& objects) {
                LevelOnBackgroundChanged(sprite, objects);
            });
    debugWindowOnNeedSetDefaultBackground =
        engine::Subscription<>(DebugHooks::OnNeedSetDefaultBackground,
                               [this] { DebugWindowOnNeedSetDefaultBackground(); });
}

// Both handlers capture this, so they are dropped here to keep either event from calling into a
// destroyed controller.
void BackgroundController::OnDestroy() {
    levelOnBackgroundChanged.Reset();
    debugWindowOnNeedSetDefaultBackground.Reset();
}

void BackgroundController::Update() {
    // The remembered size starts at -1 by -1, which no screen has, so the first frame with a
    // picture always fits it.
    if (fittedScreen.x != static_cast<float>(engine::Screen::Width()) ||
        fittedScreen.y != static_cast<float>(engine::Screen::Height())) {
        FitToScreen();
    }
    if (!existedBackgroundObjects) {
        return;
    }
    const float deltaTime = engine::Time::DeltaTime();
    for (const auto& backgroundObject : *existedBackgroundObjects) {
        if (backgroundObject) {
            // Drifting up into the HUD band, it turns back down.
            if (backgroundObject->moveSpeed.y > 0.0f &&
                IsInHudBand(backgroundObject->Owner().Position())) {
                // Only upward speed is flipped, so an object still inside the band on the next
                // frame keeps sinking instead of flipping back and forth. Flipping before the move
                // makes this frame's step go down already.
                backgroundObject->moveSpeed.y = -backgroundObject->moveSpeed.y;
            }
            backgroundObject->UpdateAnimation(deltaTime);
        }
    }
}

void BackgroundController::LevelOnBackgroundChanged(const BackgroundSprite& sprite,
                                                    const BackgroundObjectList& backgroundObjects) {
    // The switch is read per level, so turning it on or off counts from the next level.
    if (AbTestController::IsDefaultBackground()) {
        ChangeBackgroundSprite(defaultBackgroundSprite, defaultBackgroundColor);
    } else {
        // White also clears the default tint that an earlier picture may have left on the image.
        ChangeBackgroundSprite(sprite, engine::Color::White());
    }
    // A level without templates keeps the previous level's decorations.
    if (!backgroundObjects.empty()) {
        // This runs under the default-background switch too: the switch replaces only the picture,
        // not the decorations.
        CreateBackgroundObjects(backgroundObjects);
    }
}

void BackgroundController::DebugWindowOnNeedSetDefaultBackground() {
    ChangeBackgroundSprite(defaultBackgroundSprite, defaultBackgroundColor);
}

void BackgroundController::ChangeBackgroundSprite(const std::shared_ptr<engine::Sprite>& sprite,
                                                  const engine::Color& color) {
    // Without a sprite both the old picture and its tint stay, so a new tint never lands on an old
    // picture.
    if (!sprite) {
        return;
    }
    engine::UiImage& image = *backgroundImage;
    if (sprite->rect.height <= 0.0f || sprite->rect.width <= 0.0f) {
        CustomDebug::LogError("BackgroundController: the picture '" + sprite->ResourcePath() +
                              "' has no height; its size is left as it was");
    }
    image.color = color;
    image.sprite = sprite;
    // A new picture can have another aspect while the screen is unchanged, which the size check in
    // Update would not notice.
    FitToScreen();
}

void BackgroundController::FitToScreen() {
    if (!backgroundImage || !backgroundImage->sprite) {
        return;
    }
    const float width = backgroundImage->sprite->rect.width;
    const float height = backgroundImage->sprite->rect.height;
    const float screenWidth = static_cast<float>(engine::Screen::Width());
    const float screenHeight = static_cast<float>(engine::Screen::Height());
    // Recorded before the picture's size is checked, so a picture with no area is not tried again
    // every frame. With no picture at all nothing is recorded, and Update keeps trying until there
    // is one.
    fittedScreen = {screenWidth, screenHeight};
    if (height <= 0.0f || width <= 0.0f) {
        return;
    }
    // The picture's own aspect, covering the whole window whatever its shape: a portrait
    // phone keeps the full height, a landscape window gets the full width (no bars beside).
    const float scale = std::max(screenWidth / width, screenHeight / height);
    // A 1080 x 1920 picture in a 1920 x 1080 window gets scale max(1.78, 0.56) = 1.78 and becomes
    // 1920 x 3413: full width, with the surplus height outside the window.
    backgroundImage->GetRectTransform()->SetSizeDelta({width * scale, height * scale});
}

void BackgroundController::CreateBackgroundObjects(const BackgroundObjectList& backgroundObjects) {
    if (existedBackgroundObjects) {
        Extentions::RemoveAllFromScene(*existedBackgroundObjects);
    } else {
        existedBackgroundObjects.emplace();
    }
    // Truncated toward zero: a range below 1 makes none.
    const int count = static_cast<int>(objectsCount.RandomValue());
    // The count is an upper limit: a draw of 5.9 gives five rounds, and a round that is skipped
    // below is not made up for.
    for (int i = 0; i < count; ++i) {
        // The position may still conflict when every attempt failed. Crowding another decoration
        // is then accepted, but the HUD band is not, hence the second band test.
        const engine::Vector3 position = ChooseLocalPosition();
        // Better one decoration fewer than one over the heads-up display.
        if (IsInHudBand(backgroundObjectsParentTransform
                            ? backgroundObjectsParentTransform->TransformPoint(position)
                            : position)) {
            continue;
        }
        const std::shared_ptr<engine::Prefab>& backgroundObject =
            Extentions::RandomValue(backgroundObjects);
        if (!backgroundObject) {
            CustomDebug::LogError("BackgroundController: a decoration template is missing");
            continue;
        }
        engine::Handle<engine::SceneObject> copy =
            engine::Instantiate(backgroundObject->Root(), backgroundObjectsParentTransform);
        engine::Handle<BackgroundObject> motion = copy->GetComponent<BackgroundObject>();
        if (!motion) {
            // It could not be moved nor replaced with the others: leave it out.
            CustomDebug::LogError("BackgroundController: the decoration '" +
                                  backgroundObject->ResourcePath() +
                                  "' has no BackgroundObject component");
            engine::DestroyImmediate(copy);
            continue;
        }
        copy->SetLocalPosition(position);
        motion->Initialize();
        // Added before the next round, so the next position is tested against this one as well.
        existedBackgroundObjects->push_back(motion);
    }
}

engine::Vector3 BackgroundController::ChooseLocalPosition() const {
    engine::Vector3 position(0.0f);
    for (int attempt = 0; attempt < MAX_TRY_GENERATION_COUNT; ++attempt) {
        const float ox = engine::Random::Range(minOffset.x, maxOffset.x);
        const float oy = engine::Random::Range(minOffset.y, maxOffset.y);
        const float oz = engine::Random::Range(minOffset.z, maxOffset.z);
        // With x bounds 2 and 5 the result lies between -5 and -2 or between 2 and 5, which leaves
        // the middle around the parent free.
        const float signX = engine::Random::Value() > 0.5f ? 1.0f : -1.0f;
        const float signY = engine::Random::Value() > 0.5f ? 1.0f : -1.0f;
        position = {ox * signX, oy * signY, oz};
        if (!ConflictsWithExisting(position)) {
            break;
        }
    }
    // After the last attempt the last candidate stands, conflict or not.
    return position;
}

bool BackgroundController::IsInHudBand(const engine::Vector3& world) const {
    const engine::Handle<engine::Camera> camera = engine::Camera::Main();
    const float height = static_cast<float>(engine::Screen::Height());
    if (hudBandFraction <= 0.0f || !camera || height <= 0.0f) {
        return false;
    }
    // A decoration reaches about half a unit (its parent's scale) above its centre.
    const float reach = backgroundObjectsParentTransform
                            ? 0.5f * backgroundObjectsParentTransform->LossyScale().y
                            : 0.5f;
    // The margin is added along world up, so the decoration's upper edge is tested rather than its
    // centre: a parent scale of 2 gives a reach of 1 unit.
    const engine::Vector3 top = camera->WorldToScreenPoint(world + engine::Vector3(0, reach, 0));
    // Screen y grows upwards: with a height of 1920 and a fraction of 0.1 the band begins above
    // 1728. It has no upper limit, so points beyond the top edge count too. The z test rules out
    // points behind the camera.
    return top.z > 0.0f && top.y > height * (1.0f - hudBandFraction);
}

bool BackgroundController::ConflictsWithExisting(const engine::Vector3& position) const {
    // The candidate is a position below the parent and the others stand where they have
    // drifted to: both are compared in the world.
    const engine::Vector3 candidate =
        backgroundObjectsParentTransform
            ? backgroundObjectsParentTransform->TransformPoint(position)
            : position;
    if (IsInHudBand(candidate)) {
        return true;
    }
    // The list must exist by now; CreateBackgroundObjects makes it before asking for any position.
    for (const auto& existing : *existedBackgroundObjects) {
        if (!existing) {
            continue;
        }
        const engine::Vector3 other = existing->Owner().Position();
        // Being close on one axis is enough. With distances of 1 and 1, a candidate at (0, 0)
        // conflicts with a decoration at (5, 0.5), because 0.5 < 1 in y. A distance of 0 switches
        // that axis off, and depth is not compared.
        if (std::abs(candidate.x - other.x) < distanceBetweenObjects.x ||
            std::abs(candidate.y - other.y) < distanceBetweenObjects.y) {
            return true;
        }
    }
    return false;
}

}  // namespace game
