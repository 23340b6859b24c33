// Game.Vek.CustomAssetbundleLooker: an in-game window, on its own persistent object
// "CustomAssetbundleLooker", that lists the bundle loads the scripts record (one record per distinct
// bundle name, kept for the whole run) 100 per page, and a memory view whose lists nothing fills.
// It is created hidden; ShowOrHide toggles it, and every show lays the window out again for the
// current screen. Drawn with the immediate-mode layout GUI. Main thread.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "devtools/LoadedAbInfos.h"
#include "devtools/LookABInfo.h"
#include "engine/core/Behaviour.h"
#include "engine/imgui/GUIStyle.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace Game::Vek {

class CustomAssetbundleLooker : public vessa::Behaviour {
    VESSA_OBJECT(CustomAssetbundleLooker, vessa::Behaviour)
public:
    static constexpr const char* kObjectName = "CustomAssetbundleLooker";
    static constexpr const char* oldStr = "(base)";
    static constexpr const char* newStr = "(new)";
    static constexpr int kPageSize = 100;

    // The live window: found on its object, or created there (hidden, kept across scene loads).
    static CustomAssetbundleLooker* Instance();

    void ShowOrHide();
    // Records one load; a name recorded before is ignored.
    void AddLoadedBundleName(const std::string& name, int sceneID, const std::string& sceneResName, int level);
    void ExportLoadedBundleInfos() {}
    // Kept for the tools that call them; they do nothing.
    void TakeBaseShot() {}
    void TakeSnapShot() {}
    void ExportXmlData() {}
    static int sortInfo(const LookABInfo& a, const LookABInfo& b) { return a.name.compare(b.name); }

    int intSort = 0;
    vessa::GUIStyle col_new, col_base;
    std::array<vessa::Vector2, 10> scroll{};
    vessa::Rect window;
    bool bHideGUI = false;
    int showMode = 0;
    int loadedNum = 0, downloadNum = 0, waitloadNum = 0;
    std::vector<LookABInfo> m_loadedList, m_downloadList, m_waitloadList;
    std::vector<std::string> m_nameList;
    std::vector<std::string> m_loadedAbNames;
    std::map<std::string, LoadedAbInfos> m_loadedAbInfos;
    int page = 0;

protected:
    void Awake() override;
    void OnGUI() override;

private:
    static inline vessa::Ref<CustomAssetbundleLooker> m_instance;
    void DrawButtonRows();
    void DrawMemoryView();
    void DrawRecordedView();
    void DrawEntries(const std::vector<LookABInfo>& list);
};

}  // namespace Game::Vek
