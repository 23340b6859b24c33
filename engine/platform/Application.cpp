#include "engine/platform/Application.h"

#include <mutex>

#include "engine/core/Scene.h"
#include "engine/log/Debug.h"
#include "engine/platform/PlayerLink.h"
#include "engine/time/Time.h"

namespace vessa {

namespace {

constexpr size_t kMaxOpenedUrls = 64;

struct State {
    std::mutex mu;
    RuntimePlatform platform = RuntimePlatform::Android;
    bool debugBuild = false;
    SystemLanguage language = SystemLanguage::English;
    std::string dataPath, persistentDataPath, streamingAssetsPath, temporaryCachePath;
    std::string version = "1.0", identifier = "com.vessa.game", productName = "VessaGame",
                companyName = "Vessa";
    bool runInBackground = false;
    ThreadPriority loadingPriority = ThreadPriority::BelowNormal;
    NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    std::vector<std::string> urls;

    // Callbacks: main thread only.
    std::vector<std::pair<int, std::function<bool()>>> wantsToQuit;
    std::vector<std::pair<int, std::function<void()>>> quitting;
    int nextId = 1;
};

State& S() {
    static State* s = new State();
    return *s;
}

void RunQuitting() {
    auto list = S().quitting;  // a callback may remove itself
    for (auto& [id, cb] : list) {
        try {
            cb();
        } catch (...) {
            Debug::LogCurrentException("Application.quitting");
        }
    }
}

PlayerLink& Link() {
    static PlayerLink* link = new PlayerLink({{PlayerPhase::Quit, 0, RunQuitting}});
    return *link;
}

template <class T>
T Read(T State::*field) {
    std::lock_guard lock(S().mu);
    return S().*field;
}

template <class T>
void Write(T State::*field, T value) {
    std::lock_guard lock(S().mu);
    S().*field = std::move(value);
}

}  // namespace

RuntimePlatform Application::platform() {
    return Read(&State::platform);
}
void Application::set_platform(RuntimePlatform p) {
    Write(&State::platform, p);
}
bool Application::isEditor() {
    return IsEditorPlatform(platform());
}
bool Application::isMobilePlatform() {
    return IsMobilePlatform(platform());
}
bool Application::isDebugBuild() {
    return Read(&State::debugBuild);
}
void Application::set_isDebugBuild(bool on) {
    Write(&State::debugBuild, on);
}
SystemLanguage Application::systemLanguage() {
    return Read(&State::language);
}
void Application::set_systemLanguage(SystemLanguage l) {
    Write(&State::language, l);
}

std::string Application::dataPath() {
    return Read(&State::dataPath);
}
std::string Application::persistentDataPath() {
    return Read(&State::persistentDataPath);
}
std::string Application::streamingAssetsPath() {
    return Read(&State::streamingAssetsPath);
}
std::string Application::temporaryCachePath() {
    return Read(&State::temporaryCachePath);
}

void Application::SetPaths(std::string dataPath, std::string persistentDataPath,
                           std::string streamingAssetsPath, std::string temporaryCachePath) {
    std::lock_guard lock(S().mu);
    S().dataPath = std::move(dataPath);
    S().persistentDataPath = std::move(persistentDataPath);
    S().streamingAssetsPath = std::move(streamingAssetsPath);
    S().temporaryCachePath = std::move(temporaryCachePath);
}

std::string Application::version() {
    return Read(&State::version);
}
std::string Application::identifier() {
    return Read(&State::identifier);
}
std::string Application::productName() {
    return Read(&State::productName);
}
std::string Application::companyName() {
    return Read(&State::companyName);
}

void Application::SetIdentity(std::string version, std::string identifier, std::string productName,
                              std::string companyName) {
    std::lock_guard lock(S().mu);
    S().version = std::move(version);
    S().identifier = std::move(identifier);
    S().productName = std::move(productName);
    S().companyName = std::move(companyName);
}

bool Application::Quit(int exitCode) {
    auto list = S().wantsToQuit;
    for (auto& [id, cb] : list) {
        bool allow = true;
        try {
            allow = cb();
        } catch (...) {
            Debug::LogCurrentException("Application.wantsToQuit");
        }
        if (!allow) return false;
    }
    Player* p = Link().Ensure();
    if (!p) return false;
    p->RequestQuit(exitCode);
    return true;
}

int Application::AddWantsToQuit(std::function<bool()> cb) {
    int id = S().nextId++;
    S().wantsToQuit.emplace_back(id, std::move(cb));
    return id;
}

void Application::RemoveWantsToQuit(int id) {
    std::erase_if(S().wantsToQuit, [id](auto& e) { return e.first == id; });
}

int Application::AddQuitting(std::function<void()> cb) {
    int id = S().nextId++;
    S().quitting.emplace_back(id, std::move(cb));
    Link().Ensure();
    return id;
}

void Application::RemoveQuitting(int id) {
    std::erase_if(S().quitting, [id](auto& e) { return e.first == id; });
}

void Application::Attach() {
    Link().Ensure();
}

int Application::targetFrameRate() {
    return Time::targetFrameRate();
}
void Application::set_targetFrameRate(int fps) {
    Time::set_targetFrameRate(fps);
}
bool Application::runInBackground() {
    return Read(&State::runInBackground);
}
void Application::set_runInBackground(bool on) {
    Write(&State::runInBackground, on);
}
ThreadPriority Application::backgroundLoadingPriority() {
    return Read(&State::loadingPriority);
}
void Application::set_backgroundLoadingPriority(ThreadPriority p) {
    Write(&State::loadingPriority, p);
}

bool Application::LoadLevel(std::string_view name) {
    return SceneManager::LoadScene(name);
}

NetworkReachability Application::internetReachability() {
    return Read(&State::reachability);
}
void Application::set_internetReachability(NetworkReachability r) {
    Write(&State::reachability, r);
}

int Application::AddLogMessageReceived(LogCallback cb) {
    return Logger::AddMainThreadCallback(std::move(cb));
}
int Application::AddLogMessageReceivedThreaded(LogCallback cb) {
    return Logger::AddThreadedCallback(std::move(cb));
}
void Application::RemoveLogMessageReceived(int id) {
    Logger::RemoveCallback(id);
}

void Application::OpenURL(std::string_view url) {
    // Not logged: such URLs may carry session tokens.
    std::lock_guard lock(S().mu);
    auto& urls = S().urls;
    urls.emplace_back(url);
    if (urls.size() > kMaxOpenedUrls) urls.erase(urls.begin());
}

std::vector<std::string> Application::openedURLs() {
    return Read(&State::urls);
}
void Application::ClearOpenedURLs() {
    Write(&State::urls, std::vector<std::string>{});
}

void Application::ResetForTests() {
    State& s = S();
    {
        std::lock_guard lock(s.mu);
        s.platform = RuntimePlatform::Android;
        s.debugBuild = false;
        s.language = SystemLanguage::English;
        s.dataPath.clear();
        s.persistentDataPath.clear();
        s.streamingAssetsPath.clear();
        s.temporaryCachePath.clear();
        s.version = "1.0";
        s.identifier = "com.vessa.game";
        s.productName = "VessaGame";
        s.companyName = "Vessa";
        s.runInBackground = false;
        s.loadingPriority = ThreadPriority::BelowNormal;
        s.reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
        s.urls.clear();
    }
    s.wantsToQuit.clear();
    s.quitting.clear();
}

}  // namespace vessa
