// bench_render, scenes: 2,000 mesh renderers (about two thirds in view) rendered by 3 cameras a frame
// through the Player's frame loop, every object moved a little each frame (as a live scene's are).
// BM_SceneRender times frames at record level off and summary, and with the cameras disabled (the
// bare frame loop with the same objects); BM_SceneRatios reports summary_vs_bare and off_vs_bare
// from one run, with the per-frame times and the cost of one renderer in one camera's culling
// (ns_per_renderer_camera, at off) and recording (ns_per_draw_summary, the extra of summary per draw
// item). The goal "summary under 3x the bare loop" cannot be met as worded: the bare loop of
// objects without callbacks costs a few nanoseconds per object, less than one box test of one
// camera (docs/engine.md, Renderers and culling); the per-frame and per-renderer times are the
// figures to watch.
#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <vector>

#include "engine/assets/Material.h"
#include "engine/assets/Mesh.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/player/Player.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawLog.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/time/Clock.h"

namespace vessa {
namespace {

constexpr int kRenderers = 2000;

struct World3 {
    std::unique_ptr<Player> player = std::make_unique<Player>(std::make_unique<ManualClock>());
    std::vector<Camera*> cameras;
    std::vector<Transform*> moving;
    int frame = 0;
    World3() {
        auto* s = Object::New<Shader>();
        s->set_name("Scene/Lit");
        auto* mat = Object::New<Material>(s);
        Mesh* mesh = Mesh::CreateQuad();
        for (int i = 0; i < kRenderers; ++i) {
            GameObject* go = GameObject::Create("R" + std::to_string(i));
            // A grid in front of the cameras, the outer columns out of view.
            go->transform()->set_position({static_cast<float>(i % 40 - 20) * 1.5f,
                                           static_cast<float>(i / 40 % 10 - 5),
                                           20.0f + static_cast<float>(i / 400)});
            moving.push_back(go->transform());
            go->AddComponent<MeshFilter>()->set_sharedMesh(mesh);
            go->AddComponent<MeshRenderer>()->set_sharedMaterial(mat);
        }
        for (int c = 0; c < 3; ++c) {
            GameObject* go = GameObject::Create("Cam" + std::to_string(c));
            auto* cam = go->AddComponent<Camera>();
            cam->set_depth(static_cast<float>(c));
            cameras.push_back(cam);
        }
        player->Step(1.0 / 60);
    }
    ~World3() { DrawLog::set_level(RecordLevel::Full); }
    void Step() {
        float dz = (++frame & 1) ? 0.01f : -0.01f;
        for (Transform* t : moving) t->set_position(t->position() + Vector3(0, 0, dz));
        player->Step(1.0 / 60);
    }
    void Cameras(bool on) {
        for (Camera* c : cameras) c->set_enabled(on);
    }
};

// 0: bare loop (cameras off), 1: cameras at Off, 2: cameras at Summary.
void Configure(World3& w, int mode) {
    w.Cameras(mode != 0);
    DrawLog::set_level(mode == 2 ? RecordLevel::Summary : RecordLevel::Off);
}

void BM_SceneRender(benchmark::State& state) {
    World3 w;
    Configure(w, static_cast<int>(state.range(0)));
    for (auto _ : state) w.Step();
    state.SetLabel(state.range(0) == 0 ? "bare" : state.range(0) == 1 ? "off" : "summary");
}
BENCHMARK(BM_SceneRender)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

double TimeFrames(World3& w, int mode, int frames) {
    Configure(w, mode);
    w.Step();  // warm
    // Thread CPU time: the machine may be shared, and only this thread's work is compared.
    auto now = [] {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
    };
    double t0 = now();
    for (int i = 0; i < frames; ++i) w.Step();
    return now() - t0;
}

void BM_SceneRatios(benchmark::State& state) {
    World3 w;
    constexpr int kFrames = 20;
    double bare = 0, off = 0, summary = 0;
    int runs = 0;
    for (auto _ : state) {
        bare += TimeFrames(w, 0, kFrames);
        off += TimeFrames(w, 1, kFrames);
        summary += TimeFrames(w, 2, kFrames);
        ++runs;
    }
    const double frames = double(kFrames) * runs;
    const double visible =
        Camera::renderLog().empty() ? 0 : static_cast<double>(Camera::renderLog().back().draws.size());
    state.counters["summary_vs_bare"] = summary / bare;
    state.counters["off_vs_bare"] = off / bare;
    state.counters["bare_us"] = bare / frames * 1e6;
    state.counters["off_us"] = off / frames * 1e6;
    state.counters["summary_us"] = summary / frames * 1e6;
    state.counters["ns_per_renderer_camera"] = (off - bare) / frames / (3.0 * kRenderers) * 1e9;
    state.counters["ns_per_draw_summary"] =
        visible > 0 ? (summary - off) / frames / (3.0 * visible) * 1e9 : 0;
    state.counters["visible_per_camera"] = visible;
}
BENCHMARK(BM_SceneRatios)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vessa
