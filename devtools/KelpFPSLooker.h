// KelpFPSLooker: the developer frame-rate overlay, a component on the main object. It draws three
// text lines in the lower left corner with the immediate-mode GUI: graphics-driver and reserved
// memory, allocated memory and the script VM's heap, and the logic and render rates with the scripts' memory
// (from the script global "getLuaMemorySize", read once a second of fixed steps) and the ping the
// scripts set. Each line gets a black outline drawn from four shifted copies. Rates are counted over
// half-second windows; the windows restart whenever the overlay is enabled, so the first reading
// after a Show(true) covers only visible time. It can also load the in-game log viewer from the
// built-in template "BaseRes/Reporter" and hides it with itself. Main thread.
#pragma once

#include <array>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/imgui/GUIStyle.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "lua/FunctionHandle.h"

class KelpFPSLooker : public vessa::Behaviour {
    VESSA_OBJECT(KelpFPSLooker, vessa::Behaviour)
public:
    static constexpr float oneMB = 1048576.0f;

    static KelpFPSLooker* Instance() { return instance_.Get(); }

    static inline int adjustWidth = 0, adjustHeight = 0;
    static inline bool _bUseShadow = true;
    static inline vessa::Vector2 _shadowOffsetX{2, -2}, _shadowOffsetY{2, -2};
    static inline vessa::GUIStyle memoryStyle, renderFpsStyle, renderFpsBgStyle, logicFpsStyle;

    // Stores the adjustment and lays out the live overlay's rows again (only the height moves them).
    static void SetAdjustRect(int width, int height);
    // Stores the shadow settings for new overlays and applies them to the live one.
    static void SetShadow(bool bUse, const vessa::Vector2& newOffsetX, const vessa::Vector2& newOffsetY);
    // Back to the start values (tests).
    static void ResetStatics();

    void SetShadowArgs(bool bUse, const vessa::Vector2& newOffsetX, const vessa::Vector2& newOffsetY);
    // Instantiates the log viewer when there is none, then activates its object.
    void LoadReporter();
    // The preference "Debug_Fps_Keep_Show" is above 0.
    bool IsLoadReporter() const;
    void Show(bool isShow);
    void SetNetDelay(float delay) { netDelayValue = delay; }

    // Read by tests and tools.
    vessa::GameObject* reporter() const { return reporterObj.Get(); }
    const std::array<vessa::Rect, 4>& rows() const { return guiRect; }
    double renderRate() const { return renderfps; }
    double logicRate() const { return logicfps; }
    double luaMemoryMB() const { return luaMemory; }

    // Reads the memory figures now (each GUI pass does).
    void ReadMemory();
    // The lines as drawn: row 0, 1 and 2.
    std::string MemoryLine() const;
    std::string HeapLine() const;
    std::string RateLine() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnGUI() override;
    void OnDestroy() override;

private:
    void SetRect();
    void ReadLuaMemory();
    void DrawRow(int row, const std::string& text, const vessa::GUIStyle& style);

    static inline vessa::Ref<KelpFPSLooker> instance_;

    std::string _sb;
    vessa::Ref<vessa::GameObject> reporterObj;
    float netDelayValue = 0;
    int recordWidth = 0, recordHeight = 0;
    // Row 0 and 1 figures in MB; a figure without a source (-1) is drawn as "n/a", never as 0.
    float totalMemory = 0, useMemory = -1, heapMemory = -1, reverseMemory = 0, gfxMemory = -1;
    std::array<vessa::Rect, 4> guiRect{};
    vessa::Rect tempRect;
    bool bUseShadow = false;
    vessa::Vector2 shadowOffsetX, shadowOffsetY;
    double renderInterval = 0.5, renderLastInterval = 0;
    int renderFrames = 0;
    double renderfps = 0;
    double luaMemory = 0;
    float luaTick = 0, calculateLuaTime = 1;
    double logicInterval = 0.5, logicLastInterval = 0;
    int logicFrames = 0;
    double logicfps = 0;
    lua::FunctionHandle getMemFunc;
};
