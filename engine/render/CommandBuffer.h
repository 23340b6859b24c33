// A named list of render commands, recorded once and run by a camera at a camera event (or at once
// by ExecuteCommandBuffer). Commands name their targets by RenderTargetIdentifier and resolve them
// only when they run, so a recorded buffer keeps no object alive. Running appends one draw-log entry
// per command.
//
// Temporaries: GetTemporaryRT takes a pooled target for a property id; a negative width or height
// -n means the camera's pixel size divided by n (-1: full, -2: half), 0 is refused with an error
// entry. A temporary the buffer does not release itself is released when the camera's render ends
// (so materials drawn later in that render can still sample it). Booked in the RenderLedger.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Material.h"
#include "engine/assets/Texture.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/render/RenderTargetIdentifier.h"
#include "engine/render/RenderTexture.h"

namespace vessa {

class Camera;

// What a running buffer needs from its camera render.
struct CommandContext {
    Camera* camera = nullptr;
    Ref<RenderTexture> cameraTarget;  // none: the screen
    int cameraWidth = 1, cameraHeight = 1;
    const char* event = nullptr;
    // A temporary got by property id during this render, with the hand-out it was.
    struct Held {
        int nameId = 0;
        Ref<RenderTexture> rt;
        uint32_t generation = 0;
        // Still this hand-out (not given back and handed to someone else meanwhile).
        RenderTexture* Current() const;
    };
    std::vector<Held> temporaries;
    // Gives back every temporary still held as the hand-out it got (the owner calls it at the end).
    void ReleaseAll();
};

class CommandBuffer : public Object {
    VESSA_OBJECT(CommandBuffer, Object)
public:
    enum class Op {
        GetTemporaryRT,
        ReleaseTemporaryRT,
        Blit,
        SetGlobalTexture,
        SetGlobalValue,
        EnableKeyword,
        DisableKeyword,
        ClearRenderTarget,
        SetRenderTarget
    };
    struct Command {
        Op op = Op::Blit;
        RenderTargetIdentifier a, b;  // source / destination, or the one target
        int nameId = 0;
        int width = 0, height = 0, depth = 0;
        FilterMode filter = FilterMode::Point;
        RenderTextureFormat format = RenderTextureFormat::Default;
        Ref<Material> material;
        int pass = -1;
        bool clearDepth = false, clearColor = false;
        Color color;
        ShaderValue value;
        std::string keyword;
    };

    CommandBuffer();

    void GetTemporaryRT(int nameId, int width, int height, int depthBuffer = 0,
                        FilterMode filter = FilterMode::Point,
                        RenderTextureFormat format = RenderTextureFormat::Default);
    void GetTemporaryRT(std::string_view name, int width, int height, int depthBuffer = 0,
                        FilterMode filter = FilterMode::Point,
                        RenderTextureFormat format = RenderTextureFormat::Default) {
        GetTemporaryRT(ShaderPropertyIds::ToId(name), width, height, depthBuffer, filter, format);
    }
    void ReleaseTemporaryRT(int nameId);
    void ReleaseTemporaryRT(std::string_view name) { ReleaseTemporaryRT(ShaderPropertyIds::ToId(name)); }
    void Blit(const RenderTargetIdentifier& source, const RenderTargetIdentifier& dest);
    void Blit(const RenderTargetIdentifier& source, const RenderTargetIdentifier& dest, Material* mat,
              int pass = -1);
    void Blit(Texture* source, const RenderTargetIdentifier& dest, Material* mat = nullptr, int pass = -1);
    void SetGlobalTexture(int nameId, const RenderTargetIdentifier& value);
    void SetGlobalTexture(std::string_view name, const RenderTargetIdentifier& value) {
        SetGlobalTexture(ShaderPropertyIds::ToId(name), value);
    }
    void SetGlobalFloat(int nameId, float v);
    void SetGlobalVector(int nameId, const Vector4& v);
    void SetGlobalMatrix(int nameId, const Matrix4x4& m);
    void EnableShaderKeyword(std::string keyword);
    void DisableShaderKeyword(std::string keyword);
    void ClearRenderTarget(bool clearDepth, bool clearColor, const Color& background);
    void SetRenderTarget(const RenderTargetIdentifier& target);

    // Empties the buffer (it stays usable).
    void Clear() { commands_.clear(); }
    // Empties the buffer and destroys it at the end of the frame; cameras skip it from now on.
    void Dispose();
    bool isDisposed() const { return disposed_; }
    int sizeInBytes() const { return static_cast<int>(commands_.size() * sizeof(Command)); }
    const std::vector<Command>& commands() const { return commands_; }

    // Runs every command in order.
    void Execute(CommandContext& ctx) const;

private:
    std::vector<Command> commands_;
    bool disposed_ = false;
};

}  // namespace vessa
