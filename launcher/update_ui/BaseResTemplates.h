// Resource::BaseResTemplates: the two built-in views of the base update UI, made in code and
// registered as built-in resources: "BaseRes/UpdateSplashView" (a picture graphic with a canvas and
// pointer hit testing, and the tips line "tips") and "BaseRes/UIBaseErrorPanel" (the reset button,
// the alert box with its three buttons and the scrolling error list, under the child names the
// error view looks up). The layout is laid out for the root canvas's 1334 x 750 reference size.
//
// The templates set a few UI fields (anchors, sizes, colours, texts, scroll and layout options);
// Register enters those into the engine's field table unless the engine already has them. Register
// also enters the loader and view components into the type registry. The views call EnsureRegistered
// before they load a template, so nothing has to run first. Main thread.
#pragma once

#include "engine/assets/TemplateNode.h"

namespace Resource {

class BaseResTemplates {
public:
    static void Register();
    // Register, unless both templates are registered already.
    static void EnsureRegistered();

    static vessa::TemplateNode SplashViewTemplate();
    static vessa::TemplateNode ErrorPanelTemplate();
};

}  // namespace Resource
