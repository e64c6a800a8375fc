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

// The analytics library of the desktop: records go to the durable queue in the data folder.
// Returns the queue.
std::shared_ptr<engine::DurableQueue> OpenDesktopAnalytics(const std::filesystem::path& dataDir);

// Sends what is queued to the collector from `host` (the kit's persistent scene object);
// nothing when the address is empty.
void StartAnalyticsUpload(std::shared_ptr<engine::DurableQueue> queue,
                          const std::string& collectorUrl,
                          std::shared_ptr<CollectorTransport> transport, engine::SceneObject& host,
                          std::string sender);

}  // namespace game
