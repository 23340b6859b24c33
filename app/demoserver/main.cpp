// vessa-demo-server: the demo's game server on loopback (docs/demo.md).
//
//   vessa-demo-server [--mode normal|drop|corrupt] [--port-file FILE] [--deadline SECONDS]
//
// Exit status: 0 the exchange passed and the client closed, 1 a check failed or the deadline
// passed, 2 wrong usage.
#include <iostream>
#include <string>
#include <vector>

#include "app/demoserver/DemoOptions.h"
#include "app/demoserver/DemoServer.h"

int main(int argc, char** argv) {
    using vessa::demo::DemoOptions;
    std::string error;
    auto options = DemoOptions::Parse(std::vector<std::string>(argv + 1, argv + argc), &error);
    if (!options) {
        std::cerr << "vessa-demo-server: " << error << "\n";
        DemoOptions::Usage(std::cerr);
        return 2;
    }
    if (options->help) {
        DemoOptions::Usage(std::cout);
        return 0;
    }
    vessa::demo::DemoServer server(*options, std::cout);
    if (!server.Listen()) return 1;
    return server.Run();
}
