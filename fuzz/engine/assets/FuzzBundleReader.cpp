// fuzz_bundle_reader: any bytes through the bundle reader and, when they are a bundle, through every
// asset loader (text, images, templates with instantiation, declarations, WAV) and unload. Nothing
// may crash, leak or read out of bounds. A bundle the reader accepts must also survive being
// rewritten into the runtime form and read back identically.
//
// Seeds (fuzz/corpus/fuzz_bundle_reader/) are small bundles of every kind in the three forms, made
// with vessa-pack from a folder of tiny assets.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/BundleReader.h"
#include "engine/assets/BundleWriter.h"
#include "engine/assets/GameObjectTemplate.h"
#include "engine/log/Logger.h"
#include "engine/player/Player.h"

using namespace vessa;

namespace {
Player& Engine() {
    static Player* player = [] {
        Logger::SetStderrEnabled(false);
        return new Player(std::make_unique<ManualClock>());
    }();
    return *player;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Engine();
    std::vector<uint8_t> bytes(data, data + size);

    if (auto img = BundleReader::Read(bytes)) {
        auto again = BundleReader::Read(BundleWriter::Rewrite(*img, BundleCompression::LZ4Runtime));
        if (!again || again->entries.size() != img->entries.size() ||
            BundleReader::Crc32(again->payload()) != BundleReader::Crc32(img->payload()))
            std::abort();
    }

    if (AssetBundle* bundle = AssetBundle::LoadFromMemory(std::move(bytes))) {
        for (Object* asset : bundle->LoadAllAssets()) {
            if (auto* t = dynamic_cast<GameObjectTemplate*>(asset)) {
                if (GameObject* go = t->Instantiate()) Object::DestroyImmediate(go);
            }
        }
        bundle->GetAllAssetNames();
        bundle->Unload(true);
    }
    return 0;
}
