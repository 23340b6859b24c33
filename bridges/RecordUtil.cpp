#include "bridges/RecordUtil.h"

#include <filesystem>
#include <system_error>

#include "bridges/AndroidBridge.h"
#include "engine/log/Debug.h"
#include "engine/platform/AndroidJavaClass.h"
#include "script_api/base/ScriptError.h"

namespace Game::Vek {

namespace {
template <class R = void, class... A>
R Call(const char* method, A&&... args) {
    return vessa::AndroidJavaClass(RecordUtil::kRecordUtilClass)
        .CallStatic<R>(method, std::forward<A>(args)...);
}
}  // namespace

void RecordUtil::StartRecord(const Text& filePath) {
    vessa::Debug::Log(filePath.value_or(std::string()));
    Call("StartRecord", JavaText(filePath));
}
void RecordUtil::StopRecord() {
    Call("StopRecord");
}
void RecordUtil::CancelRecord() {
    Call("CancelRecord");
}
void RecordUtil::StartPlay(const Text& filePath) {
    Call("StartPlay", JavaText(filePath));
}
void RecordUtil::StopPlay() {
    Call("StopPlay");
}
void RecordUtil::SetParams(const Text& jsonData) {
    Call("SetParams", JavaText(jsonData));
}
RecordUtil::Text RecordUtil::GetParams() {
    return Call<Text>("GetParams");
}

float RecordUtil::GetFileSize(const std::string& filePath) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(filePath, ec);
    if (ec || !std::filesystem::is_regular_file(filePath, ec)) {
        throw ScriptError("Could not find file '" + filePath + "'.");
    }
    return static_cast<float>(size);
}

}  // namespace Game::Vek
