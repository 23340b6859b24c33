#include "launcher/records/RecordsRegistration.h"

#include "launcher/records/Bootstrap.h"
#include "launcher/records/PluginsErrorHandle.h"
#include "launcher/records/ResourceRecord.h"
#include "lua/Binding.h"

namespace {

using vessa::GameObject;
using vessa::Quaternion;
using vessa::Transform;
using vessa::Vector3;
using Bytes = std::vector<uint8_t>;
using ByteView = std::span<const uint8_t>;

void RegisterRecord(lua::Registry& reg) {
    using Resource::PluginsErrorHandle;
    using Resource::ResourceRecord;
    reg.Class<ResourceRecord>("Resource.ResourceRecord")
        .StaticField("recordFileName", &ResourceRecord::recordFileName)
        .StaticField("recordFileDir", &ResourceRecord::recordFileDir)
        .StaticField("recordFilePath", &ResourceRecord::recordFilePath)
        .StaticField("bEnableDownloadFileRecord", &ResourceRecord::bEnableDownloadFileRecord)
        .StaticMethod("Init", &ResourceRecord::Init)
        .StaticMethod("ReloadDiskRecord", &ResourceRecord::ReloadDiskRecord)
        .StaticMethod("SaveRecordToDisk", &ResourceRecord::SaveRecordToDisk)
        .StaticMethod("EnableDownloadFileRecord", &ResourceRecord::EnableDownloadFileRecord)
        .StaticMethod("SetDownloadFileRecord", &ResourceRecord::SetDownloadFileRecord)
        .StaticMethod("GetDownloadFileRecord", &ResourceRecord::GetDownloadFileRecord,
                      lua::Default(std::optional<std::string>()))
        .StaticMethod("HasDownloadFileRecord", &ResourceRecord::HasDownloadFileRecord)
        .StaticMethod("RemoveDownloadFileRecord", &ResourceRecord::RemoveDownloadFileRecord)
        .StaticMethod("SetRecord", &ResourceRecord::SetRecord)
        .StaticMethod("GetRecord", &ResourceRecord::GetRecord, lua::Default(std::optional<std::string>()))
        .StaticMethod("RemoveRecord", &ResourceRecord::RemoveRecord)
        .StaticMethod("RemoveAllRecord", &ResourceRecord::RemoveAllRecord)
        .StaticMethod("GetAllKeys", &ResourceRecord::GetAllKeys)
        .StaticMethod("GetAllRecordText", &ResourceRecord::GetAllRecordText)
        .StaticMethod("DeleteRecordFile", &ResourceRecord::DeleteRecordFile)
        .StaticMethod("SaveUploadMsgToDisk", &ResourceRecord::SaveUploadMsgToDisk);

    reg.Class<PluginsErrorHandle>("Resource.PluginsErrorHandle")
        .StaticMethod("MarkClearCoreFiles", &PluginsErrorHandle::MarkClearCoreFiles)
        .StaticMethod("MarkClearAllFilesOnRestart", &PluginsErrorHandle::MarkClearAllFilesOnRestart)
        .StaticMethod("DoClearCoreFiles", &PluginsErrorHandle::DoClearCoreFiles)
        .StaticMethod("DoClearAllDataFiles", &PluginsErrorHandle::DoClearAllDataFiles);

    reg.Class<Bootstrap>("Bootstrap")
        .StaticMethod("use_data_dir", &Bootstrap::use_data_dir)
        .StaticMethod("get_arch_abi", &Bootstrap::get_arch_abi)
        .StaticMethod("reboot_app", &Bootstrap::reboot_app);
}

}  // namespace

void RegisterLauncherRecords(lua::Registry& reg) {
    RegisterRecord(reg);
}
