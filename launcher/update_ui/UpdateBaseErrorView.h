// Resource::UpdateBaseErrorView: the error and alert view of the base update UI, a component on the
// instance of the built-in "BaseRes/UIBaseErrorPanel". It carries a reset button (which asks first
// and then wipes downloads, records and preferences and restarts the client), an alert box with a
// left, right and middle button whose callbacks the caller sets, and a scrolling list of error
// texts. Create builds the view under the root canvas, in front of everything, and counts one load
// step of UpdateBaseUIManager once the view is set up.
//
// The live view is Instance: the newest one created; destroying a view clears Instance only when
// it is that view. Deactivating the view's object closes the alert, hides the list, clears the rows
// and the callbacks and shows the reset button again. Every operation tests its objects first and
// does nothing for a missing one. Main thread.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace Resource {

class UpdateBaseErrorView : public vessa::Behaviour {
    VESSA_OBJECT(UpdateBaseErrorView, vessa::Behaviour)
public:
    using OnButtonClickCallBack = std::function<void()>;

    // One row of the error list.
    struct ErrorItem {
        vessa::Ref<vessa::GameObject> itemObj;
        vessa::Ref<vessa::Text> errorText;
        // Keeps the object and its text graphic and shows it; an absent object is ignored.
        void Load(vessa::GameObject* obj);
        void SetTextContent(const std::string& text);
        void Destroy();
    };

    UpdateBaseErrorView() = default;

    static UpdateBaseErrorView* Instance() { return m_instance.Get(); }
    // Builds another error view under the root canvas; its set-up runs when the template is loaded.
    static void Create();

    // ---- fields, in declaration order ----
    vessa::Ref<vessa::GameObject> panelObject;
    vessa::Ref<vessa::GameObject> errorPanelObj;
    vessa::Ref<vessa::GameObject> alertPanelObj;
    vessa::Ref<vessa::GameObject> btnResetObj;
    vessa::Ref<vessa::GameObject> btnLeftObj;
    vessa::Ref<vessa::GameObject> btnRightObj;
    vessa::Ref<vessa::GameObject> btnMiddleObj;
    vessa::Ref<vessa::Button> btnReset;
    vessa::Ref<vessa::Button> btnLeft;
    vessa::Ref<vessa::Button> btnRight;
    vessa::Ref<vessa::Button> btnMiddle;
    vessa::Ref<vessa::Text> btnResetText;
    vessa::Ref<vessa::Text> btnResetUnderLineText;
    vessa::Ref<vessa::Text> btnLeftText;
    vessa::Ref<vessa::Text> btnRightText;
    vessa::Ref<vessa::Text> btnMiddleText;
    vessa::Ref<vessa::Text> alertText;
    OnButtonClickCallBack onLeftClick;
    OnButtonClickCallBack onRightClick;
    OnButtonClickCallBack onMiddleClick;
    vessa::Vector3 hideErrorPanelAlertPos{0, 0, 0};
    vessa::Vector3 showErrorPanelAlertPos{350, 0, 0};
    std::vector<ErrorItem> errorItemList;
    vessa::Ref<vessa::GameObject> errorContentRoot;
    vessa::Ref<vessa::GameObject> errorItemPrefab;
    bool bShowingAlert = false;

    void ShowResourceBtn(bool bShow);
    // A null or empty button text takes the language text.
    void ShowConfirmAlert(const std::optional<std::string>& msg, const std::optional<std::string>& btnText);
    void ShowSelectAlert(const std::optional<std::string>& msg, const std::optional<std::string>& leftBtnText,
                         const std::optional<std::string>& rightBtnText);
    void ShowAlertPanel(bool bShow);
    void CloseAlertPanel();
    void ClearAlertClickFunctions();
    void ShowErrorPanel(bool bShow);
    // Replaces the rows by one row per text, in list order.
    void UpdateErrorPanelContentList(const std::vector<std::string>& errorlists);
    void UpdateErrorPanelContentArray(const std::vector<std::string>& errorArrays) {
        UpdateErrorPanelContentList(errorArrays);
    }
    void ClearErrorPanelContents();
    // The destructive reset: records, preferences and the data directory, then the restart.
    void ClearClientAssets();

    // Button handlers.
    void OnLeftBtnClick();
    void OnRightBtnClick();
    void OnMiddleBtnClick();
    void OnResetResourceClick();

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    static vessa::Routine LoadErrorPanel(vessa::Ref<vessa::GameObject> holder);
    vessa::Routine FinishClearClientAssets();
    void SetText(vessa::Text* text, const std::string& value);
    vessa::GameObject* Child(const char* path) const;

    static inline vessa::Ref<UpdateBaseErrorView> m_instance;
};

}  // namespace Resource
