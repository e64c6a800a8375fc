#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace engine {

// How the device reaches the internet, as phones tell it.
enum class NetworkReachability {
    NotReachable,
    ReachableViaCarrierDataNetwork,
    ReachableViaLocalAreaNetwork,
};

class Reachability {
  public:
    // A desktop counts as on a local network while the system has a default route
    // (/proc/net/route); without one, or where that table cannot be read, as offline.
    // Read afresh on every call.
    static NetworkReachability Internet();

    // Tests pin the answer; nullopt goes back to asking the system.
    static void SetOverride(std::optional<NetworkReachability> value);

    // The answer for a route table in the /proc/net/route text form.
    static NetworkReachability FromRouteTable(std::string_view table);

  private:
    static NetworkReachability AskSystem();
};

}  // namespace engine
