#include "devtools/KelpFPSLooker.h"

#include <cmath>
#include <exception>
#include <optional>

#include "devtools/LogViewer.h"
#include "engine/assets/GameObjectTemplate.h"
#include "engine/assets/Resources.h"
#include "engine/imgui/GUI.h"
#include "engine/log/Debug.h"
#include "engine/platform/Screen.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/profiling/Profiler.h"
#include "engine/time/Time.h"
#include "launcher/settings/PluginNameDefine.h"
#include "lua/State.h"
#include "script_runtime/LuaManager.h"

using vessa::GUI;
using vessa::Rect;
using vessa::Vector2;

namespace {

// The overlay's "{0:0}": whole numbers, halves away from zero.
std::string Whole(double v) {
    return std::to_string(std::llround(v));
}

}  // namespace

void KelpFPSLooker::SetAdjustRect(int width, int height) {
    adjustWidth = width;
    adjustHeight = height;
    if (KelpFPSLooker* live = Instance()) live->SetRect();
}

void KelpFPSLooker::SetShadow(bool bUse, const Vector2& newOffsetX, const Vector2& newOffsetY) {
    _bUseShadow = bUse;
    _shadowOffsetX = newOffsetX;
    _shadowOffsetY = newOffsetY;
    if (KelpFPSLooker* live = Instance()) live->SetShadowArgs(bUse, newOffsetX, newOffsetY);
}

void KelpFPSLooker::ResetStatics() {
    adjustWidth = adjustHeight = 0;
    _bUseShadow = true;
    _shadowOffsetX = Vector2(2, -2);
    _shadowOffsetY = Vector2(2, -2);
    memoryStyle = renderFpsStyle = renderFpsBgStyle = logicFpsStyle = vessa::GUIStyle();
}

void KelpFPSLooker::SetShadowArgs(bool bUse, const Vector2& newOffsetX, const Vector2& newOffsetY) {
    bUseShadow = bUse;
    shadowOffsetX = newOffsetX;
    shadowOffsetY = newOffsetY;
}

void KelpFPSLooker::Awake() {
    instance_ = this;
    _sb.reserve(512);
}

void KelpFPSLooker::OnEnable() {
    // A window left open while the overlay was hidden would average the first reading over the
    // hidden time; both windows start again now.
    double now = vessa::Time::realtimeSinceStartupAsDouble();
    renderLastInterval = logicLastInterval = now;
    renderFrames = logicFrames = 0;
}

void KelpFPSLooker::Start() {
    for (vessa::GUIStyle* s : {&memoryStyle, &renderFpsStyle, &renderFpsBgStyle, &logicFpsStyle})
        s->set_fontSize(20);
    memoryStyle.normal.textColor = vessa::Color::yellow();
    renderFpsBgStyle.normal.textColor = vessa::Color::black();
    SetRect();
    if (IsLoadReporter()) LoadReporter();
    SetShadowArgs(_bUseShadow, _shadowOffsetX, _shadowOffsetY);
}

void KelpFPSLooker::OnDestroy() {
    if (instance_.Get() == this) instance_ = nullptr;
    if (vessa::GameObject* r = reporterObj.Get()) vessa::Object::Destroy(r);
    reporterObj = nullptr;
    getMemFunc = lua::FunctionHandle();
}

void KelpFPSLooker::SetRect() {
    recordWidth = vessa::Screen::width();
    recordHeight = vessa::Screen::height();
    float h = static_cast<float>(recordHeight + adjustHeight);
    static constexpr float kWidths[4] = {600, 600, 300, 300};
    for (int i = 0; i < 4; ++i) guiRect[i] = Rect(10, h - 50 - 30.0f * i, kWidths[i], 30);
}

void KelpFPSLooker::LoadReporter() {
    if (!LogViewer::Instance()) {
        if (auto* tmpl = vessa::Resources::Load<vessa::GameObjectTemplate>("BaseRes/Reporter")) {
            if (vessa::GameObject* go = tmpl->Instantiate()) go->set_name("Reporter");
        }
    }
    if (LogViewer* viewer = LogViewer::Instance()) reporterObj = viewer->gameObject();
    if (vessa::GameObject* r = reporterObj.Get()) r->SetActive(true);
}

bool KelpFPSLooker::IsLoadReporter() const {
    return vessa::PlayerPrefs::GetInt(PluginNameDefine::Debug_Fps_Keep_Show, 0) > 0;
}

void KelpFPSLooker::Show(bool isShow) {
    set_enabled(isShow);
    vessa::GameObject* r = reporterObj.Get();
    if (r && r->activeSelf() != isShow) r->SetActive(isShow);
}

