// WebSDKGameSetting: the static web-SDK build settings (whether the web-SDK start-up steps run, the
// review gateway domains and the publisher report identifiers). Every value is empty and the flag is
// false in this build; the getters give an empty text for an unset value. Not visible to scripts.
#pragma once

#include <string>

class WebSDKGameSetting {
public:
    static inline bool isUseWebSDK = false;
    static inline std::string ios_ShenHe_Domain;
    static inline std::string ios_ShenHe_SDK_Domain_1;
    static inline std::string ios_ShenHe_SDK_Domain_2;
    static inline std::string ios_WebSDK_TvFusionVer;
    static inline std::string ios_WebSDK_TvFusionAdVer;
    static inline std::string ios_WebSDK_TvFusionAppid;
    static inline std::string ios_WebSDK_TvFusionAppkey;
    static inline std::string ios_WebSDK_TvAppId;
    static inline std::string ios_WebSDK_TvAppkey;

    static bool GetIsUseWebSDK();
    static std::string GetShenHeDomain();
    static std::string GetShenHeSDKDomain1();
    static std::string GetShenHeSDKDomain2();
    static std::string GetWEBSDK_TvFusionVer();
    static std::string GetWEBSDK_TvFusionAdVer();
    static std::string GetWEBSDK_TvFusionAppid();
    static std::string GetWEBSDK_TvFusionAppkey();
    static std::string GetWEBSDK_TvAppId();
    static std::string GetWEBSDK_TvAppkey();
};
