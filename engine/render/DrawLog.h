// The per-frame draw log of the render model: every blit, copy, depth copy and executed command of
// a command buffer appends one entry, cleared at the start of each frame. What an entry holds
// depends on the record level:
//   Off      nothing is appended (targets still get their content; errors are still listed);
//   Summary  what ran (kind, shader, pass, command), where from and into (ids and generations);
//   Full     also the destination's content after it and a snapshot of the material (shader,
//            keywords, values) and of the global state.
// The client runs at Summary; tests run at Full (the default). Entries hold instance ids,
// generations, names and shared immutable snapshots, never pointers to live objects, so recording
// keeps nothing alive. The log keeps at most kMaxEntries entries a frame and counts the rest.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/GlobalShaderState.h"
#include "engine/assets/Material.h"
#include "engine/render/RenderContent.h"

namespace vessa {

enum class RecordLevel { Off = 0, Summary = 1, Full = 2 };

enum class DrawKind {
    Copy,       // plain copy, no material
    Blit,       // a material drawn over a source (one pass or all)
    DepthCopy,  // the depth surface of a target copied into another target
    Command,    // a non-drawing command of a command buffer (temporaries, globals, clears)
    Resolve,    // a camera's image-effect output handed to its real target
};

struct DrawLogEntry {
    DrawKind kind = DrawKind::Copy;
    int frame = 0;
    std::string camera;         // the camera rendering, or ""
    std::string commandBuffer;  // the command buffer that ran it, or ""
    std::string event;          // its camera event, or ""
    std::string what;           // shader name, or the command ("GetTemporaryRT _ScreenCopyTexture 640x360")
    int pass = -1;              // -1: every pass
    int sourceId = 0;           // 0: none
    uint32_t sourceGeneration = 0;
    int destinationId = 0;  // 0: the screen
    uint32_t destinationGeneration = 0;
    ContentRef content;  // the destination's content after the entry
    // Full only.
    std::shared_ptr<const MaterialSnapshot> material;
    std::shared_ptr<const GlobalShaderSnapshot> globals;

    // "Blit Hidden/Uber -> TempBuffer#12 = Uber[BLOOM](Copy(Scene(Main,3)))" (the destination named as
    // it is now; "screen" for none).
    std::string Text() const;
};

class DrawLog {
public:
    static constexpr size_t kMaxEntries = 200000;

    static RecordLevel level();
    static void set_level(RecordLevel level);
    static bool recording() { return level() != RecordLevel::Off; }

    static void Append(DrawLogEntry entry);
    static const std::vector<DrawLogEntry>& entries();
    static int dropped();
    static void Clear();
    // Every entry's Text(), one a line.
    static std::string Text();
    static const char* KindName(DrawKind kind);
};

}  // namespace vessa
