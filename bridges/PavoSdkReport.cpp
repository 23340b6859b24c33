#include "bridges/PavoSdkReport.h"

#include <algorithm>
#include <ctime>
#include <random>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "bridges/PavoSdkAgent.h"
#include "bridges/SdkBuildSettings.h"
#include "engine/core/Behaviour.h"
#include "engine/io/WebRequest.h"
#include "engine/log/Debug.h"
#include "engine/platform/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "launcher/crypto/Aes.h"
#include "launcher/crypto/Base64.h"
#include "launcher/crypto/Md5.h"
#include "launcher/log/CustomLog.h"
#include "launcher/settings/WebSDKGameSetting.h"
#include "launcher/startup/ApplicationStart.h"

namespace {

constexpr const char* kReviewStateKey = "_IsInIOSShenHeState_";

// A uniform lower-case letter, 'a' to 'z' inclusive, without modulo bias.
char RandomLetter(std::mt19937& gen) {
    constexpr uint32_t kRange = 26;
    constexpr uint32_t kLimit = static_cast<uint32_t>((uint64_t{1} << 32) / kRange * kRange);
    uint32_t r;
    do r = gen();
    while (r >= kLimit);
    return static_cast<char>('a' + r % kRange);
}

}  // namespace

PavoSdkReport::Facts PavoSdkReport::Facts::Collect(const PavoSdkAgent& agent) {
    Facts f;
    f.timeStamp = LocalTimeStamp();
    f.uuid = agent.pavo_sdk_agent_ios_webSdkUUID;
    f.appIdentifier = vessa::Application::identifier();
    f.network = vessa::Application::internetReachability() ==
                        vessa::NetworkReachability::ReachableViaCarrierDataNetwork
                    ? "2"
                    : "1";
    f.fusionVer = WebSDKGameSetting::GetWEBSDK_TvFusionVer();
    f.fusionAdVer = WebSDKGameSetting::GetWEBSDK_TvFusionAdVer();
    f.fusionAppId = WebSDKGameSetting::GetWEBSDK_TvFusionAppid();
    f.fusionAppKey = WebSDKGameSetting::GetWEBSDK_TvFusionAppkey();
    return f;
}

void PavoSdkReport::ReportEvent(PavoSdkAgent& agent, const std::string& content) {
    if (!agent.pavo_sdk_agent_isGetCsSDKInitInfo) return;
    if (vessa::PlayerPrefs::GetInt(kReviewStateKey, 1) == 0) return;
    std::string body = BuildBody(content, Facts::Collect(agent));
    vessa::Behaviour* host = uploadHost ? uploadHost() : ApplicationStart::Instance();
    if (!host) {
        vessa::Debug::LogError("PavoSdkReport: no launcher component to run the upload on; report dropped");
        return;
    }
    host->StartCoroutine(StartUploadSHLog(std::move(body)), "StartUploadSHLog");
}

PavoSdkReport::Dic PavoSdkReport::BuildOuterRecord(const std::string& content, const Facts& f) {
    std::string ts = std::to_string(f.timeStamp);
    Dic inner = {
        {"appid", f.appIdentifier},
        {"package_ver", f.fusionAdVer},
        {"uuid", f.uuid},
        {"content", content},
        {"network", f.network},
        {"network_name", ""},
        {"ver", f.fusionVer},
        {"accidnet_time", ts},
        {"battery", "100"},
        {"is_charging", "0"},
        {"mix", "0"},
    };
    std::string d = ToJson(GetConfuseDataAndKeyDic(f.timeStamp, inner));
    for (size_t at = d.find('&'); at != std::string::npos; at = d.find('&', at + 5))
        d.replace(at, 1, "[AND]");
    Dic outer = {
        {"v", "1.0.0"}, {"id", f.fusionAppId}, {"ts", ts},          {"sn", "apple.log"},
        {"tk", ""},     {"sv", "4.3"},         {"ad", f.fusionVer}, {"adv", f.fusionAdVer},
        {"pkg", ""},    {"sys", "2"},          {"net", f.network},  {"d", EscapeURL(d)},
        {"m", "0"},
    };
    outer.emplace_back("sig", GetMD5(SignatureText(outer, f.fusionAppKey)));
    return outer;
}

