// RemoteDebugServerFactory: starts the remote-inspection server when a package provides one. The
// server is an outside package found by its full type names in the engine's type registry
// (kServerTypeName, a component, and kSettingsTypeName); the client ships none, so in the shipped
// client the factory finds nothing and stays inert: no component is added and no port is opened.
//
// With a package present: a factory that finds a server already in the scene removes its own
// object; otherwise ports of 0 become 12000, the server component is added to this object, the
// ports are written into its "DefaultServerPort" / "DefaultBroadcastPort" fields when it has them,
// and every root object of the scene of "AppStartup" is registered with it through its message
// method "AddDontDestroyOnLoadObject" (argument: the object's instance id) and kept in addGoList.
// Main thread.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

class RemoteDebugServerFactory : public vessa::Behaviour {
    VESSA_OBJECT(RemoteDebugServerFactory, vessa::Behaviour)
public:
    static constexpr const char* kServerTypeName = "VessaRemote.InspectionServer";
    static constexpr const char* kSettingsTypeName = "VessaRemote.InspectionSettings";
    static constexpr const char* kRegisterMessage = "AddDontDestroyOnLoadObject";
    static constexpr int kDefaultPort = 12000;

    int ServerPort = kDefaultPort;
    int BroadcastPort = kDefaultPort;
    std::vector<vessa::Ref<vessa::GameObject>> addGoList;

    // The set-up run at creation; scripts may run it again.
    void SetUpServer();
    // Drops destroyed objects from addGoList and registers the start-up scene's new root objects.
    void RefreshGameObjects();
    vessa::Component* server() const { return server_.Get(); }

protected:
    void Awake() override { SetUpServer(); }

private:
    void RegisterRoots();
    bool Listed(const vessa::GameObject* go) const;

    const vessa::TypeInfo* serverType_ = nullptr;
    vessa::Ref<vessa::Component> server_;
};
