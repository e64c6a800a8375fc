#pragma once

#include <string>
#include <string_view>

namespace game {

// The kit's services are reached at paths below a base address ("/config/<key>", "/batch"),
// so a base address can hold neither a query ("?") nor a fragment ("#"): the path would land
// inside them. Empty when the address can be used; otherwise what is wrong with it, to log.
inline std::string ServiceAddressProblem(std::string_view address) {
    if (address.find('?') != std::string_view::npos) {
        return "holds a query (\"?\"), which a base address cannot have";
    }
    if (address.find('#') != std::string_view::npos) {
        return "holds a fragment (\"#\"), which a base address cannot have";
    }
    return {};
}

}  // namespace game
