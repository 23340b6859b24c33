#include "lua/FileHook.h"

#include <mutex>

#include "lua/BaseScripts.h"

namespace lua {

namespace {
std::mutex gMu;
std::shared_ptr<FileHook> gHook;
}  // namespace

void FileHook::Install(std::shared_ptr<FileHook> hook) {
    std::lock_guard lock(gMu);
    gHook = std::move(hook);
}

std::shared_ptr<FileHook> FileHook::Current() {
    {
        std::lock_guard lock(gMu);
        if (gHook) return gHook;
    }
    static const std::shared_ptr<FileHook> fallback = std::make_shared<BaseScriptsHook>();
    return fallback;
}

bool FileHook::Installed() {
    std::lock_guard lock(gMu);
    return static_cast<bool>(gHook);
}

void FileHook::DisposeInstalled() {
    std::shared_ptr<FileHook> hook;
    {
        std::lock_guard lock(gMu);
        hook.swap(gHook);
    }
    if (hook) hook->Dispose();
}

std::optional<std::string> BaseScriptsHook::ReadFile(std::string_view fileName) {
    auto s = BaseScripts::Find(fileName);
    if (!s) return std::nullopt;
    return std::string(*s);
}

}  // namespace lua
