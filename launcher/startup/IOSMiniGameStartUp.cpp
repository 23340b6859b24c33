#include "launcher/startup/IOSMiniGameStartUp.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "engine/core/Scene.h"
#include "engine/log/Debug.h"
#include "engine/platform/Application.h"
#include "launcher/settings/PluginTools.h"
#include "launcher/startup/ReviewWindow.h"

using vessa::Routine;

namespace {

int RandomBetween(int low, int highExclusive) {
    static std::mt19937 random{std::random_device{}()};
    return std::uniform_int_distribution<int>(low, highExclusive - 1)(random);
}

}  // namespace

std::string IOSMiniGameStartUp::DateFilePath() const {
    std::string root = vessa::Application::streamingAssetsPath();
    std::replace(root.begin(), root.end(), '\\', '/');
    return root + "/" + (dateInfoFileName.empty() ? std::string(kDefaultDateFile) : dateInfoFileName);
}

std::string IOSMiniGameStartUp::GetJson(const nlohmann::ordered_json* object, std::string_view key,
                                        std::string_view def) {
    if (!object || object->is_null()) {
        vessa::Debug::LogError("===GetJson jData is null===");
        return std::string(def);
    }
    if (object->is_object()) {
        auto it = object->find(key);
        if (it != object->end()) {
            if (auto text = Game::Plugin::PluginTools::JsonText(*it)) return *text;
            vessa::Debug::LogError("===GetJson [\"" + std::string(key) + "\"] Failed, return def:\"" +
                                   std::string(def) + "\"===");
            return std::string(def);
        }
    }
    vessa::Debug::LogError("===GetJson not exist key:\"" + std::string(key) + "\", return def:\"" +
                           std::string(def) + "\"===");
    return std::string(def);
}

void IOSMiniGameStartUp::Start() {
    vessa::Debug::Log("==========GGGGGGGG Start============");
    StartCoroutine(StartUp(), "IOSMiniGameStartUp");
}

Routine IOSMiniGameStartUp::StartUp() {
    co_await vessa::WaitForSeconds(static_cast<float>(RandomBetween(100, 500)) / 1000.0f);
    const std::string name = dateInfoFileName.empty() ? std::string(kDefaultDateFile) : dateInfoFileName;
    const std::string path = DateFilePath();
    std::error_code ec;
    bool review = false;
    if (std::filesystem::is_regular_file(path, ec)) {
        std::ifstream in(path, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto root = nlohmann::ordered_json::parse(text, nullptr, false);
        const nlohmann::ordered_json* object = root.is_discarded() ? nullptr : &root;
        std::optional<int64_t> date = ReviewWindow::ParseLocalDate(GetJson(object, "verifyDate", ""));
        std::string timeoutText = GetJson(object, "verifyTimeout", "7");
        int64_t timeout = 0;
        auto [ptr, errc] =
            std::from_chars(timeoutText.data(), timeoutText.data() + timeoutText.size(), timeout);
        if (!date || errc != std::errc() || ptr != timeoutText.data() + timeoutText.size())
            throw std::runtime_error("review date file " + name + " has no valid verifyDate/verifyTimeout");
        review = ReviewWindow::IsInside(*date, timeout, ReviewWindow::NowWallClockMs());
    } else {
        vessa::Debug::Log("==========Not Find file============" + name);
    }
    StartCoroutine(review ? ReviewRoute() : MainRoute(), review ? "ReviewRoute" : "MainRoute");
    co_await vessa::WaitForNextFrame();
}

Routine IOSMiniGameStartUp::ReviewRoute() {
    co_await vessa::WaitForSeconds(static_cast<float>(RandomBetween(500, 1500)) / 1000.0f);
    vessa::SceneManager::LoadScene("IOSMiniGame_Login");
    co_await vessa::WaitForNextFrame();
}

Routine IOSMiniGameStartUp::MainRoute() {
    vessa::SceneManager::LoadScene("MainScene");
    co_await vessa::WaitForNextFrame();
}
