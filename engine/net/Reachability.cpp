/*
 * Answers from the override first, then from headless mode, and only then by walking the system's
 * interface list; a failed list query counts as unreachable.
 */
#include "engine/net/Reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include "engine/core/Application.h"

namespace pw::engine::net {

bool Reachability::IsReachable() {
    if (override_) return *override_;
    if (core::Application::isHeadless()) return true;
    return HasNetworkInterface();
}

bool Reachability::HasNetworkInterface() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool found = false;
    for (ifaddrs* a = list; a && !found; a = a->ifa_next) {
        // An interface can be listed with no address at all, so the pointer is tested before its
        // family is read.
        if (!a->ifa_addr || (a->ifa_flags & IFF_LOOPBACK)) continue;
        // IFF_UP says the interface is enabled, IFF_RUNNING that it is operational; an unplugged
        // cable can leave the first set without the second.
        if (!(a->ifa_flags & IFF_UP) || !(a->ifa_flags & IFF_RUNNING)) continue;
        if (a->ifa_addr->sa_family == AF_INET) {
            found = true;
        } else if (a->ifa_addr->sa_family == AF_INET6) {
            const auto* in6 = reinterpret_cast<const sockaddr_in6*>(a->ifa_addr);
            found = !IN6_IS_ADDR_LINKLOCAL(&in6->sin6_addr);  // link-local alone reaches no service
        }
    }
    freeifaddrs(list);
    return found;
}

}  // namespace pw::engine::net
