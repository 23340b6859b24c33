// Link and emoji markup on arbitrary UTF-8 (chat text comes from other players). The first byte
// picks the layout (rectangle, wrapping, truncation, alignment, emoji switch, underlines, pixel
// snapping); the rest is the text, given to a link text and an emoji text that are then built.
// Beyond "no crash", every build must keep: 0 <= startIndex <= endIndex <= 4 x the length of the
// text the index was counted in; a link none of whose characters is drawn has no boxes; the glyph
// and emoji quads are at most the generator's quads; and there is one underline quad per box.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/player/Player.h"
#include "engine/time/Clock.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextUtf.h"
#include "ui/EmojiText.h"
#include "ui/RichText.h"

using namespace vessa;

namespace {

struct Stage {
    std::unique_ptr<Player> player;
    Canvas* canvas = nullptr;
    RichText* rich = nullptr;
    EmojiText* emoji = nullptr;
};

Stage& Get() {
    static Stage* s = [] {
        auto* scene = new Stage();
        Screen::Configure(1920, 1080, 320, Rect());
        scene->player = std::make_unique<Player>(std::make_unique<ManualClock>());
        GameObject* c = GameObject::Create("Canvas");
        c->AddComponent<RectTransform>();
        scene->canvas = c->AddComponent<Canvas>();
        auto make = [&](const char* name) {
            GameObject* go = GameObject::Create(name);
            go->AddComponent<RectTransform>()->SetParent(c->transform(), false);
            return go;
        };
        scene->rich = make("rich")->AddComponent<RichText>();
        scene->emoji = make("emoji")->AddComponent<EmojiText>();
        for (const char* code : {"{a}", "{ab}", "{smile}", "{0}", "{xyz9}"})
            EmojiText::AddEmojiInfo(code, 0.25f, 0.5f, 0.125f);
        return scene;
    }();
    return *s;
}

void Check(bool ok, const char* what) {
    if (!ok) {
        fprintf(stderr, "invariant broken: %s\n", what);
        abort();
    }
}

template <class Info>
void CheckRange(const Info& info, int countedLength) {
    Check(info.startIndex >= 0, "startIndex >= 0");
    Check(info.startIndex <= info.endIndex, "startIndex <= endIndex");
    Check(info.endIndex <= 4 * countedLength, "endIndex <= 4 x counted length");
}

void Configure(Text* t, uint8_t mode) {
    static const Vector2 sizes[4] = {{400, 60}, {60, 200}, {120, 20}, {33.3f, 41.7f}};
    t->rectTransform()->set_sizeDelta(sizes[mode & 3]);
    t->set_fontSize(mode & 4 ? 13 : 20);
    t->set_horizontalOverflow(mode & 8 ? HorizontalWrapMode::Overflow : HorizontalWrapMode::Wrap);
    t->set_verticalOverflow(mode & 16 ? VerticalWrapMode::Overflow : VerticalWrapMode::Truncate);
    t->set_alignment(static_cast<TextAnchor>((mode >> 5) % 9));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    Stage& s = Get();
    const uint8_t mode = data[0];
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    s.canvas->set_pixelPerfect(mode & 128);

    RichText* r = s.rich;
    Configure(r, mode);
    r->bDrawUnderLine = mode & 1;
    r->set_text(text);
    r->Rebuild();
    {
        const int counted = static_cast<int>(r->mTextBuilder.size());
        const int glyphQuads = r->cachedTextGenerator().vertexCount() / 4;
        int boxes = 0, lastDrawn = -1;
        for (int c : r->countedIndexOfQuad()) lastDrawn = std::max(lastDrawn, c);
        for (const auto& info : r->hrefInfos()) {
            CheckRange(info, counted);
            boxes += static_cast<int>(info.boxes.size());
            if (info.startIndex / 4 > lastDrawn)
                Check(info.boxes.empty(), "a link past the mesh has no boxes");
        }
        const int quads = static_cast<int>(r->mesh().vertices.size() / 4);
        Check(quads == glyphQuads + (r->bDrawUnderLine ? boxes : 0),
              "link text: glyphs plus one underline per box");
        Check(r->text() == text, "the text as set survives the build");
    }

    EmojiText* e = s.emoji;
    Configure(e, mode);
    e->bUseEmoji = mode & 2;
    e->bHrefUnderLine = mode & 1;
    e->emojiScale = mode & 4 ? 0.5f : 3.3f;
    e->paddingX = mode & 8 ? 1.5f : 0;
    e->UpdateTextContent(text);
    for (int build = 0; build < 2; ++build) {
        e->SetVerticesDirty();
        e->Rebuild();
        const int counted = static_cast<int>(EmojiText::s_TextBuilder.size());
        const int generated = e->cachedTextGenerator().vertexCount() / 4;
        int boxes = 0, lastDrawn = -1;
        for (int c : e->linkIndexOfQuad()) lastDrawn = std::max(lastDrawn, c);
        for (const auto& info : e->hrefInfos()) {
            CheckRange(info, counted);
            Check(info.originStartIndex >= info.startIndex, "the emoji shift only moves links back");
            boxes += static_cast<int>(info.boxes.size());
            if (info.originStartIndex / 4 > lastDrawn) Check(info.boxes.empty(), "a link past the mesh has no boxes");
        }
        const int quads = static_cast<int>(e->mesh().vertices.size() / 4);
        const int underlines = e->bHrefUnderLine ? boxes : 0;
        Check(quads >= underlines && quads - underlines <= generated,
              "emoji text: quads within the generator's");
    }
    return 0;
}
