/*
 * Appends the canvas's own drawn list to the caller's vector, keeping earlier entries.
 */
#include "engine/ui/UiTreeWalk.h"

namespace engine {

void CollectGraphics(const Canvas& canvas, std::vector<UiGraphicEntry>& entries) {
    const std::vector<UiGraphicEntry>& drawn = canvas.DrawnGraphics();
    entries.insert(entries.end(), drawn.begin(), drawn.end());
}

}  // namespace engine
