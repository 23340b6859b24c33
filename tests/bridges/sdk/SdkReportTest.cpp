// The review-build event report against a loopback gateway that decrypts the body and checks its
// signature as the review gateway does.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <map>

#include "bridges/PavoSdkAgent.h"
#include "bridges/PavoSdkReport.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "launcher/log/CustomLog.h"
#include "launcher/settings/WebSDKGameSetting.h"
#include "tests/bridges/sdk/ReviewGateway.h"
#include "tests/bridges/sdk/SdkTestSupport.h"
#include "tests/support/FrameWait.h"

namespace Game::SDK::Testing {
namespace {

// Plays the launcher component: the upload routine runs on it.
class UploadHost : public vessa::Behaviour {
    VESSA_OBJECT(UploadHost, vessa::Behaviour)
};

class SdkReportTest : public SdkTest {
protected:
    void SetUp() override {
        SdkTest::SetUp();
        vessa::PlayerPrefs::DeleteKey("_IsInIOSShenHeState_");
        host_ = vessa::GameObject::Create("ApplicationStart")->AddComponent<UploadHost>();
        PavoSdkReport::uploadHost = [this]() -> vessa::Behaviour* { return host_; };
        WebSDKGameSetting::ios_WebSDK_TvFusionVer = "3.1";
        WebSDKGameSetting::ios_WebSDK_TvFusionAdVer = "7";
        WebSDKGameSetting::ios_WebSDK_TvFusionAppid = "fid-9";
        WebSDKGameSetting::ios_WebSDK_TvFusionAppkey = "fusion-key";
        vessa::Application::SetIdentity("1.0", "com.vessa.game", "Game", "Vessa");
        agent_ = PavoSdkAgent::GetInstance();
        agent_->SetWebSDKInitArgs(R"({"websdkint_uuid":"dev-42"})");
    }
    void TearDown() override {
        WebSDKGameSetting::ios_ShenHe_SDK_Domain_2.clear();
        WebSDKGameSetting::ios_WebSDK_TvFusionVer.clear();
        WebSDKGameSetting::ios_WebSDK_TvFusionAdVer.clear();
        WebSDKGameSetting::ios_WebSDK_TvFusionAppid.clear();
        WebSDKGameSetting::ios_WebSDK_TvFusionAppkey.clear();
        vessa::PlayerPrefs::DeleteKey("_IsInIOSShenHeState_");
        SdkTest::TearDown();
    }
    bool StartGateway(ReviewGateway& gw) {
        if (!gw.Start()) return false;
        WebSDKGameSetting::ios_ShenHe_SDK_Domain_2 = gw.Base();
        return true;
    }
    // Steps frames until the upload logged its outcome.
    bool WaitForOutcome() {
        return vessa::test::StepUntil(
            *player_, [&] { return log_->Has(vessa::LogType::Log, "===SHReport requert back"); });
    }

