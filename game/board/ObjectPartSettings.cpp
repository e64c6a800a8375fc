/*
 * Hands out one cached settings asset: the first Instance call loads it, and later calls return
 * the same object until SetInstance swaps it. Visit lists the values under their field names.
 */
#include "game/board/ObjectPartSettings.h"

#include <string>

#include "engine/assets/Resources.h"
#include "engine/core/Object.h"

namespace game {

ObjectPartSettings& ObjectPartSettings::Instance() {
    if (!instance) {
        instance = engine::Resources::Load<ObjectPartSettings>(RESOURCE_PATH);
    }
    // A load that finds nothing leaves the cache null, so the next call tries again.
    if (!instance) {
        throw engine::MissingObjectError("ObjectPartSettings: no settings asset at \"" +
                                         std::string(RESOURCE_PATH) + "\"");
    }
    return *instance;
}

void ObjectPartSettings::SetInstance(std::shared_ptr<ObjectPartSettings> settings) {
    instance = std::move(settings);
}

void ObjectPartSettings::Visit(engine::FieldVisitor& v) {
    v.Field("fillAnimationInfo", fillAnimationInfo);
    v.Field("bounceScale", bounceScale);
    v.Field("normalScale", normalScale);
    v.Field("bounceScaleAnimationInfo", bounceScaleAnimationInfo);
    v.Field("normalScaleAnimationInfo", normalScaleAnimationInfo);
}

}  // namespace game
