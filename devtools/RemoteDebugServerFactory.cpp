/*
 * Puts a server component on its own object when the type registry knows one, hands it the ports
 * and reports root objects to it. SetUpServer runs that whole path and ends in RegisterRoots;
 * RefreshGameObjects drops dead references and then takes the same last step. Both can run
 * repeatedly: server_ is reused while it lives, and addGoList remembers which roots were already
 * reported.
 */
#include "devtools/RemoteDebugServerFactory.h"

#include <string>

#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/serialize/FieldRegistry.h"

namespace {

// A live server component anywhere in the loaded scenes (kept objects included), or none.
vessa::Component* FindServer(const vessa::TypeInfo& type, const vessa::Component* except) {
    vessa::World* world = vessa::World::Current();
    if (!world) return nullptr;
    std::vector<vessa::Scene*> scenes = world->LoadedScenes();
    if (world->dontDestroyScene()) scenes.push_back(world->dontDestroyScene());
    std::vector<vessa::Component*> found;
    for (vessa::Scene* scene : scenes) {
        for (vessa::GameObject* root : scene->GetRootGameObjects()) {
            found.clear();
            root->GetComponentsInChildren(type, true, found);
            // A server already waiting for destruction does not count, so it cannot keep a new one
            // from starting.
            for (vessa::Component* c : found)
                if (c != except && !c->IsDestroyPending()) return c;
        }
    }
    return nullptr;
}

// Port fields hold numbers only; nothing to resolve.
class NoReferences : public vessa::FieldContext {
public:
    vessa::Object* Resolve(const vessa::ObjectPath&) const override { return nullptr; }
};

}  // namespace

void RemoteDebugServerFactory::SetUpServer() {
    const vessa::TypeInfo* serverType = vessa::TypeRegistry::Find(kServerTypeName);
    const vessa::TypeInfo* settingsType = vessa::TypeRegistry::Find(kSettingsTypeName);
    if (!serverType) return;  // no package: nothing to start
    serverType_ = serverType;
    // The factory's own server is left out of the search, so a second run does not take it for a
    // foreign one. A foreign server removes this object only while the factory has none; if both
    // exist, set-up goes on with its own.
    if (FindServer(*serverType, server_.Get())) {
        if (!server_) {
            vessa::Object::Destroy(gameObject());
            return;
        }
    }
    if (settingsType) {
        // Each port is defaulted by itself: 0 and 13000 become 12000 and 13000.
        if (ServerPort == 0) ServerPort = kDefaultPort;
        if (BroadcastPort == 0) BroadcastPort = kDefaultPort;
    }
    if (!server_) server_ = gameObject()->AddComponent(*serverType);
    vessa::Component* server = server_.Get();
    if (!server) return;
    if (settingsType) {
        // The ports are written on every run, so calling SetUpServer again carries changed values
        // to a server that already exists.
        NoReferences context;
        if (vessa::FieldRegistry::Has(*serverType, "DefaultServerPort"))
            vessa::FieldRegistry::Apply(*server, "DefaultServerPort", ServerPort, context);
        if (vessa::FieldRegistry::Has(*serverType, "DefaultBroadcastPort"))
            vessa::FieldRegistry::Apply(*server, "DefaultBroadcastPort", BroadcastPort, context);
    }
    RegisterRoots();
}

// Expects a non-null object, since null would match an entry whose object is gone; RegisterRoots
// tests for that first.
bool RemoteDebugServerFactory::Listed(const vessa::GameObject* go) const {
    for (const auto& ref : addGoList)
        if (ref.Get() == go) return true;
    return false;
}

void RemoteDebugServerFactory::RegisterRoots() {
    vessa::Component* server = server_.Get();
    vessa::GameObject* startup = vessa::GameObject::Find("AppStartup");
    // Nothing is listed on this early return, so a later refresh can still register the same
    // roots.
    if (!server || !startup || !startup->scene()) return;
    const vessa::TypeRegistry::MessageHandler* handler =
        vessa::TypeRegistry::FindMessage(server->GetType(), kRegisterMessage);
    std::vector<vessa::GameObject*> roots = startup->scene()->GetRootGameObjects();
    for (vessa::GameObject* root : roots) {
        if (!root || Listed(root)) continue;
        if (handler) (*handler)(*server, std::to_string(root->GetInstanceID()));
        // Listed even when the server has no such message, so the list follows the scene's roots
        // either way.
        addGoList.emplace_back(root);
    }
}

void RemoteDebugServerFactory::RefreshGameObjects() {
    // Walks backwards because erase moves later entries down: removing index 1 of 3 shifts only
    // the old index 2, which was already checked.
    for (size_t i = addGoList.size(); i-- > 0;)
        if (!addGoList[i]) addGoList.erase(addGoList.begin() + static_cast<std::ptrdiff_t>(i));
    RegisterRoots();
}