void KelpFPSLooker::Update() {
    ++renderFrames;
    double now = vessa::Time::realtimeSinceStartupAsDouble();
    if (renderLastInterval + renderInterval < now) {
        renderfps = renderFrames / (now - renderLastInterval);
        renderFrames = 0;
        renderLastInterval = now;
    }
    if (recordWidth != vessa::Screen::width() || recordHeight != vessa::Screen::height()) SetRect();
}

void KelpFPSLooker::FixedUpdate() {
    ++logicFrames;
    double now = vessa::Time::realtimeSinceStartupAsDouble();
    if (logicLastInterval + logicInterval < now) {
        logicfps = logicFrames / (now - logicLastInterval);
        logicFrames = 0;
        logicLastInterval = now;
    }
    luaTick += vessa::Time::fixedDeltaTime();
    if (luaTick > calculateLuaTime) {
        luaTick = 0;
        ReadLuaMemory();
    }
}

void KelpFPSLooker::ReadLuaMemory() {
    Game::Vek::LuaManager* host = Game::Vek::LuaManager::Instance();
    lua::State* state = host ? host->luaState() : nullptr;
    if (!state || state->disposed()) return;
    if (!getMemFunc.IsEmpty() && !getMemFunc.IsAlive()) getMemFunc = lua::FunctionHandle();
    if (getMemFunc.IsEmpty()) getMemFunc = state->GetFunction("getLuaMemorySize", false);
    if (!getMemFunc.IsAlive()) return;
    try {
        std::vector<lua::Value> results = getMemFunc.CallResults();
        if (!results.empty() && results[0].IsNumber()) luaMemory = results[0].AsNumber() / 1024;
    } catch (const std::exception& e) {
        // A failing probe keeps the last reading on screen; the overlay must not stop the frame.
        vessa::Debug::LogException(e, "KelpFPSLooker getLuaMemorySize");
    }
}

// The figures and their sources (docs/devtools.md, "Memory counters"):
//   total, reverse: the C allocator's bytes in use and held from the system (vessa::Profiler);
//   use: the script VM's heap in use, from the VM host (none without a VM);
//   heap: the managed heap's size, which this engine does not have;
//   gfx: graphics memory, which has no source: no pixels are held headless and the render
//        ledger counts resources, not bytes.
void KelpFPSLooker::ReadMemory() {
    totalMemory = static_cast<float>(vessa::Profiler::GetTotalAllocatedMemory()) / oneMB;
    reverseMemory = static_cast<float>(vessa::Profiler::GetTotalReservedMemory()) / oneMB;
    Game::Vek::LuaManager* host = Game::Vek::LuaManager::Instance();
    std::optional<int64_t> vmHeap = host ? host->heapBytes() : std::nullopt;
    useMemory = vmHeap ? static_cast<float>(*vmHeap) / oneMB : -1;
    heapMemory = -1;
    gfxMemory = -1;
}

namespace {
std::string Figure(float mb) {
    return mb < 0 ? std::string("n/a") : Whole(mb) + "MB";
}
}  // namespace

std::string KelpFPSLooker::MemoryLine() const {
    return "gfx:" + Figure(gfxMemory) + " reverse:" + Figure(reverseMemory);
}

std::string KelpFPSLooker::HeapLine() const {
    return "total:" + Figure(totalMemory) + " use:" + Figure(useMemory) + " heap:" + Figure(heapMemory);
}

std::string KelpFPSLooker::RateLine() const {
    return "lps:" + Whole(logicfps) + " rps:" + Whole(renderfps) + " lua:" + Whole(luaMemory) +
           "MB ping:" + Whole(netDelayValue) + "ms";
}

void KelpFPSLooker::DrawRow(int row, const std::string& text, const vessa::GUIStyle& style) {
    const Rect& r = guiRect[row];
    if (bUseShadow) {
        const float dx[4] = {shadowOffsetX.x, shadowOffsetX.y, 0, 0};
        const float dy[4] = {0, 0, shadowOffsetY.x, shadowOffsetY.y};
        for (int i = 0; i < 4; ++i) {
            tempRect = Rect(r.x + dx[i], r.y + dy[i], r.width, r.height);
            GUI::Label(tempRect, text, renderFpsBgStyle);
        }
    }
    GUI::Label(r, text, style);
}

void KelpFPSLooker::OnGUI() {
    renderFpsStyle.normal.textColor = renderfps > 10 ? vessa::Color::green() : vessa::Color::red();
    ReadMemory();
    _sb = MemoryLine();
    DrawRow(0, _sb, memoryStyle);
    _sb = HeapLine();
    DrawRow(1, _sb, memoryStyle);
    _sb = RateLine();
    DrawRow(2, _sb, renderFpsStyle);
}
