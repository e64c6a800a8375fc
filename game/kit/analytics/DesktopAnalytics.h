#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/queue/DurableQueue.h"
#include "game/kit/analytics/CollectorTransport.h"

namespace game {

// File of the analytics queue inside the player's data folder.
inline constexpr const char* ANALYTICS_QUEUE_FILE_NAME = "analytics.db";

// Sets up the analytics library of the desktop: records go to the durable queue in the data
// folder and, when a collector address is given, are sent from `host` (the kit's persistent
// scene object) through `transport`. Returns the queue.
std::shared_ptr<engine::DurableQueue> InstallDesktopAnalytics(
    const std::filesystem::path& dataDir, const std::string& collectorUrl,
    std::shared_ptr<CollectorTransport> transport, engine::SceneObject& host);

}  // namespace game
