// Network reachability: whether any network other than the loopback is up with an address. A local
// query of the interfaces, cheap enough for every frame, with no traffic and no waiting, so it also
// answers at once when the machine is offline. Headless runs are reachable (a run is a function of its
// inputs), unless a test or tool sets an override.
#pragma once
#include <optional>

namespace pw::engine::net {

class Reachability {
public:
    static bool IsReachable();
    // The machine's own answer, ignoring headless mode and the override.
    static bool HasNetworkInterface();
    static void SetOverride(std::optional<bool> reachable) { override_ = reachable; }

private:
    static inline std::optional<bool> override_{};
};

}  // namespace pw::engine::net
