// vessa-pack: builds asset bundles (see PackTool.h for the command line).
#include <iostream>
#include <string>
#include <vector>

#include "app/pack/PackTool.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return vessa::pack::PackTool::Run(args, std::cout, std::cerr);
}
