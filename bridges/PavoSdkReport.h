// PavoSdkReport: the review-build event report of the SDK agent. One event text is packed with
// device and build facts into an inner record whose keys are scrambled with letters from a
// generator seeded by the time stamp, escaped into the outer record, signed with an MD5 over the
// sorted outer members and the fusion application key, encrypted with AES-128-CBC (key and
// initialisation vector are build settings) and posted as Base64 to "<review domain>/gateway" with
// the headers CONFUSION: 1 and IS-AES: 1. It acts only once the web-SDK start arguments have
// arrived and while the preference "_IsInIOSShenHeState_" (1 when missing) is not 0.
//
// The scrambling uses a generator of its own, seeded exactly as the report needs, so other users
// of random numbers are not re-seeded by a report. The upload is a step routine on the launcher
// component; its outcome goes to the normal log only. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/routine/Routine.h"
#include "launcher/crypto/Bytes.h"

namespace vessa {
class Behaviour;
}

class PavoSdkAgent;

class PavoSdkReport {
public:
    // Members in order: the gateway reads the records as JSON objects whose member order matters.
    using Dic = std::vector<std::pair<std::string, std::string>>;

    // What the body is made of besides the event text; Collect reads them from the running client.
    struct Facts {
        int64_t timeStamp = 0;
        std::string uuid;
        std::string appIdentifier;
        std::string network;  // "2": carrier data network, else "1"
        std::string fusionVer, fusionAdVer, fusionAppId, fusionAppKey;
        static Facts Collect(const PavoSdkAgent& agent);
    };

    // The component the upload routine runs on; unset, the launcher component. When there is none
    // the report is dropped with an error line.
    static inline std::function<vessa::Behaviour*()> uploadHost;

    // The whole report: checks, body, upload. Errors while building the body reach the caller.
    static void ReportEvent(PavoSdkAgent& agent, const std::string& content);

    // The encrypted Base64 body for one event (steps that need no engine state).
    static std::string BuildBody(const std::string& content, const Facts& facts);
    // The outer record, signed, before encryption.
    static Dic BuildOuterRecord(const std::string& content, const Facts& facts);
    // The text the signature is the MD5 of.
    static std::string SignatureText(const Dic& outer, std::string_view fusionAppKey);

    // Seconds since 1970-01-01 00:00 with both ends in local time (so it includes the zone offset).
    static int64_t LocalTimeStamp();
    // Keys rewritten last character first, each preceded by a random lower-case letter.
    static Dic GetConfuseDataAndKeyDic(int64_t timeStamp, const Dic& dic);
    static std::string GetMD5(std::string_view str);
    // Throw std::runtime_error when the cipher fails (a key or vector of the wrong size).
    static Game::Crypto::Bytes AesCBCEncode_Bytes(std::string_view originText, std::string_view key,
                                                  std::string_view iv);
    static std::string AesCBCEncode_Base64(std::string_view originText, std::string_view key,
                                           std::string_view iv);
    static std::string GetPackageName() { return {}; }
    // UTF-8 bytes; ASCII letters, digits and - . _ ~ stay, every other byte becomes "%XX".
    static std::string EscapeURL(std::string_view text);
    static std::string ToJson(const Dic& dic);

    // The upload: one POST through the engine's web request, with an overall time-out; the player
    // quitting aborts it.
    static constexpr int kUploadTimeoutSeconds = 30;
    static vessa::Routine StartUploadSHLog(std::string bodyData);
};
