/*
 * Finds the graphics under a screen point by going backwards through the order that drawing uses,
 * so what is painted last is hit first. Each query gathers the entries afresh, which also lays out
 * the active canvases, and keeps nothing between calls.
 */
#include "engine/ui/UiRaycast.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiTreeWalk.h"

namespace engine {
namespace {

std::vector<UiGraphicEntry> TargetsInDrawOrder() {
    std::vector<UiGraphicEntry> entries;
    for (const Canvas* canvas : Canvas::RootCanvasesInDrawOrder()) {
        CollectGraphics(*canvas, entries);
    }
    return entries;
}

// The two flags are tested first, so HitTest runs only for graphics that can take the pointer.
bool TakesHit(const UiGraphicEntry& entry, const Vector2& point) {
    return entry.graphic->raycastTarget && entry.group.blocksRaycasts &&
           entry.graphic->HitTest(point);
}

}  // namespace

std::vector<Handle<Graphic>> UiRaycastAll(const Vector2& screenPoint) {
    const std::vector<UiGraphicEntry> entries = TargetsInDrawOrder();
    std::vector<Handle<Graphic>> hits;
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        if (TakesHit(*it, screenPoint)) {
            hits.push_back(HandleOf(it->graphic));
        }
    }
    return hits;
}

// Returns at the first hit from the top, without testing the graphics beneath it.
Handle<Graphic> UiRaycastTop(const Vector2& screenPoint) {
    const std::vector<UiGraphicEntry> entries = TargetsInDrawOrder();
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        if (TakesHit(*it, screenPoint)) {
            return HandleOf(it->graphic);
        }
    }
    return nullptr;
}

bool IsPointOverUI(const Vector2& screenPoint) {
    return static_cast<bool>(UiRaycastTop(screenPoint));
}

}  // namespace engine
