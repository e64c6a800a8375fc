/*
 * Tells whether the machine has a way out by looking for a default route in the Linux routing
 * table; no packet is sent. Internet prefers an override, otherwise it gets the system's answer
 * through AskOutside as a decimal string and maps it back to the enum.
 */
#include "engine/net/Reachability.h"

#include <charconv>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/OutsideAnswers.h"

namespace engine {

namespace {

// A function-local static is built on first use, so it is ready even for a call made during static
// initialization.
std::optional<NetworkReachability>& Override() {
    static std::optional<NetworkReachability> value;
    return value;
}

}  // namespace

// An empty optional removes the override, and Internet asks the system again.
void Reachability::SetOverride(std::optional<NetworkReachability> value) {
    Override() = value;
}

NetworkReachability Reachability::FromRouteTable(std::string_view table) {
    std::istringstream lines{std::string(table)};
    std::string line;
    std::getline(lines, line);  // the column names
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string iface, destination, gateway, flags;
        // The remaining columns are not needed; a blank or short row is skipped.
        if (!(fields >> iface >> destination >> gateway >> flags)) {
            continue;
        }
        // RTF_UP (1): a default route (destination 0) that is up.
        unsigned value = 0;
        // The flags are hexadecimal without a prefix: "0003" gives 3, whose lowest bit is set, so
        // the route is up.
        const auto [end, error] =
            std::from_chars(flags.data(), flags.data() + flags.size(), value, 16);
        const bool up = error == std::errc() && (value & 1u) != 0;
        if (destination == "00000000" && up && iface != "lo") {
            return NetworkReachability::ReachableViaLocalAreaNetwork;
        }
    }
    return NetworkReachability::NotReachable;
}

NetworkReachability Reachability::Internet() {
    if (Override()) {
        return *Override();
    }
    // Through AskOutside: a session record keeps the answer, a replay gives it back.
    const std::string answer =
        AskOutside("reachability", [] { return std::to_string(static_cast<int>(AskSystem())); });
    if (answer ==
        std::to_string(static_cast<int>(NetworkReachability::ReachableViaLocalAreaNetwork))) {
        return NetworkReachability::ReachableViaLocalAreaNetwork;
    }
    if (answer ==
        std::to_string(static_cast<int>(NetworkReachability::ReachableViaCarrierDataNetwork))) {
        return NetworkReachability::ReachableViaCarrierDataNetwork;
    }
    // Text that matches neither value, "garbled" for instance, also counts as not reachable.
    return NetworkReachability::NotReachable;
}

NetworkReachability Reachability::AskSystem() {
    std::ifstream file("/proc/net/route");
    if (!file) {
        // Where the table cannot be opened the answer is NotReachable, the same as for a table
        // without a default route.
        return NetworkReachability::NotReachable;
    }
    std::ostringstream text;
    text << file.rdbuf();
    return FromRouteTable(text.str());
}

}  // namespace engine
