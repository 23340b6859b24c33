#include "launcher/update_ui/UpdateSplashView.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/assets/GameObjectTemplate.h"
#include "engine/assets/Resources.h"
#include "engine/io/WebRequest.h"
#include "engine/log/Debug.h"
#include "engine/platform/Screen.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "launcher/loader/EncryptLoadFiles.h"
#include "launcher/resources/AESEncryptScript.h"
#include "launcher/resources/ResourcePath.h"
#include "launcher/settings/GameSetting.h"
#include "launcher/update_ui/BaseResTemplates.h"
#include "launcher/update_ui/UpdateBaseUIManager.h"

namespace Resource {

using vessa::GameObject;
using vessa::Object;
using vessa::Texture2D;

namespace {

template <class T>
T* GetOrAdd(GameObject* go) {
    T* c = go->GetComponent<T>();
    return c ? c : go->AddComponent<T>();
}

}  // namespace

vessa::Vector2 UpdateSplashView::CoverSize(float width, float height, float textureX, float textureY) {
    double cw = kReferenceWidth, ch = kReferenceHeight;
    if (width > 0 && height > 0) {
        if (kReferenceHeight / height > kReferenceWidth / width)
            cw = kReferenceHeight * static_cast<double>(width) / height;
        else
            ch = kReferenceWidth * static_cast<double>(height) / width;
    }
    double tx = textureX, ty = textureY;
    if (!(tx > 0) || !(ty > 0)) {
        tx = defaultSplashTextureX;
        ty = defaultSplashTextureY;
    }
    const double s = std::max(cw / tx, ch / ty);
    return {static_cast<float>(s * tx), static_cast<float>(s * ty)};
}

void UpdateSplashView::Create() {
    BaseResTemplates::EnsureRegistered();
    auto* tmpl = vessa::Resources::Load<vessa::GameObjectTemplate>("BaseRes/UpdateSplashView");
    if (!tmpl) {
        vessa::Debug::LogError("UpdateSplashView: the built-in BaseRes/UpdateSplashView is missing");
        return;
    }
    GameObject* root = UpdateBaseUIManager::updateTirelRoot.Get();
    GameObject* go = tmpl->Instantiate(root ? root->transform() : nullptr, false);
    if (!go) return;
    go->set_name("UpdateSplashView");
    viewGameObject = go;

    // Nothing shows until a picture arrives.
    vessa::RawImage* img = GetOrAdd<vessa::RawImage>(go);
    img->set_color(vessa::Color(1, 1, 1, 0));
    splashImg = img;

    auto* rt = GetOrAdd<vessa::RectTransform>(go);
    rt->set_anchorMin({0.5f, 0.5f});
    rt->set_anchorMax({0.5f, 0.5f});
    rt->set_anchoredPosition({0, 0});
    rt->set_localRotation(vessa::Quaternion::identity());
    rt->set_localScale(vessa::Vector3::one());
    const int tx = vessa::PlayerPrefs::GetInt(TextureKeyX, defaultSplashTextureX);
    const int ty = vessa::PlayerPrefs::GetInt(TextureKeyY, defaultSplashTextureY);
    rt->set_sizeDelta(CoverSize(static_cast<float>(vessa::Screen::width()),
                                static_cast<float>(vessa::Screen::height()), static_cast<float>(tx),
                                static_cast<float>(ty)));

    auto* canvas = GetOrAdd<vessa::Canvas>(go);
    GetOrAdd<vessa::GraphicRaycaster>(go);
    canvas->set_overrideSorting(true);
    canvas->set_sortingOrder(-1000);  // behind everything

    if (vessa::Transform* tips = go->transform()->Find("tips")) {
        tips->gameObject()->SetActive(false);
        tipsText = tips->GetComponent<vessa::Text>();
        if (vessa::Text* text = tipsText.Get()) text->set_text("");
    }

    UpdateBaseUIManager::StartOnHost(
        LoadSplashTexture("updateloading.jpg",
                          ResourcePath::GetStreamSettingPath("PlatformAll/updateloading", ".jpg")),
        "LoadSplashTexture");
}

vessa::Routine UpdateSplashView::LoadSplashTexture(std::string fileName, std::string streamSettingPath) {
    const std::string local = ResourcePath::localPath + "platformTexture/" + fileName;
    const std::string path =
        EncryptLoadFiles::IsPlainFile(local) ? local : ResourcePath::streamingRootPath + streamSettingPath;
    auto request = vessa::WebRequest::Get(path);
    co_await request->SendWebRequest();
    bool ok = request->result() == vessa::WebRequest::Result::Success;
    std::string error = ok ? std::string() : request->error();
    std::vector<uint8_t> bytes = ok ? request->data() : std::vector<uint8_t>();
    request->Dispose();
    if (ok && Game::Plugin::GameSetting::isGameSettingEncrypt) {
        // A file that is no Base64 text is as unreadable as a missing one: start-up goes on.
        try {
            bytes = AESEncryptScript::ConvertFromBase64(AESEncryptScript::BytesToString(bytes));
        } catch (const std::exception& e) {
            ok = false;
            error = e.what();
        }
    }
    if (!ok) {
        vessa::Debug::LogError("VessaWebRequest load StreamTexture error:" + path + " " + error);
        OnSplashTextureLoaded(nullptr);
        co_return;
    }
    auto* tex = Object::New<Texture2D>(2, 2, vessa::TextureFormat::RGBA32, false);
    tex->LoadImage(bytes, true);
    OnSplashTextureLoaded(tex);
}

void UpdateSplashView::OnSplashTextureLoaded(Texture2D* tex) {
    DestroyLoadingTexture();
    if (tex) {
        tex->set_name("CsUpdateSplashViewBgImage");
        tex->set_mipMapBias(1);
        tex->set_filterMode(vessa::FilterMode::Bilinear);
        if (vessa::RawImage* img = splashImg.Get()) {
            img->set_color(vessa::Color(1, 1, 1, 1));
            img->set_texture(tex);
        }
        bgLoadingTex = tex;
    }
    UpdateBaseUIManager::LoadFinishStep(1);
}

void UpdateSplashView::SetLoadingTexture(Texture2D* tex) {
    Texture2D* held = bgLoadingTex.Get();
    // The picture passed in may be the one held: it must survive its own replacement.
    if (held && held != tex) Object::Destroy(held);
    bgLoadingTex = tex;
    if (viewGameObject)
        if (vessa::RawImage* img = splashImg.Get()) img->set_texture(tex);
}

void UpdateSplashView::DestroyLoadingTexture() {
    if (Texture2D* held = bgLoadingTex.Get()) Object::Destroy(held);
    bgLoadingTex = nullptr;
}

void UpdateSplashView::ActiveTipsText(bool bActive) {
    if (vessa::Text* text = tipsText.Get()) text->gameObject()->SetActive(bActive);
}

void UpdateSplashView::SetTipsText(const std::string& text) {
    if (vessa::Text* t = tipsText.Get()) t->set_text(text);
}

void UpdateSplashView::Destroy() {
    if (vessa::RawImage* img = splashImg.Get()) img->set_texture(nullptr);
    splashImg = nullptr;
    if (vessa::Text* text = tipsText.Get()) text->gameObject()->SetActive(false);
    tipsText = nullptr;
    if (GameObject* go = viewGameObject.Get()) Object::Destroy(go);
    viewGameObject = nullptr;
}

bool UpdateSplashView::isPad() {
    const float dpi = vessa::Screen::dpi();
    if (!(dpi > 0)) return false;
    const double w = vessa::Screen::width(), h = vessa::Screen::height();
    return std::sqrt(w * w + h * h) / dpi >= 7;
}

void UpdateSplashView::ResetForTests() {
    viewGameObject = nullptr;
    splashImg = nullptr;
    tipsText = nullptr;
    bgLoadingTex = nullptr;
}

}  // namespace Resource
