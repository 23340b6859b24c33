#include "bridges/RuntimePermission.h"

#include <memory>
#include <mutex>

namespace Game::Vek {

namespace {
struct Slot {
    std::mutex mu;
    std::shared_ptr<const RuntimePermission::Backend> backend;
};
Slot& S() {
    static Slot* s = new Slot();
    return *s;
}
// The backend runs outside the lock, so it may ask again.
std::shared_ptr<const RuntimePermission::Backend> Current() {
    std::lock_guard lock(S().mu);
    return S().backend;
}
}  // namespace

bool RuntimePermission::HasUserAuthorizedPermission(const std::string& permission) {
    auto b = Current();
    return b && b->has && b->has(permission);
}

void RuntimePermission::RequestUserPermission(const std::string& permission) {
    auto b = Current();
    if (b && b->request) b->request(permission);
}

void RuntimePermission::SetBackend(Backend backend) {
    auto next =
        backend.has || backend.request ? std::make_shared<const Backend>(std::move(backend)) : nullptr;
    std::lock_guard lock(S().mu);
    S().backend = std::move(next);
}

}  // namespace Game::Vek
