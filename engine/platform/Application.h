// Facts and controls of the running application: the platform (Android unless a device or a test
// says otherwise), the editor and development-build flags, the four paths (data, persistent data,
// packaged files, temporary cache), identity (version, identifier, product name), the quit request
// and its callbacks, frame-rate and background settings, scene loading by name, network
// reachability, log-message callbacks and opened URLs. The mounted Device fills the values; tests
// may change them. Values are readable from any thread; callbacks and Quit are main-thread only.
//
// On Android the packaged-files path is the APK's assets path "jar:file://<apk>!/assets", as on a
// phone: plain file access to it fails; read packaged files through the game activity stand-in or
// a WebRequest.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/log/Logger.h"
#include "engine/platform/PlatformEnums.h"

namespace vessa {

class Application {
public:
    // ---- platform ----
    static RuntimePlatform platform();
    static void set_platform(RuntimePlatform p);
    // True on the editor platforms.
    static bool isEditor();
    static bool isMobilePlatform();
    // Development build flag.
    static bool isDebugBuild();
    static void set_isDebugBuild(bool on);
    static SystemLanguage systemLanguage();
    static void set_systemLanguage(SystemLanguage l);

    // ---- paths (no trailing "/") ----
    static std::string dataPath();
    static std::string persistentDataPath();
    static std::string streamingAssetsPath();
    static std::string temporaryCachePath();
    static void SetPaths(std::string dataPath, std::string persistentDataPath,
                         std::string streamingAssetsPath, std::string temporaryCachePath);

    // ---- identity ----
    static std::string version();
    static std::string identifier();
    static std::string productName();
    static std::string companyName();
    static void SetIdentity(std::string version, std::string identifier, std::string productName,
                            std::string companyName);

    // ---- quitting ----
    // Asks every wantsToQuit callback; when none refuses, asks the current Player to quit.
    // Returns false when the quit was refused or there is no Player.
    static bool Quit(int exitCode = 0);
    // A callback returning false cancels the quit. The id removes it.
    static int AddWantsToQuit(std::function<bool()> cb);
    static void RemoveWantsToQuit(int id);
    // Called when the Player shuts down (after OnApplicationQuit of the components).
    static int AddQuitting(std::function<void()> cb);
    static void RemoveQuitting(int id);
    // Hooks the quitting callbacks into the current Player (the mounted device does this).
    static void Attach();

    // ---- frame and background settings ----
    static int targetFrameRate();  // forwards to Time
    static void set_targetFrameRate(int fps);
    static bool runInBackground();
    static void set_runInBackground(bool on);
    static ThreadPriority backgroundLoadingPriority();
    static void set_backgroundLoadingPriority(ThreadPriority p);

    // ---- scenes ----
    // Loads the registered scene of that name at the end of the frame (SceneManager::LoadScene).
    static bool LoadLevel(std::string_view name);

    // ---- network ----
    static NetworkReachability internetReachability();
    static void set_internetReachability(NetworkReachability r);

    // ---- log-message callbacks (engine/log's Logger) ----
    using LogCallback = Logger::Callback;
    // Messages logged on the main thread, delivered there.
    static int AddLogMessageReceived(LogCallback cb);
    // Every message, on the thread that logged it.
    static int AddLogMessageReceivedThreaded(LogCallback cb);
    static void RemoveLogMessageReceived(int id);

    // ---- URLs ----
    // There is no browser: the URL is recorded, in memory only (the newest 64 are kept).
    static void OpenURL(std::string_view url);
    static std::vector<std::string> openedURLs();
    static void ClearOpenedURLs();

    // Back to the values of a fresh process (Android, no paths, default identity, no callbacks).
    static void ResetForTests();
};

}  // namespace vessa
