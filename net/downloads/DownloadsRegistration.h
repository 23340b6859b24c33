// The downloads' script surface: registers HttpDownload, CustomDownloadHandler, AssetDownload,
// StreamAssetRecompress, AssetRecompress, AssetSafeRecompress and AssetRecompressManager under
// Game.Vek in one VM. The VM host calls RegisterDownloads once per VM, after the engine classes (so
// that the handler and the recompression operation find their engine bases when those are there).
#pragma once

namespace lua {
class Registry;
}

void RegisterDownloads(lua::Registry& reg);
