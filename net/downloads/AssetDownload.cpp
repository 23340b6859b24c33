#include "net/downloads/AssetDownload.h"

namespace Game::Vek {

AssetDownload::AssetDownload(std::string url_, std::string localPath_, std::optional<std::string> md5)
    : url(std::move(url_)), localPath(std::move(localPath_)), checkMd5(std::move(md5)) {}

void AssetDownload::SendWebRequest() {
    routine_.Stop();  // one run at a time: the previous one lets go of its transfer
    BundleFetchRequest rq;
    rq.url = url;
    rq.localPath = localPath;
    rq.checkMd5 = checkMd5;
    rq.priority = static_cast<int>(priority);
    rq.method = method;
    rq.crc = crc;
    rq.recompress = recompress;
    rq.deleteExceptionFile = deleteExceptionFile;
    routine_ = BundleFetch::Start(state_, std::move(rq), "AssetDownload");
}

void AssetDownload::Dispose() {
    routine_.Stop();
}

}  // namespace Game::Vek
