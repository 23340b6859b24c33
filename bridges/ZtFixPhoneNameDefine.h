// ZtFixPhoneNameDefine: the 79 names and keys that native result texts are made of: the result names
// ("_MyIOSWrap_FixPhoneName_OnShake"), the envelope keys (method name, JSON parameters) and the keys
// of package, device-status, photo, recording and web-SDK payment values. The scripts read them
// (read-only) to take native results apart; the device stand-ins use them to build those results.
// The texts are the native side's own, odd spellings included ("mehtod", three keys numbered 012).
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// X(constant, text) for every constant, in table order.
#define VESSA_ZT_FIX_PHONE_NAMES(X)                                                     \
    X(OnShowErrorMsg, "_MyIOSWrap_FixPhoneName_OnShowErrorMsg")                         \
    X(OnBatteryChange, "_MyIOSWrap_FixPhoneName_OnBatteryChange")                       \
    X(OnWifiChange, "_MyIOSWrap_FixPhoneName_OnWifiChange")                             \
    X(OnShake, "_MyIOSWrap_FixPhoneName_OnShake")                                       \
    X(OnGetPhotoParams, "_MyIOSWrap_FixPhoneName_OnGetPhotoParams")                     \
    X(OnGetPhotoCropParams, "_MyIOSWrap_FixPhoneName_OnGetPhotoCropParams")             \
    X(OnRecordVoiceEndAMR, "_MyIOSWrap_FixPhoneName_OnRecordVoiceEndAMR")               \
    X(OnRecordVoiceEndMP3, "_MyIOSWrap_FixPhoneName_OnRecordVoiceEndMP3")               \
    X(OnHeadPhotoFinish, "_MyIOSWrap_FixPhoneName_OnHeadPhotoFinish")                   \
    X(OnCustomPhotoFinish, "_MyIOSWrap_FixPhoneName_OnCustomPhotoFinish")               \
    X(OnOrientationChange, "_MyIOSWrap_FixPhoneName_OnOrientationChange")               \
    X(OnBrightnessChange, "_MyIOSWrap_FixPhoneName_OnBrightnessChange")                 \
    X(OnVolumeChange, "_MyIOSWrap_FixPhoneName_OnVolumeChange")                         \
    X(OnCopyTextToClipboard, "_MyIOSWrap_FixPhoneName_OnCopyTextToClipboard")           \
    X(OnInvokeCustomExtendMethod, "_MyIOSWrap_FixPhoneName_OnInvokeCustomExtendMethod") \
    X(commonCall_methodName, "_MyIOS_FIELD_Wrap_CommonCallBackArgs_001_methodName")     \
    X(commonCall_jsonParams, "_MyIOS_FIELD_Wrap_CommonCallBackArgs_002_jsonParams")     \
    X(packageName, "_MyIOS_FIELD_Wrap_Game3Helper3Args_packageName")                    \
    X(appName, "_MyIOS_FIELD_Wrap_Game3Helper3Args_appName")                            \
    X(versionName, "_MyIOS_FIELD_Wrap_Game3Helper3Args_versionName")                    \
    X(codeName, "_MyIOS_FIELD_Wrap_Game3Helper3Args_codeName")                          \
    X(versionShortName, "_MyIOS_FIELD_Wrap_Game3Helper3Args_versionShortName")          \
    X(deviceName, "_MyIOS_FIELD_Wrap_Game3Helper3Args_deviceName")                      \
    X(systemName, "_MyIOS_FIELD_Wrap_Game3Helper3Args_systemName")                      \
    X(systemVersion, "_MyIOS_FIELD_Wrap_Game3Helper3Args_systemVersion")                \
    X(model, "_MyIOS_FIELD_Wrap_Game3Helper3Args_model")                                \
    X(method, "_MyIOS_FIELD_Wrap_CustomExtMethod_001_mehtod")                           \
    X(methodExist, "_MyIOS_FIELD_Wrap_CustomExtMethod_002_methodExist")                 \
    X(requestCode, "_MyIOS_FIELD_Wrap_CustomExtMethod_003_requestCode")                 \
    X(retData, "_MyIOS_FIELD_Wrap_CustomExtMethod_004_RetData")                         \
    X(content, "_MyIOS_FIELD_Wrap_Game3Helper3Args_005_content")                        \
    X(total, "_MyIOS_FIELD_Wrap_Game3Helper3Args_006_total")                            \
    X(current, "_MyIOS_FIELD_Wrap_Game3Helper3Args_007_current")                        \
    X(isCharging, "_MyIOS_FIELD_Wrap_Game3Helper3Args_008_isCharging")                  \
    X(isConnect, "_MyIOS_FIELD_Wrap_Game3Helper3Args_009_isConnect")                    \
    X(isConnectWifi, "_MyIOS_FIELD_Wrap_Game3Helper3Args_010_isConnectWifi")            \
    X(strength, "_MyIOS_FIELD_Wrap_Game3Helper3Args_011_strength")                      \
    X(degree, "_MyIOS_FIELD_Wrap_Game3Helper3Args_012_degree")                          \
    X(brightness, "_MyIOS_FIELD_Wrap_Game3Helper3Args_012_brightness")                  \
    X(volume, "_MyIOS_FIELD_Wrap_Game3Helper3Args_012_volume")                          \
    X(speed, "_MyIOS_FIELD_Wrap_Game3Helper3Args_013_speed")                            \
    X(checkTime, "_MyIOS_FIELD_Wrap_Game3Helper3Args_014_checkTime")                    \
    X(notifyTime, "_MyIOS_FIELD_Wrap_Game3Helper3Args_015_notifyTime")                  \
    X(bCut, "_MyIOS_FIELD_Wrap_Photo3Controller3Args_005_bCut")                         \
    X(bCrop, "_MyIOS_FIELD_Wrap_Photo3Controller3Args_006_bCrop")                       \
    X(rawPath, "_MyIOS_FIELD_Wrap_Photo3Controller3Args_007_rawPath")                   \
    X(cutSmallX, "_MyIOS_FIELD_Wrap_Photo3Controller3Args_008_cutSmallX")               \
    X(cutSmallY, "_MyIOS_FIELD_Wrap_Photo3Controller3Args_009_cutSmallY")               \
    X(cutSmallQuality, "_MyIOS_FIELD_Wrap_Photo3Controller3Args_010_cutSmallQuality")   \
    X(cutPath, "_MyIOS_FIELD_Wrap_Photo3Controller3Args_011_cutPath")                   \
    X(cropX, "_MyIOS_FIELD_Wrap_Photo3Controller3Args_012_cropX")                       \
    X(cropY, "_MyIOS_FIELD_Wrap_Photo3Controller3Args_013_cropY")                       \
    X(cropQuality, "_MyIOS_FIELD_Wrap_Photo3Controller3Args_014_cropQuality")           \
    X(cropPath, "_MyIOS_FIELD_Wrap_Photo3Controller3Args_015_cropPath")                 \
    X(actionType, "_MyIOS_FIELD_Wrap_Photo3Controller3Args_016_actionType")             \
    X(bSuccess, "_MyIOS_FIELD_Wrap_Photo3Controller3Args_017_bSuccess")                 \
    X(bCropPhoto, "_MyIOS_FIELD_Wrap_Photo3Controller3Args_018_bCropPhoto")             \
    X(srcPath, "_MyIOS_FIELD_Wrap_Photo3Controller3Args_019_srcPath")                   \
    X(dstPath, "_MyIOS_FIELD_Wrap_Photo3Controller3Args_020_dstPath")                   \
    X(cropRadio, "_MyIOS_FIELD_Wrap_Photo3Controller3Args_021_cropRadio")               \
    X(cropBorder, "_MyIOS_FIELD_Wrap_Photo3Controller3Args_022_cropBorder")             \
    X(maxCropScale, "_MyIOS_FIELD_Wrap_Photo3Controller3Args_023_maxCropScale")         \
    X(bufferSize, "_MyIOS_FIELD_Wrap_Photo3Controller3Args_024_bufferSize")             \
    X(time, "_MyIOS_FIELD_Wrap_Record3Utils3Args_025_time")                             \
    X(path, "_MyIOS_FIELD_Wrap_Record3Utils3Args_026_path")                             \
    X(maxTime, "_MyIOS_FIELD_Wrap_Record3Utils3Args_027_maxTime")                       \
    X(bitRate, "_MyIOS_FIELD_Wrap_Record3Utils3Args_028_bitRate")                       \
    X(sampleRate, "_MyIOS_FIELD_Wrap_Record3Utils3Args_029_sampleRate")                 \
    X(channelNum, "_MyIOS_FIELD_Wrap_Record3Utils3Args_030_channelNum")                 \
    X(MaxTime, "_MyIOS_FIELD_Wrap_Record3Utils3Args_031_MaxTime")                       \
    X(BitRate, "_MyIOS_FIELD_Wrap_Record3Utils3Args_032_BitRate")                       \
    X(SampleRate, "_MyIOS_FIELD_Wrap_Record3Utils3Args_033_SampleRate")                 \
    X(Channel, "_MyIOS_FIELD_Wrap_Record3Utils3Args_034_Channel")                       \
    X(Quality, "_MyIOS_FIELD_Wrap_Record3Utils3Args_035_Quality")                       \
    X(websdkint_result, "_MyIOS_FIELD_Wrap_WEBSDK3ARGS3_036_result")                    \
    X(websdkint_orderId, "_MyIOS_FIELD_Wrap_WEBSDK3ARGS3_037_orderId")                  \
    X(websdkint_repcId, "_MyIOS_FIELD_Wrap_WEBSDK3ARGS3_038_repcId")                    \
    X(websdkint_productID, "_MyIOS_FIELD_Wrap_WEBSDK3ARGS3_039_productID")              \
    X(websdkint_clientParams, "_MyIOS_FIELD_Wrap_WEBSDK3ARGS3_040_clientParams")

class ZtFixPhoneNameDefine {
public:
#define VESSA_ZT_DECLARE(name, text) static inline const std::string name = text;
    VESSA_ZT_FIX_PHONE_NAMES(VESSA_ZT_DECLARE)
#undef VESSA_ZT_DECLARE

    // Every (constant name, pointer to its text), in table order.
    static const std::vector<std::pair<std::string_view, const std::string*>>& All();
};
