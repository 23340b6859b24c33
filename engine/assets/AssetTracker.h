// The assets the asset system created (from bundles and built-in resources), by instance id, so
// that Resources::UnloadUnusedAssets can find the unused ones. Holding ids rather than handles keeps
// the tracker itself from counting as a user. Main thread only.
#pragma once

namespace vessa {

class Object;

class AssetTracker {
public:
    static void Track(Object* asset);
    // Destroys every tracked asset that no handle (Ref) holds any more, repeating while that frees
    // more (a material released its texture). Returns how many were destroyed.
    static int DestroyUnused();
    static int TrackedCount();
};

}  // namespace vessa
