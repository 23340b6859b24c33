// Bootstrap: the script-visible face of the native bootstrap library, which on a phone chooses the
// data directory the client's native code loads from. Here the library is a stand-in: it remembers
// the data and package paths last given (empty texts reset it to its defaults), reports the ABI the
// client was built for, and turns a reboot request into an application quit. The recoveries call
// use_data_dir with two empty texts on Android and rely on nothing but the call returning.
#pragma once

#include <string>

class Bootstrap {
public:
    // Sets the data directory and package path; gives the data directory now in use (empty when
    // the default is).
    static std::string use_data_dir(const std::string& _data_path, const std::string& _apk_path);
    // The ABI name of this build ("arm64-v8a", "armeabi-v7a", "x86_64" or "x86").
    static std::string get_arch_abi();
    static void reboot_app();

    // The paths last set (tests and diagnostics).
    static std::string dataDir();
    static std::string apkPath();
};
