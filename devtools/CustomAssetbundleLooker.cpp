#include "devtools/CustomAssetbundleLooker.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/imgui/GUILayout.h"
#include "engine/platform/Screen.h"

namespace Game::Vek {

using vessa::Color;
using vessa::GUILayout;
using vessa::Rect;

namespace {

float ScreenW() {
    return static_cast<float>(vessa::Screen::width());
}
float ScreenH() {
    return static_cast<float>(vessa::Screen::height());
}

// The six colour buttons of one style.
void ColorButtons(vessa::GUIStyle& style) {
    static const std::pair<const char*, Color> kColors[] = {
        {"Black", Color::black()}, {"Yellow", Color::yellow()}, {"Green", Color::green()},
        {"Red", Color::red()},     {"Blue", Color::blue()},     {"White", Color::white()},
    };
    for (const auto& [name, color] : kColors)
        if (GUILayout::Button(name)) style.normal.textColor = color;
}

}  // namespace

CustomAssetbundleLooker* CustomAssetbundleLooker::Instance() {
    if (CustomAssetbundleLooker* live = m_instance.Get()) return live;
    vessa::GameObject* go = vessa::GameObject::Find(kObjectName);
    bool created = false;
    if (!go) {
        go = vessa::GameObject::Create(kObjectName);
        vessa::Object::DontDestroyOnLoad(go);
        created = true;
    }
    auto* looker = go->GetComponent<CustomAssetbundleLooker>();
    if (!looker) looker = go->AddComponent<CustomAssetbundleLooker>();
    m_instance = looker;
    if (created) go->SetActive(false);  // hidden until the first ShowOrHide
    return looker;
}

void CustomAssetbundleLooker::Awake() {
    if (!m_instance) m_instance = this;
    col_new.set_fontSize(24);
    col_base.set_fontSize(24);
    col_new.normal.textColor = Color::red();
    col_base.normal.textColor = Color::black();
    window = Rect(100, 50, ScreenW() - 100, ScreenH() - 50);
}

void CustomAssetbundleLooker::ShowOrHide() {
    vessa::GameObject* go = gameObject();
    if (go->activeSelf()) {
        go->SetActive(false);
        return;
    }
    window = Rect(80, 30, ScreenW() - 100, ScreenH() - 50);
    go->SetActive(true);
}

void CustomAssetbundleLooker::AddLoadedBundleName(const std::string& name, int sceneID,
                                                  const std::string& sceneResName, int level) {
    if (m_loadedAbInfos.count(name)) return;
    LoadedAbInfos info;
    info.bundleName = name;
    info.level = level;
    info.sceneID = sceneID;
    info.sceneResName = sceneResName;
    info.sort = ++intSort;
    m_loadedAbInfos.emplace(name, std::move(info));
    m_loadedAbNames.push_back(name);
}

void CustomAssetbundleLooker::OnGUI() {
    GUILayout::BeginArea(window);
    DrawButtonRows();
    if (showMode == 0)
        DrawMemoryView();
    else if (showMode == 1)
        DrawRecordedView();
    GUILayout::EndArea();
}

void CustomAssetbundleLooker::DrawButtonRows() {
    GUILayout::BeginHorizontal();
    if (GUILayout::Button("MemoryAssetbundleInfos")) showMode = 0;
    if (GUILayout::Button("RecordLoadedAssetbundle")) showMode = 1;
    if (GUILayout::Button("Hide/Show GUI")) bHideGUI = !bHideGUI;
    GUILayout::EndHorizontal();
    GUILayout::BeginHorizontal();
    GUILayout::Label("BaseColor:", col_base);
    ColorButtons(col_base);
    GUILayout::EndHorizontal();
    GUILayout::BeginHorizontal();
    GUILayout::Label("NewColor:", col_new);
    ColorButtons(col_new);
    GUILayout::EndHorizontal();
}

void CustomAssetbundleLooker::DrawEntries(const std::vector<LookABInfo>& list) {
    for (const LookABInfo& info : list) {
        bool isBase = std::find(m_nameList.begin(), m_nameList.end(), info.name) != m_nameList.end();
        std::string text = std::string(isBase ? oldStr : newStr) + info.name + " " +
                           std::to_string(info.refCount) + " " + (info.isUnloadComplete ? "True" : "False");
        GUILayout::Label(text, isBase ? col_base : col_new);
    }
}

void CustomAssetbundleLooker::DrawMemoryView() {
    if (bHideGUI) return;
    scroll[0] = GUILayout::BeginScrollView(scroll[0]);
    GUILayout::BeginHorizontal();
    GUILayout::Button("Take Base Snapshot");
    GUILayout::Button("Take New Snapshot");
    GUILayout::EndHorizontal();
    GUILayout::Label("Current Memory Assetbundle Infos:" + std::to_string(loadedNum));
    scroll[1] = GUILayout::BeginScrollView(scroll[1], {GUILayout::Height(600)});
    DrawEntries(m_loadedList);
    GUILayout::EndScrollView();
    GUILayout::Label("Loading Assetbundle:" + std::to_string(downloadNum));
    scroll[2] = GUILayout::BeginScrollView(scroll[2], {GUILayout::Height(100)});
    DrawEntries(m_downloadList);
    GUILayout::EndScrollView();
    GUILayout::Label("Waitload Assetbundle:" + std::to_string(waitloadNum));
    scroll[3] = GUILayout::BeginScrollView(scroll[3], {GUILayout::Height(100)});
    DrawEntries(m_waitloadList);
    GUILayout::EndScrollView();
    GUILayout::EndScrollView();
}

void CustomAssetbundleLooker::DrawRecordedView() {
    if (bHideGUI) return;
    GUILayout::Label("RecordLoaded Assetbundle Names:" + std::to_string(m_loadedAbNames.size()));
    // A fixed height keeps the paging buttons below the list on screen whatever the page holds.
    scroll[4] = GUILayout::BeginScrollView(scroll[4], {GUILayout::Height(600)});
    size_t first = static_cast<size_t>(page) * kPageSize;
    size_t end = std::min(m_loadedAbNames.size(), first + kPageSize);
    for (size_t i = first; i < end; ++i) {
        const LoadedAbInfos& info = m_loadedAbInfos[m_loadedAbNames[i]];
        GUILayout::BeginHorizontal();
        GUILayout::Label(info.bundleName, col_base);
        GUILayout::Label("sid:" + std::to_string(info.sceneID), col_base);
        GUILayout::Label("sres:" + info.sceneResName, col_base);
        GUILayout::Label("lv:" + std::to_string(info.level), col_base);
        GUILayout::EndHorizontal();
    }
    GUILayout::EndScrollView();
    GUILayout::BeginHorizontal();
    if (GUILayout::Button("Pre")) page = std::max(0, page - 1);
    if (GUILayout::Button("Next")) ++page;
    GUILayout::Button("Export");
    GUILayout::EndHorizontal();
}

}  // namespace Game::Vek
