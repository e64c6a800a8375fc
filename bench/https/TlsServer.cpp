// The local TLS server of bench/https-request: `piecewise-tls-server CERT KEY` listens on
// 127.0.0.1, prints its port and answers every GET with a short text until it is ended.

#include <httplib.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: piecewise-tls-server CERT KEY\n");
        return 2;
    }
    httplib::SSLServer server(argv[1], argv[2]);
    if (!server.is_valid()) {
        std::fprintf(stderr, "piecewise-tls-server: cannot load %s and %s\n", argv[1], argv[2]);
        return 1;
    }
    // Headers and body go out in separate writes: without this a kept connection would wait
    // for the client's delayed acknowledgement between them.
    server.set_tcp_nodelay(true);
    server.Get(".*", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("{\"game_settings\":{}}", "application/json");
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    if (port <= 0) {
        std::fprintf(stderr, "piecewise-tls-server: cannot listen\n");
        return 1;
    }
    std::printf("%d\n", port);
    std::fflush(stdout);
    return server.listen_after_bind() ? 0 : 1;
}
