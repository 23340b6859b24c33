#include "ui/TextControlsRegistration.h"

#include <stdexcept>

#include "engine/core/TypeRegistry.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/TextUtf.h"
#include "engine/ui/VertexHelper.h"
#include "lua/Binding.h"
#include "ui/DirtyFontHandle.h"
#include "ui/DirtyFontHandleManager.h"
#include "ui/EmojiText.h"
#include "ui/Empty4Raycast.h"
#include "ui/InputFieldScaler.h"
#include "ui/NonBreakingSpaceText.h"
#include "ui/OutlineBold.h"
#include "ui/RichText.h"
#include "ui/TextRefresh.h"
#include "ui/UIArtNumFontSize.h"
#include "ui/UIGradient.h"
#include "ui/UITextSpacing.h"
#include "ui/UITextVisible.h"
#include "ui/UIVirticalText.h"

using vessa::Vector3;

namespace {

// A link handler set by a script; kept inside the std::function so the script can read it back.
struct ScriptHrefHandler {
    lua::FunctionHandle fn;
    void operator()(const std::string& url, const Vector3& worldPoint) const { fn.Call(url, worldPoint); }
};

template <class H>
H FromScript(lua::FunctionHandle fn) {
    if (!fn) return nullptr;
    return ScriptHrefHandler{std::move(fn)};
}

template <class H>
lua::FunctionHandle ToScript(const H& handler) {
    if (auto* h = handler.template target<ScriptHrefHandler>()) return h->fn;
    return {};
}

// A UTF-16 unit from a script: a number (the unit) or a string (its first unit).
char16_t UnitFromNumber(double n) {
    if (!(n >= 0 && n <= 0xFFFF)) throw std::invalid_argument("IsEmojiCharacter: a UTF-16 unit is 0..65535");
    return static_cast<char16_t>(n);
}

char16_t UnitFromString(const std::string& s) {
    std::u16string u = vessa::utf::ToUtf16(s);
    if (u.empty()) throw std::invalid_argument("IsEmojiCharacter: an empty string has no character");
    return u[0];
}

void RegisterLinkControls(lua::Registry& reg) {
    reg.Class<RichText>("RichText")
        .Method("SetOnHrefClick",
                [](RichText& t, lua::FunctionHandle fn) {
                    t.SetOnHrefClick(FromScript<RichText::VoidOnHrefClick>(fn));
                })
        .Method("ClearHrefClick", &RichText::ClearHrefClick)
        .Method("OnPointerClick", &RichText::OnPointerClick)
        .Field("bDrawUnderLine", &RichText::bDrawUnderLine)
        .Property("preferredWidth", [](const RichText& t) { return t.preferredWidth(); })
        .Property("preferredHeight", [](const RichText& t) { return t.preferredHeight(); })
        .StaticMethod("VoidOnHrefClick", [](lua::FunctionHandle fn) { return fn; });

    reg.Class<EmojiText::EmojiInfo>("EmojiText.EmojiInfo")
        .Constructor<>()
        .Field("x", &EmojiText::EmojiInfo::x)
        .Field("y", &EmojiText::EmojiInfo::y)
        .Field("size", &EmojiText::EmojiInfo::size)
        .Field("len", &EmojiText::EmojiInfo::len);
    using E = EmojiText;
    reg.Class<EmojiText>("EmojiText")
        .StaticMethod("AddEmojiInfo", &E::AddEmojiInfo)
        .StaticMethod("RemoveEmojiInfo", &E::RemoveEmojiInfo)
        .StaticMethod("ClearEmojiInfo", &E::ClearEmojiInfo)
        .StaticMethod("AddEmojiPatterns", &E::AddEmojiPatterns)
        .StaticMethod("ClearEmojiPatterns", &E::ClearEmojiPatterns)
        .StaticMethod("IsEmojiCharacter",
                      [](double unit) { return E::IsEmojiCharacter(UnitFromNumber(unit)); })
        .StaticMethod("IsEmojiCharacter",
                      [](const std::string& s) { return E::IsEmojiCharacter(UnitFromString(s)); })
        .StaticProperty("s_HrefRegex", [] { return vessa::utf::FromUtf16(E::s_HrefRegex().pattern()); })
        .Property(
            "text", [](const E& t) { return t.text(); }, [](E& t, const std::string& v) { t.set_text(v); })
        .Method("UpdateTextContent", &E::UpdateTextContent)
        .Method("RefreshText", &E::RefreshText)
        .Method("OnPointerClick", &E::OnPointerClick)
        .Method("ClearOnHrefClick", &E::ClearOnHrefClick)
        .Method("GetNoHrefText", &E::GetNoHrefText)
        .Field("originText", &E::originText)
        .Field("emojiSize", &E::emojiSize)
        .Field("emojiOffset", &E::emojiOffset)
        .Field("emojiScale", &E::emojiScale)
        .Field("paddingX", &E::paddingX)
        .Field("textOffsetX", &E::textOffsetX)
        .Field("textOffsetY", &E::textOffsetY)
        .Field("bUseEmoji", &E::bUseEmoji)
        .Field("bHrefUnderLine", &E::bHrefUnderLine)
        .Field("noHrefText", &E::noHrefText)
        .Field("filterText", &E::filterText)
        .Property(
            "onHrefClick", [](const E& t) { return ToScript(t.onHrefClick); },
            [](E& t, lua::FunctionHandle fn) { t.onHrefClick = FromScript<E::VoidOnHrefClick>(fn); })
        .StaticMethod("VoidOnHrefClick", [](lua::FunctionHandle fn) { return fn; });
}

template <class C>
void BlankListOps(lua::ClassBuilder<C>& cls) {
    cls.StaticMethod("IsEmptyCharString", [](const std::string& s) { return C::IsEmptyCharString(s); })
        .StaticMethod("AddEmptyString", [](const std::string& s) { C::AddEmptyString(s); })
        .StaticMethod("RemoveEmptyString", [](const std::string& s) { C::RemoveEmptyString(s); })
        .StaticMethod("ClearEmptyString", [] { C::ClearEmptyString(); });
}

void RegisterTextEffects(lua::Registry& reg) {
    reg.Class<OutlineBold>("OutlineBold").Method("ModifyMesh", &OutlineBold::ModifyMesh);

    auto spacing = reg.Class<UITextSpacing>("UITextSpacing");
    spacing.Property("offset", &UITextSpacing::offset, &UITextSpacing::set_offset)
        .Field("bEmptySpaceExtend", &UITextSpacing::bEmptySpaceExtend)
        .Field("bStartEmptySpaceExtend", &UITextSpacing::bStartEmptySpaceExtend)
        .Property("textComponent", [](const UITextSpacing& s) { return s.textComponent.Get(); })
        .Method("ModifyMesh", &UITextSpacing::ModifyMesh);
    BlankListOps(spacing);

    auto visible = reg.Class<UITextVisible>("UITextVisible");
    visible
        .Property("visibleCharacterCount", &UITextVisible::visibleCharacterCount,
                  &UITextVisible::set_visibleCharacterCount)
        .Property("textComponent", [](const UITextVisible& s) { return s.textComponent.Get(); })
        .Method("ModifyMesh", &UITextVisible::ModifyMesh);
    BlankListOps(visible);

    reg.Class<NonBreakingSpaceText>("NonBreakingSpaceText")
        .Method("OnTextChange", &NonBreakingSpaceText::OnTextChange)
        .StaticProperty("noBrekingSpace", [] { return NonBreakingSpaceText::noBrekingSpace; });

    using Game::Vek::DirtyFontHandle;
    using Game::Vek::DirtyFontHandleManager;
    reg.Class<DirtyFontHandle>("Game.Vek.DirtyFontHandle")
        .Method("isFont", [](const DirtyFontHandle& h, vessa::Font* f) { return h.isFont(f); })
        .Method("SetDirty", &DirtyFontHandle::SetDirty)
        .Property("text", [](const DirtyFontHandle& h) { return h.text.Get(); });
    reg.Class<DirtyFontHandleManager>("Game.Vek.DirtyFontHandleManager")
        .StaticProperty("Instance", &DirtyFontHandleManager::Instance)
        .Method("AddDirtyFontHandle", &DirtyFontHandleManager::AddDirtyFontHandle)
        .Method("AddTextHandle", &DirtyFontHandleManager::AddTextHandle)
        .Method("RemoveDirtyFontHandle", &DirtyFontHandleManager::RemoveDirtyFontHandle)
        .Method("RemoveTextHandle", &DirtyFontHandleManager::RemoveTextHandle);

    reg.Class<UIGradient>("UIGradient")
        .Method("ModifyMesh", &UIGradient::ModifyMesh)
        .Field("topColor", &UIGradient::topColor)
        .Field("bottomColor", &UIGradient::bottomColor);
    reg.Class<vessa::UI::Empty4Raycast>("VessaEngine.UI.Empty4Raycast");
}

}  // namespace

void RegisterTextControls(lua::Registry& reg) {
    RegisterLinkControls(reg);
    RegisterTextEffects(reg);
}

void RegisterTextControlTypes() {
    using vessa::TypeRegistry;
    TypeRegistry::Register<RichText>();
    TypeRegistry::Register<EmojiText>();
    TypeRegistry::Register<OutlineBold>();
    TypeRegistry::Register<UITextSpacing>();
    TypeRegistry::Register<UITextVisible>();
    TypeRegistry::Register<UIVirticalText>();
    TypeRegistry::Register<NonBreakingSpaceText>();
    TypeRegistry::Register<UIArtNumFontSize>();
    TypeRegistry::Register<Game::Vek::TextRefresh>();
    TypeRegistry::Register<Game::Vek::DirtyFontHandle>();
    TypeRegistry::Register<Game::Vek::DirtyFontHandleManager>();
    TypeRegistry::Register<UIGradient>();
    TypeRegistry::Register<vessa::UI::Empty4Raycast>();
    TypeRegistry::Register<InputFieldScaler>();
}
