// The process-wide registry from shader name to shader. Scripts hand it the shader bundles they load;
// every screen effect and render component asks it for its shaders by name. A name no bundle
// registered falls back to the engine's lookup (Shader::Find), so shaders that ship with the client
// keep working. Entries hold the shader weakly: after its bundle is unloaded with its objects a
// registered name reads none (and does not fall back, since it is registered). Enumeration is in
// registration order. Main thread only.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/assets/Shader.h"
#include "engine/core/Object.h"

namespace vessa {
class AssetBundle;
}

class ShaderManager {
public:
    ShaderManager() = default;

    // The registry every component consults; a constructed one is separate and empty.
    static ShaderManager& Instance();

    void SetReady(bool isReady) { m_isReady = isReady; }
    bool IsReady() const { return m_isReady; }

    // Registers every shader of the bundle in the bundle's order (the first of a name wins, within and
    // across bundles), then warms up all shaders once and every variant collection of the bundle.
    void LoadShaderFromAssetbundle(vessa::AssetBundle& assetBundle);

    void AddShader(std::string_view name, vessa::Shader* shader);  // only when absent
    void RemoveShader(std::string_view name);                      // when present
    void ClearAll();
    void ReplaceShader(std::string_view name, vessa::Shader* shader);  // only when present
    bool ContainShader(std::string_view name) const;
    // The registered shader (none once destroyed); for an unregistered name the engine's lookup.
    vessa::Shader* GetShader(std::string_view name) const;
    vessa::Shader* GetDicShader(std::string_view name) const;  // registry only
    std::vector<vessa::Shader*> GetDicShaders() const;         // in order (a destroyed one is none)
    std::vector<std::string> GetDicShaderNames() const;
    int Count() const { return static_cast<int>(entries_.size()); }

private:
    struct Entry {
        std::string name;
        vessa::Ref<vessa::Shader> shader;
    };
    const Entry* Find(std::string_view name) const;

    std::vector<Entry> entries_;                     // registration order
    std::unordered_map<std::string, size_t> index_;  // name -> position in entries_
    bool m_isReady = false;
};
