// The client as a program: mounts the device folder, wires the framework's libraries into each other
// (the device stand-ins, the publisher SDK's launcher hooks, the network's per-step update, the
// developer overlays, the script registrations of every library, the built-in templates and engine
// types), registers the first scene "Start" with the launcher component `ApplicationStart` on its
// object "ApplicationStart", and runs frames until the scripts, a signal or the frame limit end it.
// At the end the game connection is dropped, the device unmounted and every helper thread joined.
// One run per process.
#pragma once

#include "app/client/ClientOptions.h"

namespace vessa::client {

class ClientApp {
public:
    // Returns the exit status: the scripts' quit code, 128 + signal number after SIGINT/SIGTERM, 1
    // when the device folder is missing or cannot be mounted.
    static int Run(const ClientOptions& options);

    // The wiring alone (the device must be mounted); Run calls it. Installing twice does nothing.
    static void InstallFramework();
};

}  // namespace vessa::client
