#include "game/kit/analytics/DesktopAnalytics.h"

#include "game/kit/analytics/AnalyticsEvent.h"
#include "game/kit/analytics/AnalyticsSender.h"
#include "game/kit/analytics/QueuedAnalyticsLibrary.h"

namespace game {

std::shared_ptr<engine::DurableQueue> InstallDesktopAnalytics(
    const std::filesystem::path& dataDir, const std::string& collectorUrl,
    std::shared_ptr<CollectorTransport> transport, engine::SceneObject& host) {
    std::shared_ptr<engine::DurableQueue> queue =
        engine::DurableQueue::Open(dataDir / ANALYTICS_QUEUE_FILE_NAME);
    AnalyticsEvent::SetLibrary(std::make_shared<QueuedAnalyticsLibrary>(queue));
    if (!collectorUrl.empty() && transport) {
        auto sender = host.AddComponent<AnalyticsSender>();
        sender->uploader =
            std::make_unique<AnalyticsUploader>(queue, collectorUrl, std::move(transport));
    }
    return queue;
}

}  // namespace game
