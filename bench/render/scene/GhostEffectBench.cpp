// bench_scene_ghosteffect: dash afterimages of 10 skinned renderers (10 characters running at 6 units
// a second) at 60 frames a second, recorded at the client's summary level with one camera taking the
// immediate draws. BM_GhostFrame times one frame and reports the most live snapshots seen
// (`live_max`, bounded by the lifetime: two or three per renderer at the defaults) and the meshes still
// booked in the ledger at the end (`meshes_end`, equal to the live snapshots); BM_PlainFrame is the
// same frame with the effects off, the floor the afterimages add to.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/assets/Material.h"
#include "engine/assets/Mesh.h"
#include "engine/assets/RenderLedger.h"
#include "engine/assets/Shader.h"
#include "engine/core/GameObject.h"
#include "engine/player/Player.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawLog.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/time/Clock.h"
#include "render/postfx/ShaderManager.h"
#include "render/scene/MoveGhostEffect.h"

namespace {

using vessa::GameObject;
using vessa::Object;
using vessa::Vector3;

constexpr int kCharacters = 10;
constexpr double kFrame = 1.0 / 60;
constexpr float kStep = 6.0f / 60;  // 6 units a second

struct Rig {
    explicit Rig(bool ghosts) {
        vessa::DrawLog::set_level(vessa::RecordLevel::Summary);
        auto* ghost = Object::New<vessa::Shader>();
        ghost->set_name(Game::Vek::MoveGhostEffect::ghostShaderName);
        ghost->passes.push_back({"P0", {}});
        ShaderManager::Instance().AddShader(ghost->name(), ghost);
        auto* skin = Object::New<vessa::Shader>();
        skin->set_name("Bench/Skin");
        auto* mesh = Object::New<vessa::Mesh>();
        mesh->set_vertices(std::vector<Vector3>(500, Vector3(0, 1, 0)));
        GameObject* cam = GameObject::Create("Main");
        cam->transform()->set_position(Vector3(0, 20, -40));
        cam->transform()->LookAt(Vector3(0, 0, 0));
        cam->AddComponent<vessa::Camera>();
        for (int i = 0; i < kCharacters; ++i) {
            GameObject* hero = GameObject::Create("Hero");
            hero->transform()->set_position(Vector3(static_cast<float>(i) * 2 - 10, 0, 0));
            GameObject* body = GameObject::Create("Body");
            body->transform()->SetParent(hero->transform(), false);
            auto* r = body->AddComponent<vessa::SkinnedMeshRenderer>();
            r->set_sharedMesh(mesh);
            r->set_sharedMaterial(Object::New<vessa::Material>(skin));
            auto* g = hero->AddComponent<Game::Vek::MoveGhostEffect>();
            g->bAutoDisable = false;
            if (ghosts) g->SetEnable(true);
            heroes.push_back(hero);
            effects.push_back(g);
        }
    }
    ~Rig() {
        player.reset();
        ShaderManager::Instance().ClearAll();
    }
    void Frame() {
        for (GameObject* h : heroes) {
            Vector3 p = h->transform()->position();
            p.z += kStep;
            if (p.z > 20) p.z = -20;  // keep running inside the camera's view
            h->transform()->set_position(p);
        }
        player->Step(kFrame);
    }
    size_t Live() const {
        size_t n = 0;
        for (auto* g : effects) n += g->snapshots().size();
        return n;
    }
    std::unique_ptr<vessa::Player> player =
        std::make_unique<vessa::Player>(std::make_unique<vessa::ManualClock>());
    std::vector<GameObject*> heroes;
    std::vector<Game::Vek::MoveGhostEffect*> effects;
};

void Run(benchmark::State& state, bool ghosts) {
    Rig rig(ghosts);
    for (int i = 0; i < 120; ++i) rig.Frame();  // reach the steady state
    size_t liveMax = 0;
    for (auto _ : state) {
        rig.Frame();
        liveMax = std::max(liveMax, rig.Live());
    }
    state.counters["live_max"] = static_cast<double>(liveMax);
    state.counters["meshes_end"] =
        static_cast<double>(vessa::RenderLedger::Count(vessa::RenderResourceKind::Mesh, "MoveGhostEffect"));
}

void BM_GhostFrame(benchmark::State& state) {
    Run(state, true);
}
void BM_PlainFrame(benchmark::State& state) {
    Run(state, false);
}

}  // namespace

BENCHMARK(BM_GhostFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
