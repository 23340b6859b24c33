// What an immediate-mode control shows: a text, an optional image and a tooltip.
#pragma once

#include <string>

#include "engine/core/Object.h"

namespace vessa {

class Texture;

struct GUIContent {
    std::string text;
    Ref<Texture> image;
    std::string tooltip;

    GUIContent() = default;
    GUIContent(std::string t) : text(std::move(t)) {}  // NOLINT: a text is a content
    GUIContent(const char* t) : text(t ? t : "") {}      // NOLINT
    GUIContent(std::string t, std::string tip) : text(std::move(t)), tooltip(std::move(tip)) {}

    static const GUIContent& none() {
        static const GUIContent empty;
        return empty;
    }
};

}  // namespace vessa
