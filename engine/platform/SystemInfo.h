// Hardware and system facts of the device, as its settings file describes them: processor, memory,
// graphics device, model, names and the unique identifier, operating system. The mounted Device
// sets them (Configure); anything a device leaves out keeps a plausible phone default. Readable
// from any thread.
#pragma once

#include <string>

namespace vessa {

enum class DeviceType { Unknown = 0, Handheld = 1, Console = 2, Desktop = 3 };

class SystemInfo {
public:
    struct Values {
        int processorCount = 8;
        std::string processorType = "ARM64 FP ASIMD AES";
        int processorFrequency = 2400;  // MHz
        int systemMemorySize = 8192;    // MiB
        int graphicsMemorySize = 2048;  // MiB
        std::string graphicsDeviceName = "Vessa Null GPU";
        std::string graphicsDeviceVendor = "Vessa";
        std::string graphicsDeviceVersion = "OpenGL ES 3.2";
        int graphicsShaderLevel = 50;
        int maxTextureSize = 8192;
        bool supportsInstancing = true;
        std::string deviceModel = "Vessa Phone";
        std::string deviceName = "vessa-phone";
        DeviceType deviceType = DeviceType::Handheld;
        std::string deviceUniqueIdentifier = "00000000000000000000000000000000";
        std::string operatingSystem = "Android OS 12 / API-31";
    };

    static int processorCount();
    static std::string processorType();
    static int processorFrequency();
    static int systemMemorySize();
    static int graphicsMemorySize();
    static std::string graphicsDeviceName();
    static std::string graphicsDeviceVendor();
    static std::string graphicsDeviceVersion();
    static int graphicsShaderLevel();
    static int maxTextureSize();
    static bool supportsInstancing();
    static std::string deviceModel();
    static std::string deviceName();
    static DeviceType deviceType();
    static std::string deviceUniqueIdentifier();
    static std::string operatingSystem();

    static Values values();
    static void Configure(Values v);
    static void ResetForTests() { Configure(Values{}); }
};

}  // namespace vessa
