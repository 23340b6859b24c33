#include "script_runtime/ClientErrorManager.h"

#include <tuple>

#include "engine/log/Debug.h"
#include "engine/platform/Application.h"
#include "lua/Exception.h"
#include "lua/State.h"
#include "lua/StateToken.h"
#include "script_runtime/Loom.h"

namespace Game::Vek {

namespace {
// Set while a send runs the script callback on this thread: what gets logged meanwhile (the
// callback's own failure included) is not forwarded again, so a failing callback cannot feed itself
// one message per frame for ever.
thread_local bool tSending = false;

using Payload = std::tuple<std::string, std::string, std::string>;
}  // namespace

ClientErrorManager::ClientErrorManager() : shared_(std::make_shared<Shared>()) {}

ClientErrorManager::~ClientErrorManager() {
    UnRegister();
}

ClientErrorManager& ClientErrorManager::Instance() {
    static ClientErrorManager* manager = new ClientErrorManager();  // lives for the process
    return *manager;
}

std::shared_ptr<ClientErrorManager> ClientErrorManager::New() {
    return std::make_shared<ClientErrorManager>();
}

void ClientErrorManager::Register() {
    if (handlerId_ != 0) return;
    // The handler holds the shared part, not the manager, so a message in flight on another thread
    // never reaches a manager that is gone.
    handlerId_ = vessa::Application::AddLogMessageReceivedThreaded(
        [shared = shared_](const std::string& message, const std::string& stack, vessa::LogType type) {
            HandleLog(shared, message, stack, type);
        });
}

void ClientErrorManager::UnRegister() {
    if (handlerId_ == 0) return;
    vessa::Application::RemoveLogMessageReceived(handlerId_);
    handlerId_ = 0;
}

void ClientErrorManager::set_bRegister(bool on) {
    if (on) {
        Register();
    } else {
        UnRegister();
    }
}

void ClientErrorManager::SetHandLogFunc(lua::FunctionHandle callback) {
    std::shared_ptr<lua::StateToken> token;
    if (lua::State* st = callback.state()) token = st->token();
    {
        std::lock_guard lock(shared_->tokenMu);
        shared_->token = std::move(token);
    }
    shared_->callback = std::move(callback);  // the old handle is released here
    shared_->hasCallback = !shared_->callback.IsEmpty();
}

void ClientErrorManager::ClearCallback() {
    shared_->hasCallback = false;
    {
        std::lock_guard lock(shared_->tokenMu);
        shared_->token.reset();
    }
    shared_->callback = {};
}

void ClientErrorManager::HandleLogThread(const std::string& message, const std::string& stackTrace,
                                         vessa::LogType type) {
    HandleLog(shared_, message, stackTrace, type);
}

bool ClientErrorManager::Shared::Alive() {
    if (!hasCallback.load()) return false;
    std::lock_guard lock(tokenMu);
    return token && token->alive();
}

void ClientErrorManager::HandleLog(const std::shared_ptr<Shared>& shared, const std::string& message,
                                   const std::string& stackTrace, vessa::LogType type) {
    if (tSending || !shared->Alive()) return;
    if ((type == vessa::LogType::Warning || type == vessa::LogType::Log) && shared->cullNormal.load()) return;
    if (!Loom::Instance()) return;  // nothing would drain the queue
    Loom::RunOnMainThread(
        [shared](const std::any& p) {
            const auto& [msg, stack, typeName] = std::any_cast<const Payload&>(p);
            shared->Send(msg, stack, typeName);
        },
        Payload(message, stackTrace, vessa::LogTypeName(type)));
}

void ClientErrorManager::Shared::Send(const std::string& message, const std::string& stackTrace,
                                      const std::string& type) {
    lua::FunctionHandle cb = callback;  // the callback may replace itself while it runs
    if (!cb.IsAlive()) return;
    tSending = true;
    try {
        cb.Call(message, stackTrace, type);
    } catch (const std::exception& e) {
        vessa::Debug::LogError(std::string("ClientErrorManager log callback failed: ") + e.what());
    }
    tSending = false;
}

}  // namespace Game::Vek
