// The address-family lookup asked before an IPv4 connect. On Android (the only build that counts)
// the answer is always the host itself as IPv4.
#pragma once

#include <string>

#include "net/transport/TcpSocket.h"

namespace Game::Vek {

class IPv6SupportMidleware {
public:
    // "<address>&&<kind>", kind "ipv4" or "ipv6".
    static std::string GetIPv6(const std::string& mHost, const std::string& mPort);
    static void getIPType(const std::string& serverIp, const std::string& serverPorts, std::string& newServerIp,
                          AddressFamily& mIPType);
};

}  // namespace Game::Vek
