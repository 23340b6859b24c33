#include "engine/ui/UITypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Font.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/SkeletonGraphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/StandaloneInputModule.h"
#include "engine/ui/Text.h"
#include "engine/ui/TouchInputModule.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace vessa {

void RegisterUITypes() {
    RegisterRenderTypes();
    TypeRegistry::Register<RectTransform>();
    TypeRegistry::Register<Canvas>();
    TypeRegistry::Register<CanvasScaler>();
    TypeRegistry::Register<CanvasGroup>();
    TypeRegistry::Register<CanvasRenderer>();
    TypeRegistry::Register<Font>();
    TypeRegistry::Register<Image>();
    TypeRegistry::Register<RawImage>();
    TypeRegistry::Register<Text>();
    TypeRegistry::Register<Shadow>();
    TypeRegistry::Register<Outline>();
    TypeRegistry::Register<Mask>();
    TypeRegistry::Register<RectMask2D>();
    TypeRegistry::Register<Selectable>();
    TypeRegistry::Register<Button>();
    TypeRegistry::Register<InputField>();
    TypeRegistry::Register<ScrollRect>();
    TypeRegistry::Register<HorizontalLayoutGroup>();
    TypeRegistry::Register<VerticalLayoutGroup>();
    TypeRegistry::Register<GridLayoutGroup>();
    TypeRegistry::Register<ContentSizeFitter>();
    TypeRegistry::Register<LayoutElement>();
    TypeRegistry::Register<EventSystem>();
    TypeRegistry::Register<EventTrigger>();
    TypeRegistry::Register<GraphicRaycaster>();
    TypeRegistry::Register<StandaloneInputModule>();
    TypeRegistry::Register<TouchInputModule>();
    TypeRegistry::Register<SkeletonGraphic>();
}

}  // namespace vessa
