/*
 * Passes route requests to the Pathfinding on the same object and delivers the answers from
 * Update. The search itself runs inside RequestPath on the caller's thread; only the request's
 * callback is put off, by way of the results queue. Awake has to run before the first request,
 * since it sets both instance and pathfinding.
 */
#include "game/presentation/pathfinding/PathRequestManager.h"

#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/core/SceneObject.h"

namespace game {

engine::Handle<PathRequestManager> PathRequestManager::instance;

void PathRequestManager::Awake() {
    instance = engine::Handle<PathRequestManager>(this);
    pathfinding = GetComponent<Pathfinding>();
}

void PathRequestManager::RequestPath(const PathRequest& request) {
    if (!instance) {
        throw std::logic_error("PathRequestManager: a path was requested but no manager exists");
    }
    PathRequestManager& manager = *instance;
    if (!manager.pathfinding) {
        throw std::logic_error("PathRequestManager '" + manager.Owner().Name() +
                               "' has no Pathfinding on its object");
    }
    // Held as a handle, so a result is dropped if the manager is gone when it arrives.
    engine::Handle<PathRequestManager> self = instance;
    manager.pathfinding->FindPath(request, [self](PathResult result) {
        if (self) {
            self->FinishedProcessingPath(std::move(result));
        }
    });
}

void PathRequestManager::FinishedProcessingPath(PathResult result) {
    std::lock_guard<std::mutex> lock(resultsLock);
    results.push_back(std::move(result));
}

size_t PathRequestManager::PendingCount() {
    std::lock_guard<std::mutex> lock(resultsLock);
    return results.size();
}

void PathRequestManager::Update() {
    std::vector<PathResult> ready;
    {
        // Only results already queued are taken; a route requested from a callback goes into
        // results and waits for the next update. Queuing it takes this same lock, and std::mutex
        // is not recursive.
        std::lock_guard<std::mutex> lock(resultsLock);
        const size_t itemsInQueue = results.size();
        ready.reserve(itemsInQueue);
        for (size_t i = 0; i < itemsInQueue; ++i) {
            ready.push_back(std::move(results.front()));
            results.pop_front();
        }
    }
    // Callbacks run outside the lock: one may ask for a new route at once.
    for (PathResult& result : ready) {
        if (result.callback) {
            result.callback(result.path, result.success);
        }
    }
}

}  // namespace game
