// vessa-client: the game client on a device folder. See ClientOptions for the command line.
#include <iostream>
#include <string>
#include <vector>

#include "app/client/ClientApp.h"
#include "app/client/ClientOptions.h"

int main(int argc, char** argv) {
    using vessa::client::ClientOptions;
    std::string error;
    auto options = ClientOptions::Parse(std::vector<std::string>(argv + 1, argv + argc), &error);
    if (!options) {
        std::cerr << "vessa-client: " << error << "\n";
        std::cerr << "Try 'vessa-client --help' for more information.\n";
        return vessa::client::ClientApp::kStatusUsage;
    }
    if (options->help) {
        ClientOptions::Usage(std::cout);
        return 0;
    }
    return vessa::client::ClientApp::Run(*options);
}
