/*
 * Connects the analytics parts in two steps that share one queue. OpenDesktopAnalytics installs
 * the library that fills it; StartAnalyticsUpload, given the returned queue, adds the component
 * that empties it.
 */
#include "game/kit/analytics/DesktopAnalytics.h"

#include "game/kit/analytics/AnalyticsEvent.h"
#include "game/kit/analytics/AnalyticsSender.h"
#include "game/kit/analytics/QueuedAnalyticsLibrary.h"

namespace game {

std::shared_ptr<engine::DurableQueue> OpenDesktopAnalytics(const std::filesystem::path& dataDir) {
    std::shared_ptr<engine::DurableQueue> queue =
        dataDir.empty() ? engine::DurableQueue::OpenInMemory()
                        : engine::DurableQueue::Open(dataDir / ANALYTICS_QUEUE_FILE_NAME);
    AnalyticsEvent::SetLibrary(std::make_shared<QueuedAnalyticsLibrary>(queue));
    return queue;
}

void StartAnalyticsUpload(std::shared_ptr<engine::DurableQueue> queue,
                          const std::string& collectorUrl,
                          std::shared_ptr<CollectorTransport> transport, engine::SceneObject& host,
                          std::string sender) {
    // Without an address, transport or queue no sender is added; the installed library still
    // queues records and trims the oldest beyond its limit.
    if (collectorUrl.empty() || !transport || !queue) {
        return;
    }
    auto component = host.AddComponent<AnalyticsSender>();
    component->uploader = std::make_unique<AnalyticsUploader>(
        std::move(queue), collectorUrl, std::move(transport), std::move(sender));
}

}  // namespace game
