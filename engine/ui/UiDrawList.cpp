/*
 * Flattens canvases into one list of draw items: the tree walk gathers the graphics in draw order
 * and each appends its own items, so list order is paint order. Appending never clears the list,
 * which lets several canvases share one.
 */
#include "engine/ui/UiDrawList.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiTreeWalk.h"

namespace engine {

void AppendUiDrawList(const Canvas& canvas, UiDrawList& list) {
    std::vector<UiGraphicEntry> entries;
    CollectGraphics(canvas, entries);
    for (const UiGraphicEntry& entry : entries) {
        // A graphic may add nothing, so items and entries don't match up by index.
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
    for (const Canvas* canvas : Canvas::RootCanvasesInDrawOrder()) {
        AppendUiDrawList(*canvas, list);
    }
    return list;
}

}  // namespace engine