std::string PavoSdkReport::BuildBody(const std::string& content, const Facts& facts) {
    using Game::SDK::BuildSettings::Text;
    return AesCBCEncode_Base64(ToJson(BuildOuterRecord(content, facts)),
                               Text(Game::SDK::BuildSettings::kReportAesKey),
                               Text(Game::SDK::BuildSettings::kReportAesIv));
}

std::string PavoSdkReport::SignatureText(const Dic& outer, std::string_view fusionAppKey) {
    Dic sorted = outer;
    std::sort(sorted.begin(), sorted.end(), [](auto& a, auto& b) { return a.first < b.first; });
    std::string text;
    for (auto& [k, v] : sorted) text += k + "=" + v + "&";
    text += fusionAppKey;
    return text;
}

int64_t PavoSdkReport::LocalTimeStamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return static_cast<int64_t>(now) + static_cast<int64_t>(local.tm_gmtoff);
}

PavoSdkReport::Dic PavoSdkReport::GetConfuseDataAndKeyDic(int64_t timeStamp, const Dic& dic) {
    std::mt19937 gen(static_cast<uint32_t>(static_cast<uint64_t>(timeStamp)));
    Dic out;
    out.reserve(dic.size());
    for (auto& [key, value] : dic) {
        std::string scrambled;
        scrambled.reserve(key.size() * 2);
        for (auto it = key.rbegin(); it != key.rend(); ++it) {
            scrambled += RandomLetter(gen);
            scrambled += *it;
        }
        out.emplace_back(std::move(scrambled), value);
    }
    return out;
}

std::string PavoSdkReport::GetMD5(std::string_view str) {
    return Game::Crypto::Md5::HexOf(str);
}

Game::Crypto::Bytes PavoSdkReport::AesCBCEncode_Bytes(std::string_view originText, std::string_view key,
                                                      std::string_view iv) {
    using namespace Game::Crypto;
    std::string error;
    auto out = Aes::EncryptCbc(AsBytes(key), AsBytes(iv), AsBytes(originText), &error);
    if (!out) throw std::runtime_error("AesCBCEncode: " + error);
    return std::move(*out);
}

std::string PavoSdkReport::AesCBCEncode_Base64(std::string_view originText, std::string_view key,
                                               std::string_view iv) {
    return Game::Crypto::Base64::Encode(AesCBCEncode_Bytes(originText, key, iv));
}

std::string PavoSdkReport::EscapeURL(std::string_view text) {
    static const char* kHex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (unsigned char c : text) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                     c == '.' || c == '_' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string PavoSdkReport::ToJson(const Dic& dic) {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    for (auto& [k, v] : dic) j[k] = v;
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

vessa::Routine PavoSdkReport::StartUploadSHLog(std::string bodyData) {
    std::string domain = WebSDKGameSetting::GetShenHeSDKDomain2();
    if (domain.empty()) {
        CustomLog::Log("===StartUploadSHLog Error: ShenHe Domain Is Null===");
        co_return;
    }
    std::string url = domain + "/gateway";
    auto post = vessa::WebRequest::Post(url, std::move(bodyData));
    post->SetRequestHeader("CONFUSION", "1");
    post->SetRequestHeader("IS-AES", "1");
    post->set_timeout(kUploadTimeoutSeconds);
    co_await post->SendWebRequest();
    if (post->error().empty())
        CustomLog::Log("===SHReport requert back success:===" + url);
    else
        CustomLog::Log("===SHReport requert back error:===" + url + " errorMsg:" + post->error());
    post->Dispose();
}
