// The client as a program: mounts the device folder, wires the framework's libraries into each other
// (the device stand-ins, the publisher SDK's launcher hooks, the network's per-step update, the
// developer overlays, the script registrations of every library, the built-in templates and engine
// types), registers the first scene "Start" with the launcher component `ApplicationStart` on its
// object "ApplicationStart", and runs frames until the scripts, a signal, the frame limit or a
// broken package (see Run) end it. A folder that is not a device is refused before anything is made.
// At the end the game connection is dropped, the device unmounted and every helper thread joined.
// One run per process.
#pragma once

#include "app/client/ClientOptions.h"

namespace vessa::client {

class ClientApp {
public:
    // Exit statuses besides the scripts' own quit code (0 normally) and 128 + the signal number
    // after SIGINT/SIGTERM; ClientOptions::Usage lists them.
    static constexpr int kStatusNoDevice = 1;         // missing, not a device, or cannot be mounted
    static constexpr int kStatusUsage = 2;            // bad command line
    static constexpr int kStatusCoreLoadFailed = 3;   // the core script bundle did not load: no VM
    static constexpr int kStatusErrorView = 4;        // the start-up shows its error view, no input

    // Runs the client and returns the exit status. A run that cannot go on without a user (the core
    // scripts did not load and no VM exists, or the base update UI shows its error view while no
    // input is queued) is ended with one error line naming the reason, also on standard error.
    static int Run(const ClientOptions& options);

    // The wiring alone (the device must be mounted); Run calls it. Installing twice does nothing.
    static void InstallFramework();
};

}  // namespace vessa::client
