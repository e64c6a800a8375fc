/*
 * Data passed into and out of a route search; the result carries the request's callback along so
 * that it can be called later.
 */
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Math.h"

namespace game {

using PathCallback = std::function<void(const std::vector<engine::Vector3>& path, bool success)>;

struct PathRequest {
    engine::Vector3 pathStart{0.0f};
    engine::Vector3 pathEnd{0.0f};
    PathCallback callback;
};

struct PathResult {
    std::vector<engine::Vector3> path;
    bool success = false;
    PathCallback callback;
};

}  // namespace game
