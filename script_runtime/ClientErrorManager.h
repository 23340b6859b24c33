// Forwards engine log messages (errors, assertions and exceptions; warnings and plain lines too
// when cullNormal is off) from whatever thread logs them to one script callback, called on the
// main thread as callback(message, stack trace, type name) through Loom's queue. The handler on the
// logging thread never touches the VM: it reads two atomics and a token's liveness and queues a
// copy of the texts; only the main-thread send calls the script. Messages logged while no Loom
// dispatcher is live are dropped, since nothing would ever drain them. Instance is the process-wide
// singleton (created on first use, main thread); New makes independent managers.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "engine/log/LogType.h"
#include "lua/FunctionHandle.h"

namespace lua {
class StateToken;
}

namespace Game::Vek {

class ClientErrorManager {
public:
    ClientErrorManager();
    ~ClientErrorManager();
    ClientErrorManager(const ClientErrorManager&) = delete;
    ClientErrorManager& operator=(const ClientErrorManager&) = delete;

    static ClientErrorManager& Instance();
    static std::shared_ptr<ClientErrorManager> New();

    // Installs the threaded log handler once; UnRegister removes it.
    void Register();
    void UnRegister();
    bool bRegister() const { return handlerId_ != 0; }
    // Scripts may write the flag: true registers, false unregisters, so the flag always tells
    // whether the handler is installed.
    void set_bRegister(bool on);

    bool cullNormal() const { return shared_->cullNormal.load(); }
    void set_cullNormal(bool on) { shared_->cullNormal = on; }

    // Main thread. Replacing or clearing the callback releases the previous handle.
    void SetHandLogFunc(lua::FunctionHandle callback);
    void ClearCallback();
    const lua::FunctionHandle& callback() const { return shared_->callback; }

    // The handler installed by Register (any thread); public for tests.
    void HandleLogThread(const std::string& message, const std::string& stackTrace, vessa::LogType type);

private:
    // What the logging threads and the queued sends share with the manager.
    struct Shared {
        std::atomic<bool> cullNormal{true};
        std::atomic<bool> hasCallback{false};
        std::mutex tokenMu;
        std::shared_ptr<lua::StateToken> token;  // the callback's VM, for the liveness test
        lua::FunctionHandle callback;            // main thread only
        bool Alive();
        void Send(const std::string& message, const std::string& stackTrace, const std::string& type);
    };
    static void HandleLog(const std::shared_ptr<Shared>& shared, const std::string& message,
                          const std::string& stackTrace, vessa::LogType type);

    std::shared_ptr<Shared> shared_;
    int handlerId_ = 0;
};

}  // namespace Game::Vek
