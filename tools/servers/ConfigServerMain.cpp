// piecewise-config-server --port P --dir DIR [--fault never|delay:MS|500|html|truncated|huge]
// Serves the remote configuration for development and tests on 127.0.0.1.
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "tools/servers/ConfigService.h"
#include "tools/servers/ServerMain.h"

namespace {

int Usage(const char* problem) {
    return servers::Usage("piecewise-config-server",
                          "--dir DIR [--fault never|delay:MS|500|html|truncated|huge]", problem);
}

}  // namespace

int main(int argc, char** argv) {
    // -1 marks a missing --port. 0 passes the check below, so the port to announce is asked of the
    // service after Start, not taken from this variable.
    int port = -1;
    std::filesystem::path dir;
    servers::ServerFault fault;
    // The callback handles the flags particular to this server. An empty string accepts the
    // option; other text says why it was refused.
    const std::string problem = servers::ReadOptions(
        argc, argv, port, [&](std::string_view flag, const std::string& value) -> std::string {
            if (flag == "--dir") {
                dir = value;
            } else if (flag == "--fault") {
                std::string error;
                auto parsed = servers::ParseServerFault(value, error);
                if (!parsed) {
                    return error;
                }
                // Reached only after a successful parse; without --fault the service gets the
                // default-constructed value.
                fault = *parsed;
            } else {
                return "unknown option";
            }
            return {};
        });
    if (!problem.empty()) {
        return Usage(problem.c_str());
    }
    if (port < 0 || dir.empty()) {
        return Usage("--port and --dir are needed");
    }
    // Also false for a path that does not exist, so a mistyped folder ends the run before a port
    // is bound.
    if (!std::filesystem::is_directory(dir)) {
        return Usage("--dir is not a folder");
    }
    // Ends on SIGINT or SIGTERM.
    servers::StopSignals stop;
    servers::ConfigService service(dir, fault);
    if (!service.Start(port)) {
        std::fprintf(stderr, "piecewise-config-server: cannot listen on 127.0.0.1:%d\n", port);
        return 1;
    }
    stop.AnnounceAndWait(service.Port());
    service.Stop();
    return 0;
}
