#include "net/transport/IPv6SupportMidleware.h"

#include <exception>

#include "launcher/log/CustomLog.h"

namespace Game::Vek {

std::string IPv6SupportMidleware::GetIPv6(const std::string& mHost, const std::string&) { return mHost + "&&ipv4"; }

void IPv6SupportMidleware::getIPType(const std::string& serverIp, const std::string& serverPorts,
                                     std::string& newServerIp, AddressFamily& mIPType) {
    newServerIp = serverIp;
    mIPType = AddressFamily::InterNetwork;
    try {
        std::string answer = GetIPv6(serverIp, serverPorts);
        if (answer.empty()) return;
        size_t sep = answer.find("&&");
        if (sep == std::string::npos) return;
        std::string first = answer.substr(0, sep), second = answer.substr(sep + 2);
        size_t more = second.find("&&");
        if (more != std::string::npos) second = second.substr(0, more);
        if (second == "ipv6") {
            newServerIp = first;
            mIPType = AddressFamily::InterNetworkV6;
        }
    } catch (const std::exception& e) {
        CustomLog::LogerError(std::string("GetIPv6 error:") + e.what());
    }
}

}  // namespace Game::Vek
