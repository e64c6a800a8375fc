#include "engine/ui/UiRaycast.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine {
namespace {

// The two flags are tested first, so HitTest runs only for graphics that can take the pointer.
bool TakesHit(const UiGraphicEntry& entry, const Vector2& point) {
    return entry.graphic->raycastTarget && entry.group.blocksRaycasts &&
           entry.graphic->HitTest(point);
}

// Calls hit for every graphic under the point, topmost first, until it returns false. By
// index: the canvas lists stay put while no game code runs.
template <class Hit>
void EachHit(const Vector2& point, Hit&& hit) {
    const std::vector<const Canvas*>& canvases = Canvas::RootCanvasesInDrawOrder();
    for (size_t c = canvases.size(); c-- > 0;) {
        const std::vector<UiGraphicEntry>& entries = canvases[c]->DrawnGraphics();
        for (size_t i = entries.size(); i-- > 0;) {
            if (TakesHit(entries[i], point) && !hit(*entries[i].graphic)) {
                return;
            }
        }
    }
}

}  // namespace

std::vector<Handle<Graphic>> UiRaycastAll(const Vector2& screenPoint) {
    std::vector<Handle<Graphic>> hits;
    EachHit(screenPoint, [&](Graphic& graphic) {
        hits.push_back(HandleOf(&graphic));
        return true;
    });
    return hits;
}

Handle<Graphic> UiRaycastTop(const Vector2& screenPoint) {
    Handle<Graphic> top;
    EachHit(screenPoint, [&](Graphic& graphic) {
        top = HandleOf(&graphic);
        return false;
    });
    return top;
}

bool IsPointOverUI(const Vector2& screenPoint) {
    return static_cast<bool>(UiRaycastTop(screenPoint));
}

}  // namespace engine
