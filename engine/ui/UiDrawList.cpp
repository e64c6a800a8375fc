/*
 * Gathers the drawn graphics of canvases into one list, by appending only, so position in the list
 * decides what covers what.
 */
#include "engine/ui/UiDrawList.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiTreeWalk.h"

namespace engine {

void AppendUiDrawList(const Canvas& canvas, UiDrawList& list) {
    for (const UiGraphicEntry& entry : canvas.DrawnGraphics()) {
        // Invisible graphics add nothing, so item indices need not match entry indices.
        entry.graphic->AppendDrawItems(list.items, {entry.group, entry.canvasSortOrder});
    }
}

UiDrawList BuildUiDrawList(const Canvas& canvas) {
    UiDrawList list;
    AppendUiDrawList(canvas, list);
    return list;
}

UiDrawList BuildUiDrawList() {
    UiDrawList list;
    // Back to front, so later canvases cover earlier ones.
    for (const Canvas* canvas : Canvas::RootCanvasesInDrawOrder()) {
        AppendUiDrawList(*canvas, list);
    }
    return list;
}

}  // namespace engine
