/*
 * Translates a batch into an engine HTTP request, and the engine's result back into an Outcome.
 */
#include "game/kit/analytics/HttpCollectorTransport.h"

#include <utility>

#include "engine/net/HttpClient.h"

namespace game {

void HttpCollectorTransport::Post(const std::string& url, const std::string& jsonBody,
                                  Completion completion) {
    engine::HttpRequest request;
    request.method = "POST";
    request.url = url;
    request.headers = {"Content-Type: application/json"};
    request.body = jsonBody;
    request.timeoutSeconds = TIMEOUT_SECONDS;
    request.maxBodyBytes = MAX_ANSWER_BYTES;
    request.maxRedirects = 0;
    engine::HttpClient::Current().Send(
        std::move(request), [completion = std::move(completion)](const engine::HttpResult& result) {
            // Fills Outcome by position, so the order must match its members: ok, status, body,
            // error.
            completion({result.ok, result.status, result.body, result.error});
        });
}

}  // namespace game
