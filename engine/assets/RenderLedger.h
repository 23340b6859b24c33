// The ledger of the render model: the live render resources (materials, targets, temporaries out of
// the pool, command buffers, meshes) with the code that made each. "The code" is the innermost
// MakerScope open when the resource was made; cameras open one named after the component whose
// callback runs, so a material made inside PostProcessingBehaviour.OnRenderImage is booked to
// "PostProcessingBehaviour". Entries of destroyed objects drop out on the next query; the ledger
// holds instance ids only and keeps nothing alive. Main thread only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vessa {

enum class RenderResourceKind { Material, Target, Temporary, CommandBuffer, Mesh };

class RenderLedger {
public:
    // Books a resource to the current maker; Untrack takes it off (for temporaries given back).
    static void Track(RenderResourceKind kind, int instanceId);
    static void Untrack(RenderResourceKind kind, int instanceId);

    static int Count(RenderResourceKind kind);
    static int Count(RenderResourceKind kind, std::string_view maker);
    // One line per kind with entries: "Material 2 (PostProcessingBehaviour 1, unattributed 1)".
    static std::string Text();
    static std::string_view KindName(RenderResourceKind kind);
    static const std::string& currentMaker();
    static void ResetForTests();

    class MakerScope {
    public:
        explicit MakerScope(std::string maker);
        ~MakerScope();
        MakerScope(const MakerScope&) = delete;
        MakerScope& operator=(const MakerScope&) = delete;
    };
};

}  // namespace vessa
