// The command line of vessa-pack, as a function so tests can run it in-process:
//
//   vessa-pack bundle -o OUT [-c none|lz4|lz4-runtime] [--block-size N] [--kind EXT=KIND]...
//                     [--dir DIR]... [--list FILE]... [FILE...]
//   vessa-pack info BUNDLE
//   vessa-pack device -o DEVICE_DIR SOURCE_DIR
//
// Returns the exit code: 0 done, 1 failed, 2 bad usage. Output goes to `out`, messages to `err`.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace vessa::pack {

class PackTool {
public:
    static int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

private:
    static int Bundle(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
    static int Info(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
    static int Device(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
    static void Usage(std::ostream& err);
    static int UsageError(std::ostream& err);
};

}  // namespace vessa::pack
