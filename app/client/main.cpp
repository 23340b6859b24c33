// The client executable: runs the engine's frame loop on a device folder.
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "engine/log/Debug.h"
#include "engine/player/Player.h"

namespace {

volatile std::sig_atomic_t gStop = 0;
void OnSignal(int) { gStop = 1; }

// Stand-in for the first scene until the launcher hands over: reports its heartbeat.
class Heartbeat : public vessa::Behaviour {
    VESSA_OBJECT(Heartbeat, vessa::Behaviour)
public:
    void Start() override { vessa::Debug::Log("client started: frame loop running"); }
    void Update() override {
        if (gStop) vessa::Player::Current()->RequestQuit(0);
        if (vessa::Time::frameCount() % 30 == 0)
            vessa::Debug::Log("frame " + std::to_string(vessa::Time::frameCount()) + ", time " +
                              std::to_string(vessa::Time::time()));
    }
    void OnApplicationQuit() override { vessa::Debug::Log("client quitting"); }
};

void Usage(std::ostream& out) {
    out << "Usage: vessa-client [OPTIONS]\n"
           "Runs the game client.\n\n"
           "  --device DIR       device folder (data path and APK)\n"
           "  --frames N         stop after N frames\n"
           "  --manual-clock     step time exactly (reproducible runs, no sleeping)\n"
           "  --log-file FILE    also write the log to FILE\n"
           "  --log-level LEVEL  lowest level shown: log, warning, error\n"
           "  -h, --help         show this help\n";
}

}  // namespace

int main(int argc, char** argv) {
    int frames = -1;
    bool manual = false;
    std::string logFile, device, level = "log";
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::cerr << "vessa-client: " << a << " needs a value\n";
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "-h" || a == "--help") {
            Usage(std::cout);
            return 0;
        } else if (a == "--frames") {
            frames = std::atoi(value().c_str());
        } else if (a == "--manual-clock") {
            manual = true;
        } else if (a == "--log-file") {
            logFile = value();
        } else if (a == "--device") {
            device = value();
        } else if (a == "--log-level") {
            level = value();
        } else {
            std::cerr << "vessa-client: unknown option " << a << "\n";
            Usage(std::cerr);
            return 2;
        }
    }
    if (!logFile.empty()) vessa::Logger::SetLogFile(logFile);
    if (level == "warning") vessa::Logger::SetMinimumType(vessa::LogType::Warning);
    if (level == "error") vessa::Logger::SetMinimumType(vessa::LogType::Error);
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    std::unique_ptr<vessa::IClock> clock;
    if (manual) clock = std::make_unique<vessa::ManualClock>();
    vessa::Player player(std::move(clock));
    vessa::Time::set_targetFrameRate(30);
    vessa::SceneManager::RegisterScene("Start", [] { vessa::GameObject::Create("Main")->AddComponent<Heartbeat>(); });
    vessa::SceneManager::LoadScene("Start");
    return player.Run(frames);
}
