#include "net/downloads/AssetSafeRecompress.h"

#include "engine/assets/AssetBundle.h"
#include "net/downloads/AssetRecompressManager.h"
#include "net/downloads/DownloadFiles.h"

namespace Game::Vek {

AssetSafeRecompress::AssetSafeRecompress(std::string fromPath_, std::string toPath_)
    : fromPath(std::move(fromPath_)), toPath(std::move(toPath_)) {}

void AssetSafeRecompress::StartRecompress() {
    int run = ++state_->run;
    state_->isDone = false;
    state_->success = false;
    state_->result = "recompress not finish, no result";
    state_->option.reset();
    Settings s{DownloadFiles::Slashes(fromPath),
               DownloadFiles::Slashes(toPath),
               method,
               static_cast<int>(priority),
               crc,
               failRevert,
               deleteExceptionFile};
    if (DownloadFiles::IsRefused(s.fromPath) || DownloadFiles::IsRefused(s.toPath)) {
        state_->result = "recompress path refused";
        state_->isDone = true;
        return;
    }
    if (!AssetRecompressManager::Run(Run(state_, run, std::move(s)), "AssetSafeRecompress").valid())
        state_->isDone = true;
}

vessa::Routine AssetSafeRecompress::Run(std::shared_ptr<State> state, int run, Settings s) {
    auto current = [&] { return state->run == run; };
    if (!DownloadFiles::Exists(s.fromPath)) {
        if (current()) state->result = "recompress fromPath file not exist";
        co_await vessa::WaitForNextFrame();
        if (current()) state->isDone = true;
        co_return;
    }
    const std::string backup = s.fromPath + "_tmp";
    if (!DownloadFiles::Copy(s.fromPath, backup) || !DownloadFiles::Exists(backup)) {
        if (current()) {
            state->result = "recompress copy backup file fail";
            state->isDone = true;
        }
        co_return;
    }
    DownloadFiles::Delete(s.fromPath);
    auto op = vessa::AssetBundle::RecompressAssetBundleAsync(backup, s.toPath, s.method, s.crc, s.priority);
    if (current()) state->option = op;
    while (!op->isDone()) co_await vessa::WaitForNextFrame();
    if (current()) {
        state->success = op->success();
        state->result = std::string(op->resultName());
    }
    if (!op->success()) {
        if (s.deleteExceptionFile) DownloadFiles::Delete(s.toPath);
        if (s.failRevert) DownloadFiles::Copy(backup, s.fromPath);
    }
    DownloadFiles::Delete(backup);
    if (current()) state->isDone = true;
}

void AssetSafeRecompress::Dispose() {
    ++state_->run;
    state_->isDone = false;
    state_->success = false;
    state_->option.reset();
    state_->result.reset();
    fromPath.clear();
    toPath.clear();
}

}  // namespace Game::Vek
