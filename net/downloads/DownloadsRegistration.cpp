#include "net/downloads/DownloadsRegistration.h"

#include "engine/assets/AssetBundleRecompressOperation.h"
#include "engine/io/DownloadHandler.h"
#include "lua/Binding.h"
#include "net/downloads/AssetDownload.h"
#include "net/downloads/AssetRecompress.h"
#include "net/downloads/AssetRecompressManager.h"
#include "net/downloads/AssetSafeRecompress.h"
#include "net/downloads/CustomDownloadHandler.h"
#include "net/downloads/HttpDownload.h"
#include "net/downloads/StreamAssetRecompress.h"

namespace {

using namespace Game::Vek;
using OptText = std::optional<std::string>;

void RegisterHttpDownload(lua::Registry& reg) {
    reg.Class<HttpDownload>("Game.Vek.HttpDownload")
        .Constructor<>()
        .Constructor<std::string, std::string>()
        .StaticField("httpVersion", &HttpDownload::httpVersion)
        .StaticField("DefaultUserAgent", &HttpDownload::DefaultUserAgent)
        .StaticField("buffSize", &HttpDownload::buffSize)
        .StaticField("DefaultFlushWriteBytes", &HttpDownload::DefaultFlushWriteBytes)
        .StaticMethod("SetThreadPoolParams", &HttpDownload::SetThreadPoolParams)
        .Field("useThreadPool", &HttpDownload::useThreadPool)
        .Field("threadPriority", &HttpDownload::threadPriority)
        .Field("deleteExceptionFile", &HttpDownload::deleteExceptionFile)
        .Field("bKeeyBytes", &HttpDownload::bKeeyBytes)
        .Field("dynamicCheckMD5", &HttpDownload::dynamicCheckMD5)
        .Field("requestTimeOut", &HttpDownload::requestTimeOut)
        .Field("readWriteTimeOut", &HttpDownload::readWriteTimeOut)
        .Field("createTempFile", &HttpDownload::createTempFile)
        .Field("flushBytesValue", &HttpDownload::flushBytesValue)
        .Field("writeBufferValue", &HttpDownload::writeBufferValue)
        .Field("writeAsync", &HttpDownload::writeAsync)
        .Field("flushToDisk", &HttpDownload::flushToDisk)
        .Field("limitSpeed", &HttpDownload::limitSpeed)
        .Field("url", &HttpDownload::url)
        .Field("savePath", &HttpDownload::savePath)
        .Method("SendWebRequest", &HttpDownload::SendWebRequest)
        .Method("Dispose", &HttpDownload::Dispose)
        .Property("isDone", &HttpDownload::isDone)
        .Property("error", &HttpDownload::error)
        .Property("errorCode", &HttpDownload::errorCode)
        .Property("errorMsg", &HttpDownload::errorMsg)
        .Property("totalSize", &HttpDownload::totalSize)
        .Property("downloadSize", &HttpDownload::downloadSize)
        .Property("progress", &HttpDownload::progress)
        .Property("data", &HttpDownload::data)
        .Property("md5", &HttpDownload::md5)
        .Property("downSpeed", &HttpDownload::downSpeed);
}

template <class T>
void AddHandlerMembers(lua::ClassBuilder<T> cls) {
    cls.template Constructor<>()
        .Method("Init", &CustomDownloadHandler::Init)
        .Method("Clear", &CustomDownloadHandler::Clear)
        .Field("useXorDecodeBytes", &CustomDownloadHandler::useXorDecodeBytes)
        .Field("useAesDecodeBytes", &CustomDownloadHandler::useAesDecodeBytes)
        .Field("aesDecodeKey", &CustomDownloadHandler::aesDecodeKey)
        .Property("md5", [](const CustomDownloadHandler& h) { return h.md5(); })
        .Property("receiveSize", &CustomDownloadHandler::receiveSize);
}

void RegisterHandler(lua::Registry& reg) {
    // The engine's web request binding takes any registered DownloadHandler; derive from it when it
    // is there, so scripts can hand this handler to a request of their own.
    if (reg.ClassOf<vessa::DownloadHandler>())
        AddHandlerMembers(
            reg.Class<CustomDownloadHandler, vessa::DownloadHandler>("Game.Vek.CustomDownloadHandler"));
    else
        AddHandlerMembers(reg.Class<CustomDownloadHandler>("Game.Vek.CustomDownloadHandler"));
}

void RegisterBundleJobs(lua::Registry& reg) {
    reg.Class<AssetDownload>("Game.Vek.AssetDownload")
        .Constructor<std::string, std::string, OptText>()
        .Field("url", &AssetDownload::url)
        .Field("localPath", &AssetDownload::localPath)
        .Field("checkMd5", &AssetDownload::checkMd5)
        .Field("priority", &AssetDownload::priority)
        .Field("method", &AssetDownload::method)
        .Field("crc", &AssetDownload::crc)
        .Field("recompress", &AssetDownload::recompress)
        .Field("deleteExceptionFile", &AssetDownload::deleteExceptionFile)
        .Method("SendWebRequest", &AssetDownload::SendWebRequest)
        .Method("Dispose", &AssetDownload::Dispose)
        .Property("isDone", &AssetDownload::isDone)
        .Property("error", &AssetDownload::error)
        .Property("errorCode", &AssetDownload::errorCode)
        .Property("errorMsg", [](const AssetDownload& j) { return j.errorMsg(); });

    reg.Class<StreamAssetRecompress>("Game.Vek.StreamAssetRecompress")
        .Constructor<std::string, std::string, OptText, std::string, std::string>()
        .Field("streamPath", &StreamAssetRecompress::streamPath)
        .Field("localPath", &StreamAssetRecompress::localPath)
        .Field("checkMd5", &StreamAssetRecompress::checkMd5)
        .Field("bundleName", &StreamAssetRecompress::bundleName)
        .Field("suffix", &StreamAssetRecompress::suffix)
        .Field("priority", &StreamAssetRecompress::priority)
        .Field("method", &StreamAssetRecompress::method)
        .Field("crc", &StreamAssetRecompress::crc)
        .Field("deleteExceptionFile", &StreamAssetRecompress::deleteExceptionFile)
        .Field("bRecompressAsset", &StreamAssetRecompress::bRecompressAsset)
        .Method("StartRecompress", &StreamAssetRecompress::StartRecompress)
        .Method("Dispose", &StreamAssetRecompress::Dispose)
        .Property("isDone", &StreamAssetRecompress::isDone)
        .Property("error", &StreamAssetRecompress::error)
        .Property("errorCode", &StreamAssetRecompress::errorCode)
        .Property("errorMsg", [](const StreamAssetRecompress& j) { return j.errorMsg(); });
}

void RegisterRecompressJobs(lua::Registry& reg) {
    // `option` hands scripts the engine's operation; give it a class when the engine binding has not.
    if (!reg.ClassOf<vessa::AssetBundleRecompressOperation>()) {
        using Op = vessa::AssetBundleRecompressOperation;
        reg.Class<Op>("VessaEngine.AssetBundleRecompressOperation")
            .Property("isDone", [](const Op& o) { return o.isDone(); })
            .Property("progress", [](const Op& o) { return o.progress(); })
            .Property("success", [](const Op& o) { return o.success(); })
            .Property("result", [](const Op& o) { return o.result(); })
            .Property("humanReadableResult", [](const Op& o) { return o.humanReadableResult(); });
    }
    reg.Class<AssetRecompress>("Game.Vek.AssetRecompress")
        .Constructor<std::string, std::string>()
        .Field("fromPath", &AssetRecompress::fromPath)
        .Field("toPath", &AssetRecompress::toPath)
        .Field("method", &AssetRecompress::method)
        .Field("priority", &AssetRecompress::priority)
        .Field("crc", &AssetRecompress::crc)
        .Field("failRevert", &AssetRecompress::failRevert)
        .Field("deleteExceptionFile", &AssetRecompress::deleteExceptionFile)
        .Method("StartRecompress", &AssetRecompress::StartRecompress)
        .Method("Dispose", &AssetRecompress::Dispose)
        .Property("isDone", &AssetRecompress::isDone)
        .Property("option", [](const AssetRecompress& j) { return j.option(); })
        .Property("success", &AssetRecompress::success)
        .Property("result", &AssetRecompress::result);

    reg.Class<AssetSafeRecompress>("Game.Vek.AssetSafeRecompress")
        .Constructor<std::string, std::string>()
        .Field("fromPath", &AssetSafeRecompress::fromPath)
        .Field("toPath", &AssetSafeRecompress::toPath)
        .Field("method", &AssetSafeRecompress::method)
        .Field("priority", &AssetSafeRecompress::priority)
        .Field("crc", &AssetSafeRecompress::crc)
        .Field("failRevert", &AssetSafeRecompress::failRevert)
        .Field("deleteExceptionFile", &AssetSafeRecompress::deleteExceptionFile)
        .Method("StartRecompress", &AssetSafeRecompress::StartRecompress)
        .Method("Dispose", &AssetSafeRecompress::Dispose)
        .Property("isDone", &AssetSafeRecompress::isDone)
        .Property("success", &AssetSafeRecompress::success)
        .Property("option", [](const AssetSafeRecompress& j) { return j.option(); })
        .Property("result", [](const AssetSafeRecompress& j) { return j.result(); });

    reg.Class<AssetRecompressManager>("Game.Vek.AssetRecompressManager")
        .StaticProperty("Instance", &AssetRecompressManager::Instance);
}

}  // namespace

void RegisterDownloads(lua::Registry& reg) {
    RegisterHttpDownload(reg);
    RegisterHandler(reg);
    RegisterBundleJobs(reg);
    RegisterRecompressJobs(reg);
}
