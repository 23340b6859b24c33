// Hide flags of render resources (materials, textures). Headless: nothing is saved or unloaded by
// the engine's asset clean-up, so the flags are only kept for the code and the tests that read them.
#pragma once

namespace vessa {

enum HideFlags {
    HideFlags_None = 0,
    HideFlags_HideInHierarchy = 1,
    HideFlags_HideInInspector = 2,
    HideFlags_DontSaveInEditor = 4,
    HideFlags_NotEditable = 8,
    HideFlags_DontSaveInBuild = 16,
    HideFlags_DontUnloadUnusedAsset = 32,
    HideFlags_DontSave = 52,
    HideFlags_HideAndDontSave = 61,
};

}  // namespace vessa
