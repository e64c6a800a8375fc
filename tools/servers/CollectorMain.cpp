// piecewise-collector --port P --out FILE [--refuse-first N]
// Receives analytics batches for development and tests on 127.0.0.1 and appends one JSON
// record a line to FILE.
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "tools/servers/CollectorService.h"
#include "tools/servers/ServerMain.h"

namespace {

int Usage(const char* problem) {
    return servers::Usage("piecewise-collector", "--out FILE [--refuse-first N]", problem);
}

}  // namespace

int main(int argc, char** argv) {
    int port = -1;
    int refuseFirst = 0;
    std::filesystem::path out;
    const std::string problem = servers::ReadOptions(
        argc, argv, port, [&](std::string_view flag, const std::string& value) -> std::string {
            if (flag == "--out") {
                out = value;
            } else if (flag == "--refuse-first") {
                if (!servers::ParseNumber(value, 0, 1000000, refuseFirst)) {
                    return "--refuse-first needs a count";
                }
            } else {
                return "unknown option";
            }
            return {};
        });
    if (!problem.empty()) {
        return Usage(problem.c_str());
    }
    if (port < 0 || out.empty()) {
        return Usage("--port and --out are needed");
    }
    // Ends on SIGINT or SIGTERM.
    servers::StopSignals stop;
    servers::CollectorService service(out, refuseFirst);
    if (!service.Start(port)) {
        std::fprintf(stderr, "piecewise-collector: cannot listen on 127.0.0.1:%d or open %s\n",
                     port, out.c_str());
        return 1;
    }
    stop.AnnounceAndWait(service.Port());
    service.Stop();
    return 0;
}
