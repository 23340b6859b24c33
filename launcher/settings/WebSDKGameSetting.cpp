#include "launcher/settings/WebSDKGameSetting.h"

bool WebSDKGameSetting::GetIsUseWebSDK() {
    return isUseWebSDK;
}
std::string WebSDKGameSetting::GetShenHeDomain() {
    return ios_ShenHe_Domain;
}
std::string WebSDKGameSetting::GetShenHeSDKDomain1() {
    return ios_ShenHe_SDK_Domain_1;
}
std::string WebSDKGameSetting::GetShenHeSDKDomain2() {
    return ios_ShenHe_SDK_Domain_2;
}
std::string WebSDKGameSetting::GetWEBSDK_TvFusionVer() {
    return ios_WebSDK_TvFusionVer;
}
std::string WebSDKGameSetting::GetWEBSDK_TvFusionAdVer() {
    return ios_WebSDK_TvFusionAdVer;
}
std::string WebSDKGameSetting::GetWEBSDK_TvFusionAppid() {
    return ios_WebSDK_TvFusionAppid;
}
std::string WebSDKGameSetting::GetWEBSDK_TvFusionAppkey() {
    return ios_WebSDK_TvFusionAppkey;
}
std::string WebSDKGameSetting::GetWEBSDK_TvAppId() {
    return ios_WebSDK_TvAppId;
}
std::string WebSDKGameSetting::GetWEBSDK_TvAppkey() {
    return ios_WebSDK_TvAppkey;
}
