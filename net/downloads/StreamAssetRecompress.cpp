#include "net/downloads/StreamAssetRecompress.h"

#include "launcher/resources/EorEncrypt.h"

namespace Game::Vek {

StreamAssetRecompress::StreamAssetRecompress(std::string streamPath_, std::string localPath_,
                                             std::optional<std::string> md5, std::string bundleName_,
                                             std::string suffix_)
    : streamPath(std::move(streamPath_)),
      localPath(std::move(localPath_)),
      checkMd5(std::move(md5)),
      bundleName(std::move(bundleName_)),
      suffix(std::move(suffix_)) {}

void StreamAssetRecompress::StartRecompress() {
    routine_.Stop();  // one run at a time: the previous one lets go of its transfer
    BundleFetchRequest rq;
    rq.url = streamPath;
    rq.localPath = localPath;
    rq.checkMd5 = checkMd5;
    rq.priority = static_cast<int>(priority);
    rq.method = method;
    rq.crc = crc;
    rq.recompress = bRecompressAsset;
    rq.deleteExceptionFile = deleteExceptionFile;
    const Resource::EorEncrypt& cipher = Resource::EorEncrypt::Instance();
    rq.useXor = cipher.IsXorEncrypt();
    rq.useAes = cipher.IsAesEncrypt();
    rq.aesKey = cipher.GetResHashKey(bundleName, suffix);
    rq.missingText = "Load Stream Asset File Error";
    rq.md5Label = "checkmd5";
    routine_ = BundleFetch::Start(state_, std::move(rq), "StreamAssetRecompress");
}

void StreamAssetRecompress::Dispose() {
    routine_.Stop();
}

}  // namespace Game::Vek
