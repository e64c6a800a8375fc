// One client's HTTPS requests for bench/https-request: `piecewise-https-get URL [COUNT
// [close|frames]]` sends COUNT GETs in a row through engine::HttpClient (a new connection for
// each with "close") and, for more than one, prints the first request's time and the median of
// the others. With "frames" the client is pumped as a frame does (without waiting, a
// millisecond apart) and the longest pump is printed: what a request costs the frame it runs
// in (the first request apart). Exit status 1 when a request fails.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/HttpClient.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: piecewise-https-get URL [COUNT [close]]\n");
        return 2;
    }
    const int count = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1;
    const std::string mode = argc > 3 ? argv[3] : "";
    const bool close = mode == "close" || mode == "frames";
    const bool frames = mode == "frames";
    double longestFirst = 0.0;  // the first handshake loads the certificate store
    double longestLater = 0.0;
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
            if (frames) {
                const auto pumpStart = std::chrono::steady_clock::now();
                client.Pump();
                const double took = std::chrono::duration<double, std::milli>(
                                        std::chrono::steady_clock::now() - pumpStart)
                                        .count();
                double& longest = i == 0 ? longestFirst : longestLater;
                longest = std::max(longest, took);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            } else {
                client.Pump(0.05);
            }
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
    if (frames) {
        std::printf(
            "longest pump in a frame %.2f ms in the first request, %.2f ms in the %d "
            "after it (new connections)\n",
            longestFirst, longestLater, count - 1);
    } else if (count > 1) {
        std::vector<double> later(milliseconds.begin() + 1, milliseconds.end());
        std::nth_element(later.begin(), later.begin() + later.size() / 2, later.end());
        std::printf("first %.2f ms, then median %.2f ms over %zu requests (%s)\n",
                    milliseconds.front(), later[later.size() / 2], later.size(),
                    close ? "a new connection each" : "connections kept");
    }
    return 0;
}
