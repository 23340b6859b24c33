#include "launcher/settings/PluginNameDefine.h"

const std::array<std::string_view, 27>& PluginNameDefine::All() {
    static const std::array<std::string_view, 27> all = {
        PackageVersionInfoKey,
        CheckDownloadResValid,
        DownloadDataPathRecordKey,
        AssetListUpdateSucFlag,
        FirstGameUnCompressKey,
        FirstGameCopyResKey,
        FirstCopyLoginVideoResKey,
        Bootstrap_Dll_Version,
        VESSA_STANDALONE_SetResolution,
        Restart_Delete_All_Files,
        Restart_Delete_Core_Files,
        IOS_SHENHE_LOG_OPEN,
        IOS_UnZipSetting_Flag,
        IOS_UnZipSetting_MD5_Flag,
        IOS_UnZipBundles_Flag,
        IOS_UnZipBundles_FinishRecord_Flag,
        Debug_Fps_Keep_Show,
        Debug_isUseMikuProfiler,
        Debug_isMikuDeepLuaProfiler,
        Debug_isMikuDeepKelpProfiler,
        Debug_connectMikuIP,
        Debug_connectMikuPort,
        Debug_isUseUWAProfiler,
        Debug_isUWAUploadTest,
        Debug_isUWAPoco,
        Start_UnZip_Random_Tips_Index,
        Decode_Stream_Encrypt_Assets_Finish,
    };
    return all;
}
