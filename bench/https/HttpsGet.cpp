// One client's HTTPS requests for bench/https-request: `piecewise-https-get URL [COUNT
// [close]]` sends COUNT GETs in a row through engine::HttpClient (a new connection for each
// with "close") and, for more than one, prints the first request's time and the median of the
// others. Exit status 1 when a request fails.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/net/HttpClient.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: piecewise-https-get URL [COUNT [close]]\n");
        return 2;
    }
    const int count = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1;
    const bool close = argc > 3 && std::string(argv[3]) == "close";
    engine::HttpClient client;
    std::vector<double> milliseconds;
    for (int i = 0; i < count; ++i) {
        engine::HttpRequest request;
        request.url = argv[1];
        if (close) {
            request.headers.push_back("Connection: close");
        }
        std::optional<engine::HttpResult> result;
        const auto start = std::chrono::steady_clock::now();
        client.Send(request, [&](const engine::HttpResult& r) { result = r; });
        while (!result) {
            client.Pump(0.05);
            client.DeliverCompletions();
        }
        milliseconds.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
        if (!result->ok) {
            std::fprintf(stderr, "piecewise-https-get: %s\n", result->error.c_str());
            return 1;
        }
    }
    if (count > 1) {
        std::vector<double> later(milliseconds.begin() + 1, milliseconds.end());
        std::nth_element(later.begin(), later.begin() + later.size() / 2, later.end());
        std::printf("first %.2f ms, then median %.2f ms over %zu requests (%s)\n",
                    milliseconds.front(), later[later.size() / 2], later.size(),
                    close ? "a new connection each" : "connections kept");
    }
    return 0;
}
