/*
 * Scales pixels to the screen size: 540 pixels on a width of 1080 give 0.5.
 */
#include "game/common/Extentions.h"

#include "engine/graphics/Screen.h"

namespace game {

engine::Vector2 Extentions::ScreenToPoint(const engine::Vector2& data) {
    return {data.x / static_cast<float>(engine::Screen::Width()),
            data.y / static_cast<float>(engine::Screen::Height())};
}

}  // namespace game
