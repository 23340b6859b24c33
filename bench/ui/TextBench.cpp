// The text controls' hot paths: the mesh build of a 500-character chat line with links and emoji
// (emoji text and link text), the bold outline's mesh step (allocations per step counted: the
// steady state must make none) and a font-refresh manager frame walking 1,000 handles.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "bench/common/AllocationCounter.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/player/Player.h"
#include "engine/time/Clock.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VertexHelper.h"
#include "ui/DirtyFontHandle.h"
#include "ui/DirtyFontHandleManager.h"
#include "ui/EmojiText.h"
#include "ui/OutlineBold.h"
#include "ui/RichText.h"

using namespace vessa;

namespace {

struct Stage {
    Stage() {
        Screen::Configure(1920, 1080, 320, Rect());
        player = std::make_unique<Player>(std::make_unique<ManualClock>());
        GameObject* c = GameObject::Create("Canvas");
        c->AddComponent<RectTransform>();
        canvas = c->AddComponent<Canvas>();
    }
    ~Stage() { Screen::ResetForTests(); }
    template <class T>
    T* Make(Vector2 size = {600, 400}) {
        GameObject* go = GameObject::Create("g");
        auto* rt = go->AddComponent<RectTransform>();
        rt->SetParent(canvas->transform(), false);
        rt->set_sizeDelta(size);
        T* t = go->AddComponent<T>();
        t->set_fontSize(20);
        return t;
    }
    std::unique_ptr<Player> player;
    Canvas* canvas = nullptr;
};

// About 500 characters: words, a link every few words, emoji codes, a colour tag.
std::string ChatLine() {
    std::string s;
    int k = 0;
    while (s.size() < 500) {
        switch (k++ % 6) {
            case 0:
                s += "<url=item:" + std::to_string(k) + ">[Sword " + std::to_string(k) + "]</url> ";
                break;
            case 1:
                s += "{smile} ";
                break;
            case 2:
                s += "<color=#ff0000>look</color> ";
                break;
            default:
                s += "words here ";
                break;
        }
    }
    return s;
}

void BM_EmojiTextBuildChatLine(benchmark::State& state) {
    Stage stage;
    EmojiText::AddEmojiInfo("{smile}", 0.25f, 0.5f, 0.125f);
    auto* t = stage.Make<EmojiText>();
    t->UpdateTextContent(ChatLine());
    const bool layout = state.range(0) != 0;
    for (auto _ : state) {
        if (layout) t->cachedTextGenerator().Invalidate();  // a new line: laid out afresh
        t->SetVerticesDirty();
        t->Rebuild();
        benchmark::DoNotOptimize(t->mesh().vertices.data());
    }
    state.counters["quads"] = static_cast<double>(t->mesh().vertices.size() / 4);
    state.counters["links"] = static_cast<double>(t->hrefInfos().size());
    EmojiText::ClearEmojiInfo();
}
// Arg 0: the text's layout is cached (a rebuild of the same line); 1: laid out every time.
BENCHMARK(BM_EmojiTextBuildChatLine)->Arg(0)->Arg(1);

void BM_RichTextBuildChatLine(benchmark::State& state) {
    Stage stage;
    auto* t = stage.Make<RichText>();
    t->set_text(ChatLine());
    const bool layout = state.range(0) != 0;
    for (auto _ : state) {
        if (layout) t->cachedTextGenerator().Invalidate();
        t->SetVerticesDirty();
        t->Rebuild();
        benchmark::DoNotOptimize(t->mesh().vertices.data());
    }
    state.counters["quads"] = static_cast<double>(t->mesh().vertices.size() / 4);
}
BENCHMARK(BM_RichTextBuildChatLine)->Arg(0)->Arg(1);

void BM_OutlineBoldSteadyState(benchmark::State& state) {
    Stage stage;
    auto* t = stage.Make<Text>();
    t->set_text(ChatLine());
    t->Rebuild();
    auto* bold = t->gameObject()->AddComponent<OutlineBold>();
    VertexHelper base(t->mesh());
    VertexHelper vh;
    for (int warm = 0; warm < 3; ++warm) {
        vh = base;
        bold->ModifyMesh(vh);
    }
    long allocations = 0;
    for (auto _ : state) {
        vh = base;  // copies into the capacity the helper already has
        const long before = vessa_bench::AllocationCount();
        bold->ModifyMesh(vh);
        allocations += vessa_bench::AllocationCount() - before;
        benchmark::DoNotOptimize(vh.vertices().data());
    }
    state.counters["allocs_per_step"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["vertices"] = static_cast<double>(vh.currentVertCount());
}
BENCHMARK(BM_OutlineBoldSteadyState);

void BM_FontRefreshFrame1000Handles(benchmark::State& state) {
    Stage stage;
    auto* manager = GameObject::Create("Main")->AddComponent<Game::Vek::DirtyFontHandleManager>();
    for (int i = 0; i < 1000; ++i) {
        auto* t = stage.Make<Text>({100, 30});
        t->set_text("handle");
        t->gameObject()->AddComponent<Game::Vek::DirtyFontHandle>();
    }
    Font* other = Object::New<Font>("Other");  // rebuilt, but no handle uses it: the walk alone
    stage.player->Step(1.0 / 60);
    const bool rebuilt = state.range(0) != 0;
    for (auto _ : state) {
        if (rebuilt) manager->OnFontRebuild(other);
        stage.player->Step(1.0 / 60);
    }
    state.counters["handles"] = manager->handleCount();
}
// Arg 0: a frame without a rebuilt font (the baseline of 1,000 objects); 1: the manager walks.
BENCHMARK(BM_FontRefreshFrame1000Handles)->Arg(0)->Arg(1);

}  // namespace
