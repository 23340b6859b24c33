// Turns one packed asset (its kind and bytes) into its engine object: the kinds' loaders in one
// place. References to other assets go through the resolver (the same bundle). Failures are
// logged with the asset's name and give none; a half-built object is destroyed again.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "engine/assets/AssetKind.h"
#include "engine/assets/DeclaredAssetReader.h"

namespace vessa {

class Object;

class AssetDecoder {
public:
    // `assetName` is the table name; the object is named after its last path segment.
    static Object* Decode(AssetKind kind, const std::string& assetName, std::span<const uint8_t> data,
                          const DeclaredAssetReader::Resolver& resolve);
    // "Lua/LuaCore" -> "LuaCore".
    static std::string ShortName(const std::string& assetName);
};

}  // namespace vessa
