#pragma once

#include <httplib.h>

#include <string>

namespace servers {

// Lets a page from another origin (the web build, served on another port) use the server:
// every answer allows any origin, and a CORS preflight (OPTIONS) is answered with the methods
// and the headers the page asked for. The services hold no credentials or cookies, so any
// origin may read them.
inline void AllowCrossOrigin(httplib::Server& server) {
    server.set_default_headers({{"Access-Control-Allow-Origin", "*"}});
    server.Options(R"(.*)", [](const httplib::Request& request, httplib::Response& response) {
        response.status = 204;
        response.set_header("Access-Control-Allow-Methods", "GET, POST, OPTIONS");
        const std::string asked = request.get_header_value("Access-Control-Request-Headers");
        response.set_header("Access-Control-Allow-Headers", asked.empty() ? "Content-Type" : asked);
        response.set_header("Access-Control-Max-Age", "600");
    });
}

}  // namespace servers
