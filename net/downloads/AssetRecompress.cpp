#include "net/downloads/AssetRecompress.h"

#include "engine/assets/AssetBundle.h"
#include "net/downloads/AssetRecompressManager.h"
#include "net/downloads/DownloadFiles.h"

namespace Game::Vek {

AssetRecompress::AssetRecompress(std::string fromPath_, std::string toPath_)
    : fromPath(std::move(fromPath_)), toPath(std::move(toPath_)) {}

std::string AssetRecompress::result() const {
    if (!state_->option) return "recompress option is null, no result";
    return std::string(state_->option->resultName());
}

void AssetRecompress::StartRecompress() {
    int run = ++state_->run;
    state_->isDone = false;
    state_->option.reset();
    Settings s{DownloadFiles::Slashes(fromPath),
               DownloadFiles::Slashes(toPath),
               method,
               static_cast<int>(priority),
               crc,
               failRevert,
               deleteExceptionFile};
    if (DownloadFiles::IsRefused(s.fromPath) || DownloadFiles::IsRefused(s.toPath) ||
        !AssetRecompressManager::Run(Run(state_, run, std::move(s)), "AssetRecompress").valid())
        state_->isDone = true;  // nothing started: no operation, no result
}

vessa::Routine AssetRecompress::Run(std::shared_ptr<State> state, int run, Settings s) {
    const std::string tempPath = s.fromPath + "_tmp";
    DownloadFiles::Delete(tempPath);
    if (DownloadFiles::Exists(s.fromPath)) DownloadFiles::Move(s.fromPath, tempPath);
    if (!DownloadFiles::Exists(tempPath)) {
        if (state->run == run) state->isDone = true;
        co_return;
    }
    auto op = vessa::AssetBundle::RecompressAssetBundleAsync(tempPath, s.toPath, s.method, s.crc, s.priority);
    if (state->run == run) state->option = op;
    while (!op->isDone()) co_await vessa::WaitForNextFrame();
    if (!op->success()) {
        if (s.deleteExceptionFile) DownloadFiles::Delete(s.toPath);
        if (s.failRevert) {
            DownloadFiles::Delete(s.fromPath);
            DownloadFiles::Move(tempPath, s.fromPath);
        }
    }
    DownloadFiles::Delete(tempPath);
    if (state->run == run) state->isDone = true;
}

void AssetRecompress::Dispose() {
    ++state_->run;
    state_->isDone = false;
    state_->option.reset();
    fromPath.clear();
    toPath.clear();
}

}  // namespace Game::Vek
