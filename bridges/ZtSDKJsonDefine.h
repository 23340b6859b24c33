// Game.SDK.ZtSDKJsonDefine: the JSON key names shared by the SDK bridge and the scripts, visible to
// the scripts as read-only texts. Each value is its constant's name, except invokeBackJson
// ("InvokeBackJson"). Grouped by use: keys of the texts handed to the scripts, of a role report,
// of payments, of a web page request and of the web SDK.
#pragma once

// X(constant, text) for the 52 constants.
#define VESSA_ZT_SDK_JSON_KEYS(X)                                                                        \
    X(msg, "msg") X(isVertify, "isVertify") X(vertifyKey, "vertifyKey") X(accessToken, "accessToken")    \
    X(tvAccessToken, "tvAccessToken") X(adv, "adv") X(ad, "ad") X(fusion_app_id, "fusion_app_id")        \
    X(fusion_app_key, "fusion_app_key") X(o_url, "o_url") X(errorCode, "errorCode")                      \
    X(errorMsg, "errorMsg") X(account, "account") X(uid, "uid") X(token, "token")                       \
    X(pushToken, "pushToken") X(uuid, "uuid") X(invokeBackJson, "InvokeBackJson")                        \
    X(type, "type") X(roleId, "roleId") X(roleName, "roleName") X(roleLevel, "roleLevel")               \
    X(roleVip, "roleVip") X(roleCreateTime, "roleCreateTime") X(roleSex, "roleSex")                     \
    X(serverId, "serverId") X(serverName, "serverName") X(balance, "balance") X(sword, "sword")          \
    X(channel, "channel")                                                                                \
    X(orderId, "orderId") X(goodName, "goodName") X(amount, "amount") X(extension, "extension")          \
    X(payCallback, "payCallback") X(flag, "flag") X(sdkOrderId, "sdkOrderId") X(productID, "productID")  \
    X(productName, "productName") X(money, "money")                                                      \
    X(url, "url") X(config, "config") X(js, "js")                                                        \
    X(IsShowPrivateUserInfo, "IsShowPrivateUserInfo")                                                    \
    X(WebSDK_Common_Func1_CallBack, "WebSDK_Common_Func1_CallBack")                                      \
    X(websdkint_caid, "websdkint_caid") X(websdkint_idfa, "websdkint_idfa")                              \
    X(websdkint_uuid, "websdkint_uuid") X(websdkint_model, "websdkint_model")                            \
    X(websdkint_version, "websdkint_version") X(websdkint_screen, "websdkint_screen")                    \
    X(websdkint_asaid, "websdkint_asaid")

namespace Game::SDK {

struct ZtSDKJsonDefine {
#define VESSA_ZT_SDK_JSON_KEY_CONSTANT(name, text) static constexpr const char* name = text;
    VESSA_ZT_SDK_JSON_KEYS(VESSA_ZT_SDK_JSON_KEY_CONSTANT)
#undef VESSA_ZT_SDK_JSON_KEY_CONSTANT
};

}  // namespace Game::SDK