    UploadHost* host_ = nullptr;
    PavoSdkAgent* agent_ = nullptr;
};

// Guards against a body the gateway cannot read: wrong cipher, key, member order, signature, escape
// or key scrambling; and against the headers and address form drifting.
TEST_F(SdkReportTest, GatewayReadsAndVerifiesTheReport) {
    ReviewGateway gw;
    ASSERT_TRUE(StartGateway(gw));
    vessa::Application::set_internetReachability(vessa::NetworkReachability::ReachableViaCarrierDataNetwork);
    int64_t before = PavoSdkReport::LocalTimeStamp();
    agent_->_MyIOSWrap_PAVOSDKAGENT_WebSDKCSReportEvent("level up & more");
    ASSERT_TRUE(WaitForOutcome());
    int64_t after = PavoSdkReport::LocalTimeStamp();
    EXPECT_TRUE(
        log_->Has(vessa::LogType::Log, "===SHReport requert back success:===" + gw.Base() + "/gateway"));

    auto rqs = gw.requests();
    ASSERT_EQ(rqs.size(), 1u);
    EXPECT_EQ(rqs[0].method, "POST");
    EXPECT_EQ(rqs[0].path, "/gateway");
    EXPECT_EQ(rqs[0].headers["confusion"], "1");
    EXPECT_EQ(rqs[0].headers["is-aes"], "1");

    ReviewGateway::Report r = ReviewGateway::Open(rqs[0].body, "fusion-key");
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(r.signatureValid) << r.signatureText;
    std::vector<std::string> outerKeys;
    for (auto& [k, v] : r.outer) outerKeys.push_back(k);
    EXPECT_EQ(outerKeys, (std::vector<std::string>{"v", "id", "ts", "sn", "tk", "sv", "ad", "adv", "pkg",
                                                   "sys", "net", "d", "m", "sig"}));
    std::map<std::string, std::string> outer(r.outer.begin(), r.outer.end());
    int64_t ts = std::stoll(outer["ts"]);
    EXPECT_GE(ts, before);
    EXPECT_LE(ts, after);
    EXPECT_EQ(outer["v"], "1.0.0");
    EXPECT_EQ(outer["id"], "fid-9");
    EXPECT_EQ(outer["sn"], "apple.log");
    EXPECT_EQ(outer["sv"], "4.3");
    EXPECT_EQ(outer["ad"], "3.1");
    EXPECT_EQ(outer["adv"], "7");
    EXPECT_EQ(outer["sys"], "2");
    EXPECT_EQ(outer["net"], "2");
    EXPECT_EQ(outer["m"], "0");
    EXPECT_EQ(outer["d"].find('&'), std::string::npos);  // escaped for a URL
    EXPECT_NE(r.innerText.find("level up [AND] more"), std::string::npos);

    const std::vector<std::pair<std::string, std::string>> inner = {
        {"appid", "com.vessa.game"},
        {"package_ver", "7"},
        {"uuid", "dev-42"},
        {"content", "level up & more"},
        {"network", "2"},
        {"network_name", ""},
        {"ver", "3.1"},
        {"accidnet_time", outer["ts"]},
        {"battery", "100"},
        {"is_charging", "0"},
        {"mix", "0"},
    };
    EXPECT_EQ(r.inner, inner);
    for (const std::string& k : r.scrambledKeys)
        for (size_t i = 0; i < k.size(); i += 2) EXPECT_TRUE(k[i] >= 'a' && k[i] <= 'z') << k;
}

// Guards against reports leaving a device that is out of the review state or has no start
// arguments, and against the review state being read as off when it was never stored.
TEST_F(SdkReportTest, OnlyInTheReviewStateWithStartArguments) {
    ReviewGateway gw;
    ASSERT_TRUE(StartGateway(gw));
    vessa::PlayerPrefs::SetInt("_IsInIOSShenHeState_", 0);
    agent_->_MyIOSWrap_PAVOSDKAGENT_WebSDKCSReportEvent("off");
    vessa::PlayerPrefs::DeleteKey("_IsInIOSShenHeState_");
    agent_->pavo_sdk_agent_isGetCsSDKInitInfo = false;
    agent_->_MyIOSWrap_PAVOSDKAGENT_WebSDKCSReportEvent("no args");
    agent_->pavo_sdk_agent_isGetCsSDKInitInfo = true;
    agent_->_MyIOSWrap_PAVOSDKAGENT_WebSDKCSReportEvent("sent");  // preference missing: on
    ASSERT_TRUE(WaitForOutcome());
    auto rqs = gw.requests();
    ASSERT_EQ(rqs.size(), 1u);
    ReviewGateway::Report r = ReviewGateway::Open(rqs[0].body, "fusion-key");
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.inner[3], (std::pair<std::string, std::string>{"content", "sent"}));
    EXPECT_EQ(r.inner[4].second, "1");  // not on the carrier's network
}

// Guards against a missing domain sending anything, and failed uploads going unreported.
TEST_F(SdkReportTest, MissingDomainAndFailedUploads) {
    agent_->_MyIOSWrap_PAVOSDKAGENT_WebSDKCSReportEvent("x");
    EXPECT_EQ(log_->Count(vessa::LogType::Log, "===StartUploadSHLog Error: ShenHe Domain Is Null==="), 1u);

    ReviewGateway failing(500);
    ASSERT_TRUE(StartGateway(failing));
    agent_->_MyIOSWrap_PAVOSDKAGENT_WebSDKCSReportEvent("x");
    ASSERT_TRUE(WaitForOutcome());
    EXPECT_TRUE(log_->Has(vessa::LogType::Log, "===SHReport requert back error:===" + failing.Base() +
                                                   "/gateway errorMsg:HTTP/1.1 500 Internal Server Error"));

    // A closed port: the connection is refused.
    std::string base = failing.Base();
    failing.Stop();
    log_->Clear();
    agent_->_MyIOSWrap_PAVOSDKAGENT_WebSDKCSReportEvent("x");
    ASSERT_TRUE(WaitForOutcome());
    EXPECT_TRUE(log_->Has(vessa::LogType::Log, "===SHReport requert back error:===" + base +
                                                   "/gateway errorMsg:Cannot connect to destination host"));
}

// Guards against the normal-log switch being bypassed by the report's lines.
TEST_F(SdkReportTest, LinesFollowTheNormalLogSwitch) {
    CustomLog::EnableLogNormal(false);
    agent_->_MyIOSWrap_PAVOSDKAGENT_WebSDKCSReportEvent("x");
    EXPECT_FALSE(log_->Has(vessa::LogType::Log, "ShenHe Domain Is Null"));
}

// Guards against the scrambling not being reproducible from the time stamp, or changing the values.
TEST(PavoSdkReportParts, KeyScrambling) {
    PavoSdkReport::Dic dic = {{"uuid", "v1"}, {"content", "v2"}};
    auto a = PavoSdkReport::GetConfuseDataAndKeyDic(1700000000, dic);
    auto b = PavoSdkReport::GetConfuseDataAndKeyDic(1700000000, dic);
    EXPECT_EQ(a, b);
    ASSERT_EQ(a.size(), 2u);
    const std::string& k = a[0].first;
    ASSERT_EQ(k.size(), 8u);
    EXPECT_EQ(std::string({k[1], k[3], k[5], k[7]}), "diuu");
    for (size_t i = 0; i < k.size(); i += 2) EXPECT_TRUE(k[i] >= 'a' && k[i] <= 'z');
    EXPECT_EQ(a[0].second, "v1");
    EXPECT_EQ(a[1].first.size(), 14u);
    // Only the low 32 bits seed the letters.
    EXPECT_EQ(PavoSdkReport::GetConfuseDataAndKeyDic(1700000000 + (int64_t{1} << 32), dic), a);
    EXPECT_NE(PavoSdkReport::GetConfuseDataAndKeyDic(1700000001, dic), a);
}

// Guards against the signature text being built in another order or form than the gateway's.
TEST(PavoSdkReportParts, SignatureText) {
    PavoSdkReport::Dic outer = {{"v", "1"},   {"id", "i"},   {"ts", "5"},  {"sn", "s"}, {"tk", ""},
                                {"sv", "4"},  {"ad", "a"},   {"adv", "b"}, {"pkg", ""}, {"sys", "2"},
                                {"net", "1"}, {"d", "x%26"}, {"m", "0"}};
    EXPECT_EQ(PavoSdkReport::SignatureText(outer, "KEY"),
              "ad=a&adv=b&d=x%26&id=i&m=0&net=1&pkg=&sn=s&sv=4&sys=2&tk=&ts=5&v=1&KEY");
    EXPECT_EQ(PavoSdkReport::GetMD5("abc"), "900150983cd24fb0d6963f7d28e17f72");
}

// Guards against characters reaching the gateway unescaped, or plain ones escaped.
TEST(PavoSdkReportParts, EscapeURL) {
    EXPECT_EQ(PavoSdkReport::EscapeURL("aZ09-._~"), "aZ09-._~");
    EXPECT_EQ(PavoSdkReport::EscapeURL(R"({"k":"a b&c/é"})"), "%7B%22k%22%3A%22a%20b%26c%2F%C3%A9%22%7D");
    EXPECT_EQ(ReviewGateway::Unescape(PavoSdkReport::EscapeURL("x [AND] y")), "x [AND] y");
}

// Guards against the time stamp losing the zone offset that the gateway expects in it.
TEST(PavoSdkReportParts, LocalTimeStampIncludesTheZoneOffset) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    int64_t expected = static_cast<int64_t>(now) + local.tm_gmtoff;
    int64_t ts = PavoSdkReport::LocalTimeStamp();
    EXPECT_LE(std::abs(ts - expected), 2);
}

}  // namespace
}  // namespace Game::SDK::Testing
