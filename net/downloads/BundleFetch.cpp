#include "net/downloads/BundleFetch.h"

#include "engine/assets/AssetBundle.h"
#include "engine/io/WebRequest.h"
#include "net/downloads/AssetRecompressManager.h"
#include "net/downloads/CustomDownloadHandler.h"
#include "net/downloads/DownloadFiles.h"

namespace Game::Vek {

namespace {

// Lets go of the request and the handler's file on every way out of the routine, stopping included.
struct TransferGuard {
    std::shared_ptr<vessa::WebRequest> request;
    std::shared_ptr<CustomDownloadHandler> handler;
    void Release() {
        if (handler) handler->Clear();
        if (request) request->Dispose();
        handler.reset();
        request.reset();
    }
    ~TransferGuard() { Release(); }
};

}  // namespace

void BundleFetch::End(BundleFetchState& state, int code, std::optional<std::string> message) {
    state.errorCode = code;
    state.errorMsg = std::move(message);
    state.error = code != 0;
    state.isDone = true;
}

vessa::RoutineHandle BundleFetch::Start(const std::shared_ptr<BundleFetchState>& state,
                                        BundleFetchRequest request, const char* name) {
    *state = BundleFetchState{};
    state->error = true;
    vessa::RoutineHandle handle = AssetRecompressManager::Run(Run(state, std::move(request)), name);
    if (!handle.valid()) End(*state, -2, "AssetRecompressManager is not available");
    return handle;
}

vessa::Routine BundleFetch::Run(std::shared_ptr<BundleFetchState> state, BundleFetchRequest rq) {
    TransferGuard guard;
    guard.handler = std::make_shared<CustomDownloadHandler>();
    guard.handler->useXorDecodeBytes = rq.useXor;
    guard.handler->useAesDecodeBytes = rq.useAes;
    guard.handler->aesDecodeKey = rq.aesKey;
    const std::string localPath = DownloadFiles::Slashes(rq.localPath);
    if (!guard.handler->Init(localPath)) {
        End(*state, -3, rq.missingText);
        co_return;
    }
    guard.request = vessa::WebRequest::Get(rq.url);
    guard.request->disposeDownloadHandlerOnDispose = false;
    guard.request->set_downloadHandler(guard.handler);
    guard.request->SendWebRequest();
    while (!guard.request->isDone()) co_await vessa::WaitForNextFrame();

    if (guard.request->result() != vessa::WebRequest::Result::Success) {
        std::string text = guard.request->error();
        std::string tempPath = guard.handler->tempPath();
        guard.Release();
        if (rq.deleteExceptionFile) DownloadFiles::Delete(tempPath);
        End(*state, -2, std::move(text));
        co_return;
    }
    if (!DownloadFiles::Exists(localPath)) {
        End(*state, -3, rq.missingText);
        co_return;
    }
    const std::string md5 = guard.handler->md5();
    const int received = guard.handler->receiveSize();
    guard.Release();
    if (!rq.checkMd5 || md5 != *rq.checkMd5) {
        if (rq.deleteExceptionFile) DownloadFiles::Delete(localPath);
        End(*state, -4,
            "md5 error localsize:" + std::to_string(received) + " localmd5:" + md5 + " " + rq.md5Label + ":" +
                rq.checkMd5.value_or(""));
        co_return;
    }
    if (!rq.recompress) {
        End(*state, 0, std::nullopt);
        co_return;
    }

    const std::string tempPath = localPath + "_tmp";
    DownloadFiles::Delete(tempPath);
    DownloadFiles::Move(localPath, tempPath);
    std::shared_ptr<vessa::AssetBundleRecompressOperation> op;
    if (DownloadFiles::Exists(tempPath))
        op = vessa::AssetBundle::RecompressAssetBundleAsync(tempPath, localPath, rq.method, rq.crc,
                                                            rq.priority);
    while (op && !op->isDone()) co_await vessa::WaitForNextFrame();
    DownloadFiles::Delete(tempPath);
    if (op && op->success()) {
        End(*state, 0, std::nullopt);
        co_return;
    }
    if (rq.deleteExceptionFile) DownloadFiles::Delete(localPath);
    // No operation means the file could not be set aside for it: the engine calls that a missing source.
    std::string name = op ? std::string(op->resultName())
                          : std::string(vessa::AssetBundleRecompressResultName(
                                vessa::AssetBundleRecompressResult::SourceMissing));
    End(*state, -5, "recompress error:" + name);
}

}  // namespace Game::Vek
