// The engine's UI classes for scripts (module VessaEngine): the ones scripts pass as arguments to
// the framework and set up in code, with their everyday members. Part of the "engine" registration.
#include <string>

#include "engine/assets/Sprite.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "lua/Registry.h"
#include "lua/engine/EngineClasses.h"

namespace lua {

using namespace vessa;

void RegisterUIClasses(Registry& reg) {
    reg.Class<RectTransform>("VessaEngine.RectTransform")
        .Property("anchorMin", &RectTransform::anchorMin, &RectTransform::set_anchorMin)
        .Property("anchorMax", &RectTransform::anchorMax, &RectTransform::set_anchorMax)
        .Property("pivot", &RectTransform::pivot, &RectTransform::set_pivot)
        .Property("anchoredPosition", &RectTransform::anchoredPosition, &RectTransform::set_anchoredPosition)
        .Property("sizeDelta", &RectTransform::sizeDelta, &RectTransform::set_sizeDelta)
        .Property("rect", &RectTransform::rect);
    reg.Class<Canvas>("VessaEngine.Canvas")
        .Property("sortingOrder", &Canvas::sortingOrder, &Canvas::set_sortingOrder)
        .Property("overrideSorting", &Canvas::overrideSorting, &Canvas::set_overrideSorting)
        .Property("sortingLayerName", &Canvas::sortingLayerName, &Canvas::set_sortingLayerName)
        .Property("worldCamera", &Canvas::worldCamera, &Canvas::set_worldCamera)
        .Property("planeDistance", &Canvas::planeDistance, &Canvas::set_planeDistance)
        .Property("scaleFactor", &Canvas::scaleFactor, &Canvas::set_scaleFactor)
        .Property("sortingLayerID", &Canvas::sortingLayerID, &Canvas::set_sortingLayerID)
        .Property("isRootCanvas", &Canvas::isRootCanvas)
        .Property("rootCanvas", &Canvas::rootCanvas);
    reg.Class<CanvasGroup>("VessaEngine.CanvasGroup")
        .Property("alpha", &CanvasGroup::alpha, &CanvasGroup::set_alpha)
        .Property("interactable", &CanvasGroup::interactable, &CanvasGroup::set_interactable)
        .Property("blocksRaycasts", &CanvasGroup::blocksRaycasts, &CanvasGroup::set_blocksRaycasts)
        .Property("ignoreParentGroups", &CanvasGroup::ignoreParentGroups,
                  &CanvasGroup::set_ignoreParentGroups);
    reg.Class<Graphic>("VessaEngine.UI.Graphic")
        .Property("color", &Graphic::color, &Graphic::set_color)
        .Property(
            "material", [](const Graphic& g) { return g.material().Get(); },
            [](Graphic& g, Material* m) { g.set_material(Ref<Material>(m)); })
        .Property("raycastTarget", &Graphic::raycastTarget, &Graphic::set_raycastTarget)
        .Property("canvas", &Graphic::canvas)
        .Property("rectTransform", &Graphic::rectTransform);
    reg.Class<Text>("VessaEngine.UI.Text")
        .Property("text", &Text::text, [](Text& t, const std::string& s) { t.set_text(s); })
        .Property("fontSize", &Text::fontSize, &Text::set_fontSize)
        .Property("supportRichText", &Text::supportRichText, &Text::set_supportRichText);
    reg.Class<Sprite>("VessaEngine.Sprite")
        .Property("texture", &Sprite::texture)
        .Property("rect", [](const Sprite& s) { return s.rect(); })
        .Property("pivot", &Sprite::pivot)
        .Property("border", [](const Sprite& s) { return s.border(); })
        .Property("pixelsPerUnit", &Sprite::pixelsPerUnit);
    reg.Class<Image>("VessaEngine.UI.Image")
        .Property("sprite", &Image::sprite, &Image::set_sprite)
        .Property("fillAmount", &Image::fillAmount, &Image::set_fillAmount)
        .Property("preserveAspect", &Image::preserveAspect, &Image::set_preserveAspect);
    reg.Class<RawImage>("VessaEngine.UI.RawImage")
        .Property("texture", &RawImage::texture, &RawImage::set_texture)
        .Property("uvRect", &RawImage::uvRect, &RawImage::set_uvRect);
    reg.Class<ScrollRect>("VessaEngine.UI.ScrollRect")
        .Property("content", &ScrollRect::content, &ScrollRect::set_content)
        .Property("viewport", &ScrollRect::viewport, &ScrollRect::set_viewport)
        .Property("horizontal", &ScrollRect::horizontal, &ScrollRect::set_horizontal)
        .Property("vertical", &ScrollRect::vertical, &ScrollRect::set_vertical)
        .Property("velocity", &ScrollRect::velocity)
        .Property("normalizedPosition", &ScrollRect::normalizedPosition, &ScrollRect::set_normalizedPosition)
        .Property("horizontalNormalizedPosition", &ScrollRect::horizontalNormalizedPosition,
                  &ScrollRect::set_horizontalNormalizedPosition)
        .Property("verticalNormalizedPosition", &ScrollRect::verticalNormalizedPosition,
                  &ScrollRect::set_verticalNormalizedPosition);
    reg.Class<Button>("VessaEngine.UI.Button")
        .Property("interactable", &Button::interactable, &Button::set_interactable);
}

}  // namespace lua
