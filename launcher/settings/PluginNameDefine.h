// PluginNameDefine: the names of the persistent preferences shared by the launcher and the scripts.
// Each key's text equals its member name; the scripts use the same texts. The integer keys default
// to 0 and the text keys to the empty text when missing; several keys are written and read by the
// scripts only and are listed here so that the recoveries can delete them.
#pragma once

#include <array>
#include <string_view>

class PluginNameDefine {
public:
    static constexpr std::string_view PackageVersionInfoKey = "PackageVersionInfoKey";
    static constexpr std::string_view CheckDownloadResValid = "CheckDownloadResValid";
    static constexpr std::string_view DownloadDataPathRecordKey = "DownloadDataPathRecordKey";
    static constexpr std::string_view AssetListUpdateSucFlag = "AssetListUpdateSucFlag";
    static constexpr std::string_view FirstGameUnCompressKey = "FirstGameUnCompressKey";
    static constexpr std::string_view FirstGameCopyResKey = "FirstGameCopyResKey";
    static constexpr std::string_view FirstCopyLoginVideoResKey = "FirstCopyLoginVideoResKey";
    static constexpr std::string_view Bootstrap_Dll_Version = "Bootstrap_Dll_Version";
    static constexpr std::string_view VESSA_STANDALONE_SetResolution = "VESSA_STANDALONE_SetResolution";
    static constexpr std::string_view Restart_Delete_All_Files = "Restart_Delete_All_Files";
    static constexpr std::string_view Restart_Delete_Core_Files = "Restart_Delete_Core_Files";
    static constexpr std::string_view IOS_SHENHE_LOG_OPEN = "IOS_SHENHE_LOG_OPEN";
    static constexpr std::string_view IOS_UnZipSetting_Flag = "IOS_UnZipSetting_Flag";
    static constexpr std::string_view IOS_UnZipSetting_MD5_Flag = "IOS_UnZipSetting_MD5_Flag";
    static constexpr std::string_view IOS_UnZipBundles_Flag = "IOS_UnZipBundles_Flag";
    static constexpr std::string_view IOS_UnZipBundles_FinishRecord_Flag =
        "IOS_UnZipBundles_FinishRecord_Flag";
    static constexpr std::string_view Debug_Fps_Keep_Show = "Debug_Fps_Keep_Show";
    static constexpr std::string_view Debug_isUseMikuProfiler = "Debug_isUseMikuProfiler";
    static constexpr std::string_view Debug_isMikuDeepLuaProfiler = "Debug_isMikuDeepLuaProfiler";
    static constexpr std::string_view Debug_isMikuDeepKelpProfiler = "Debug_isMikuDeepKelpProfiler";
    static constexpr std::string_view Debug_connectMikuIP = "Debug_connectMikuIP";
    static constexpr std::string_view Debug_connectMikuPort = "Debug_connectMikuPort";
    static constexpr std::string_view Debug_isUseUWAProfiler = "Debug_isUseUWAProfiler";
    static constexpr std::string_view Debug_isUWAUploadTest = "Debug_isUWAUploadTest";
    static constexpr std::string_view Debug_isUWAPoco = "Debug_isUWAPoco";
    static constexpr std::string_view Start_UnZip_Random_Tips_Index = "Start_UnZip_Random_Tips_Index";
    static constexpr std::string_view Decode_Stream_Encrypt_Assets_Finish =
        "Decode_Stream_Encrypt_Assets_Finish";

    // Every key, in declaration order.
    static const std::array<std::string_view, 27>& All();
};
