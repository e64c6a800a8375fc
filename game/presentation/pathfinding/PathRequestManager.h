#pragma once

#include <deque>
#include <mutex>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/presentation/pathfinding/PathTypes.h"
#include "game/presentation/pathfinding/Pathfinding.h"

namespace game {

// Plans routes on request and hands the answers back from its per-frame update, so a caller
// always hears of its route on a later frame, in the order the routes were finished. The
// finished results wait in a queue under the one lock of the path finding.
class PathRequestManager : public engine::Component {
    PW_COMPONENT(PathRequestManager)
  public:
    // Throws std::logic_error when no manager exists.
    static void RequestPath(const PathRequest& request);
    // May be called from any thread; takes the queue's lock.
    void FinishedProcessingPath(PathResult result);

    // The most recently created manager.
    static engine::Handle<PathRequestManager> Instance() { return instance; }
    // Results waiting for the next update.
    size_t PendingCount();

  protected:
    void Awake() override;
    void Update() override;

  private:
    static engine::Handle<PathRequestManager> instance;

    std::mutex resultsLock;
    std::deque<PathResult> results;
    engine::Handle<Pathfinding> pathfinding;
};

}  // namespace game
