#include "script_api/files/FilesRegistration.h"

#include "lua/Binding.h"
#include "script_api/files/FileTools.h"
#include "script_api/text/CsEncode.h"

namespace Game::Vek {

namespace {

using OptText = std::optional<std::string>;

void RegisterFileTools(lua::Registry& reg) {
    using F = FileTools;
    using P = const std::string&;
    reg.Class<F>("Game.Vek.FileTools")
        .StaticProperty("Instance", [] { return &F::Instance(); })
        .StaticMethod("isDirectoryExists", &F::isDirectoryExists)
        .StaticMethod("createDirectory", &F::createDirectory)
        .StaticMethod("deleteDirectory", &F::deleteDirectory)
        .StaticMethod("tryDeleteDirectory", &F::tryDeleteDirectory)
        .StaticMethod("isFileExists", &F::isFileExists)
        .StaticMethod("getFileLength", &F::getFileLength)
        .StaticMethod("getFileLength64", &F::getFileLength64)
        .StaticMethod("deleteFile", &F::deleteFile)
        .StaticMethod("tryDeleteFile", &F::tryDeleteFile)
        .StaticMethod("getDirectoryFilesNum", &F::getDirectoryFilesNum)
        .StaticMethod("getDirectoryDirsNum", &F::getDirectoryDirsNum)
        .StaticMethod("getDirectoryFileNames", &F::getDirectoryFileNames)
        .StaticMethod("getDirectoryFileFullNames", &F::getDirectoryFileFullNames)
        .StaticMethod("getDirectories", &F::getDirectories)
        .StaticMethod("getDirectorieFiles", &F::getDirectorieFiles)
        .StaticMethod("saveFile", &F::saveFile)
        .StaticMethod("copyFile", &F::copyFile)
        .StaticMethod("copyDir", &F::copyDir)
        .StaticMethod("copyDirFiles", &F::copyDirFiles)
        .StaticMethod("moveFile", &F::moveFile)
        .StaticMethod("MoveFile", &F::MoveFile)
        .StaticMethod("CopyFile", &F::CopyFile)
        .StaticMethod("getFileMd5", &F::getFileMd5)
        .StaticMethod("getFileMd5_2", &F::getFileMd5_2)
        .StaticMethod("getBytesMD5", &F::getBytesMD5)
        .StaticMethod("ReadAllFileBytes", &F::ReadAllFileBytes)
        .StaticMethod("ReadAllFileBytes_2", &F::ReadAllFileBytes_2)
        .StaticMethod("WriteFileBytes", &F::WriteFileBytes)
        .StaticMethod("WriteFileBytes_2", &F::WriteFileBytes_2)
        .StaticMethod("ReadAllFileTexts", &F::ReadAllFileTexts)
        .StaticMethod("ReadAllFileTextsWithEncode", &F::ReadAllFileTextsWithEncode)
        .StaticMethod("WriteFileTexts", &F::WriteFileTexts)
        .StaticMethod("WriteFileTextsWithEncode", &F::WriteFileTextsWithEncode)
        .StaticMethod("LockFile", &F::LockFile)
        .StaticMethod("UnlockFile", [](const std::shared_ptr<F::FileLock>& lock) { F::UnlockFile(lock); })
        .StaticMethod("IsFileLock", [](P path) { return F::IsFileLock(path); });
    reg.Class<F::FileLock>("Game.Vek.FileTools.FileLock");
}

}  // namespace

void RegisterScriptApiFiles(lua::Registry& reg) {
    RegisterFileTools(reg);
}

}  // namespace Game::Vek
