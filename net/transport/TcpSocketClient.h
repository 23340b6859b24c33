// The polled game-server client: Update, on the main thread once per fixed step, takes only the
// bytes the socket reports as available (it never blocks) and hands each completed packet to the
// message handler, at most maxReceivePerFrame per update when that is positive. A broken frame or a
// body that does not inflate disconnects the client (event 103) instead of leaving it stuck.
#pragma once

#include <memory>

#include "net/transport/TcpClientBase.h"

namespace Game::Vek {

class TcpSocketClient : public TcpClientBase {
public:
    static std::shared_ptr<TcpSocketClient> Create(std::string socketName = {});

    void DoDisconnect(const std::string& msg) override;
    void Update(float curTime, float tick) override;

private:
    explicit TcpSocketClient(uint32_t id, std::string socketName);
};

}  // namespace Game::Vek
