// Renderers in the recorded model: culling into the camera's render record, the per-object hooks
// (also inside nested renders), replacement filtering, per-renderer material instances and
// property-block snapshots in the draw records.
#include "engine/assets/Mesh.h"
#include "engine/assets/RenderLedger.h"
#include "engine/core/Transform.h"
#include "engine/platform/SystemInfo.h"
#include "engine/render/GeometryUtility.h"
#include "engine/render/LayerMask.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/Projector.h"
#include "engine/render/RenderObjectHooks.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Skybox.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/StaticBatchingUtility.h"
#include "engine/render/TrailRenderer.h"
#include "tests/engine/render/RenderFixture.h"

namespace vessa {
namespace {

using test::RenderFixture;

class RendererTest : public RenderFixture {
protected:
    // A unit quad at `pos` drawn with `mat` on `layer`.
    MeshRenderer* Quad(const std::string& name, Vector3 pos, Material* mat, int layer = 0) {
        if (!quad) quad = Mesh::CreateQuad();
        GameObject* go = GameObject::Create(name);
        go->set_layer(layer);
        go->transform()->set_position(pos);
        go->AddComponent<MeshFilter>()->set_sharedMesh(quad.Get());
        auto* r = go->AddComponent<MeshRenderer>();
        r->set_sharedMaterial(mat);
        return r;
    }
    Material* Mat(const std::string& shaderName = "Test/Opaque") {
        Shader* s = MakeShader(shaderName, 1, {"_MainTex"}, {"_Glow"});
        return Object::New<Material>(s);
    }
    static std::vector<std::string> Visible(const std::string& camera) {
        const auto& log = Camera::renderLog();  // the latest render of that camera
        for (auto it = log.rbegin(); it != log.rend(); ++it)
            if (it->name == camera) return it->visibleDraws;
        return {"<no record>"};
    }
    Ref<Mesh> quad;
};

// Guards against each culling rule being skipped: layer mask, enabled switch, active object, frustum
// and the oblique near plane of a reflection camera (below the water plane is not drawn).
TEST_F(RendererTest, CullingTable) {
    Camera* cam = MakeCamera("Main");
    Material* m = Mat();
    Quad("Visible", {0, 0, 10}, m);
    Quad("OtherLayer", {0, 0, 10}, m, 4);
    Quad("Disabled", {0, 0, 10}, m)->set_enabled(false);
    Quad("Inactive", {0, 0, 10}, m)->gameObject()->SetActive(false);
    Quad("Behind", {0, 0, -10}, m);
    Quad("FarLeft", {-100, 0, 10}, m);
    Quad("Above", {0, 3, 10}, m);
    Quad("Below", {0, -3, 10}, m);
    Quad("NoMesh", {0, 0, 10}, m)->GetComponent<MeshFilter>()->set_sharedMesh(nullptr);
    cam->set_cullingMask(~(1 << 4));
    cam->Render();
    EXPECT_EQ(Visible("Main"), (std::vector<std::string>{"Visible", "Above", "Below"}));

    // The water plane y = 0 as the near plane, in camera space, from a camera 2 above the water.
    cam->transform()->set_position({0, 2, 0});
    cam->set_projectionMatrix(cam->CalculateObliqueMatrix(Vector4(0, 1, 0, 2)));
    cam->Render();
    EXPECT_EQ(Visible("Main"), (std::vector<std::string>{"Visible", "Above"}));
    EXPECT_TRUE(RenderErrors::empty()) << RenderErrors::Text();
}

TEST_F(RendererTest, ThreeStateBoxTest) {
    Camera* cam = MakeCamera("Main");
    auto planes =
        GeometryUtility::CalculateFrustumPlanes(cam->projectionMatrix() * cam->worldToCameraMatrix());
    struct Case {
        Vector3 center, size;
        CullResult want;
    } cases[] = {
        {{0, 0, 10}, {1, 1, 1}, CullResult::Inside},
        {{0, 0, 0.3f}, {1, 1, 1}, CullResult::Intersecting},  // straddles the near plane
        {{0, 0, 2000}, {1, 1, 1}, CullResult::Outside},       // past the far plane
        {{0, 0, -5}, {1, 1, 1}, CullResult::Outside},
    };
    for (auto& c : cases)
        EXPECT_EQ(GeometryUtility::TestPlanes(planes, Bounds(c.center, c.size)), c.want) << c.center.z;
}

// Records the hook order and how deep the render was when each ran.
std::vector<std::string>& Trace() {
    static std::vector<std::string> t;
    return t;
}

class Hooked : public Behaviour, public RenderObjectHooks {
    VESSA_OBJECT(Hooked, Behaviour)
public:
    Ref<Camera> nested;             // rendered from OnWillRenderObject
    Ref<GameObject> destroyOnWill;  // destroyed from OnWillRenderObject
    void OnWillRenderObject() override {
        Camera* c = Camera::current();
        Trace().push_back("will " + name() + " " + (c ? c->name() : "none") + " " +
                          std::to_string(Camera::nestingDepth()));
        if (GameObject* g = destroyOnWill.Get()) Object::DestroyImmediate(g);
        if (Camera* n = nested.Get()) n->Render();
    }
    void OnRenderObject() override {
        Camera* c = Camera::current();
        Trace().push_back("after " + name() + " " + (c ? c->name() : "none"));
    }
    void OnPreRender() override { Trace().push_back("prerender " + name()); }
};

// Guards against hooks running in the wrong order or outside Camera.current, and against a hook
// that destroys another hooked object mid-render reaching the destroyed one.
TEST_F(RendererTest, HookOrderAndDestroyMidRender) {
    Trace().clear();
    Camera* cam = MakeCamera("Main");
    Material* m = Mat();
    auto* a = Quad("A", {0, 0, 10}, m)->gameObject()->AddComponent<Hooked>();
    auto* b = Quad("B", {1, 0, 10}, m)->gameObject()->AddComponent<Hooked>();
    a->destroyOnWill = b->gameObject();
    cam->gameObject()->AddComponent<Hooked>();  // no renderer: only OnPreRender and the after hook
    cam->Render();
    std::vector<std::string> want = {"will A Main 1", "prerender Main", "after A Main", "after Main Main"};
    EXPECT_EQ(Trace(), want);
    EXPECT_EQ(Visible("Main"), (std::vector<std::string>{"A", "B"}));  // culled before the hooks ran
    EXPECT_EQ(Camera::current(), nullptr);
}

TEST_F(RendererTest, NestedHooksAndDepthBound) {
    Trace().clear();
    Camera* cam = MakeCamera("Main");
    Camera* refl = MakeCamera("Reflection", false);
    refl->set_enabled(false);
    Material* m = Mat();
    auto* a = Quad("A", {0, 0, 10}, m)->gameObject()->AddComponent<Hooked>();
    a->nested = refl;
    cam->Render();
    // A renders the reflection from its hook, which sees A again (nested), which renders again...
    // until the depth bound stops it with one error entry.
    ASSERT_EQ(RenderErrors::entries().size(), 1u) << RenderErrors::Text();
    EXPECT_EQ(RenderErrors::entries()[0].kind, RenderErrorKind::RenderNestingTooDeep);
    ASSERT_GE(Trace().size(), 2u);
    EXPECT_EQ(Trace()[0], "will A Main 1");
    EXPECT_EQ(Trace()[1], "will A Reflection 2");
    int nested = 0;
    for (auto& r : Camera::renderLog()) nested = std::max(nested, r.nesting);
    EXPECT_EQ(nested, Camera::kMaxNesting - 1);
    EXPECT_EQ(Camera::nestingDepth(), 0);
    RenderErrors::Clear();
}

// Guards against replacement rendering drawing every material, or untagged ones.
TEST_F(RendererTest, ReplacementKeepsTaggedMaterials) {
    Camera* cam = MakeCamera("Main");
    Material* tagged = Mat("Test/Tagged");
    tagged->shader()->tags["RenderType"] = "Opaque";
    Material* other = Mat("Test/OtherTag");
    other->shader()->tags["RenderType"] = "Transparent";
    Quad("Tagged", {0, 0, 10}, tagged);
    Quad("Untagged", {0, 0, 10}, Mat("Test/Plain"));
    Quad("OtherValue", {0, 0, 10}, other);
    Shader* repl = MakeShader("Hidden/Depth", 1, {});
    repl->tags["RenderType"] = "Opaque";
    cam->SetReplacementShader(repl, "RenderType");
    cam->Render();
    EXPECT_EQ(Visible("Main"), (std::vector<std::string>{"Tagged"}));
    ASSERT_EQ(Camera::renderLog().back().draws.size(), 1u);
    EXPECT_EQ(Camera::renderLog().back().draws[0].shader, "Hidden/Depth");
    cam->SetReplacementShader(repl, "");  // no tag: everything, with the replacement
    cam->Render();
    EXPECT_EQ(Camera::renderLog().back().draws.size(), 3u);
}

// Guards against material instances being made per read, shared with the asset, or leaked past
// their renderer.
TEST_F(RendererTest, MaterialInstanceOwnedByRenderer) {
    Material* shared = Mat();
    shared->set_name("Stone");
    int before = RenderLedger::Count(RenderResourceKind::Material);
    MeshRenderer* r = Quad("Q", {0, 0, 10}, shared);
    Material* inst = r->material();
    EXPECT_NE(inst, shared);
    EXPECT_EQ(inst->name(), "Stone (Instance)");
    EXPECT_EQ(r->material(), inst);
    EXPECT_EQ(r->sharedMaterial(), inst);
    EXPECT_EQ(RenderLedger::Count(RenderResourceKind::Material), before + 1);
    Ref<Material> handle(inst);
    Object::DestroyImmediate(r->gameObject());
    EXPECT_FALSE(handle);
    EXPECT_EQ(RenderLedger::Count(RenderResourceKind::Material), before);
    EXPECT_NE(Ref<Material>(shared).Get(), nullptr);

    // A renderer whose object never woke gets no OnDestroy; its copies (and the filter's mesh
    // copy) still go with it, deferred destroy included.
    int meshes = RenderLedger::Count(RenderResourceKind::Mesh);
    GameObject* sleeping = GameObject::Create("Sleeping");
    sleeping->SetActive(false);
    sleeping->AddComponent<MeshFilter>()->set_sharedMesh(Mesh::CreateQuad());
    auto* sr = sleeping->AddComponent<MeshRenderer>();
    sr->set_sharedMaterials({shared, shared});
    EXPECT_EQ(sr->materials().size(), 2u);
    EXPECT_NE(sleeping->GetComponent<MeshFilter>()->mesh(), nullptr);
    EXPECT_EQ(RenderLedger::Count(RenderResourceKind::Material), before + 2);
    EXPECT_EQ(RenderLedger::Count(RenderResourceKind::Mesh), meshes + 2);  // the quad and the copy
    Object::Destroy(sleeping);
    player->Step(1.0 / 60);
    EXPECT_EQ(RenderLedger::Count(RenderResourceKind::Material), before);
    EXPECT_EQ(RenderLedger::Count(RenderResourceKind::Mesh), meshes + 1);  // the shared quad stays
}

// Guards against static batches mixing material sets, growing past the vertex limit, taking a
// renderer twice or one without a mesh, and against draws not naming their batch.
TEST_F(RendererTest, StaticBatchingRecord) {
    Camera* cam = MakeCamera("Main");
    Material* a = Mat();
    Material* b = Mat("Test/Other");
    GameObject* root = GameObject::Create("Town");
    std::vector<GameObject*> gos;
    for (int i = 0; i < 3; ++i)
        gos.push_back(Quad("A" + std::to_string(i), {float(i), 0, 10}, a)->gameObject());
    gos.push_back(Quad("B", {0, 1, 10}, b)->gameObject());
    GameObject* bare = GameObject::Create("NoMesh");
    bare->AddComponent<MeshRenderer>()->set_sharedMaterial(a);
    gos.push_back(bare);
    gos.push_back(nullptr);
    EXPECT_EQ(StaticBatchingUtility::Combine(gos, root), 2);
    const auto& batches = StaticBatchingUtility::batches();
    ASSERT_EQ(batches.size(), 2u);
    EXPECT_EQ(batches[0].names, (std::vector<std::string>{"A0", "A1", "A2"}));
    EXPECT_EQ(batches[0].root, "Town");
    EXPECT_EQ(batches[0].vertexCount, 12);
    EXPECT_EQ(batches[0].triangleCount, 6);
    EXPECT_EQ(batches[1].names, std::vector<std::string>{"B"});
    EXPECT_FALSE(bare->GetComponent<MeshRenderer>()->isPartOfStaticBatch());
    EXPECT_EQ(StaticBatchingUtility::Combine(gos, root), 0);  // already batched
    cam->Render();
    for (const DrawItem& d : Camera::renderLog().back().draws)
        EXPECT_EQ(d.staticBatch, d.name == "B" ? batches[1].index : batches[0].index) << d.name;

    // Big meshes: two that do not fit one batch make two; one over the limit is left out.
    auto big = [&](const char* name, int vertices) {
        auto* m = Object::New<Mesh>();
        m->set_vertices(std::vector<Vector3>(vertices));
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(root->transform(), false);
        go->AddComponent<MeshFilter>()->set_sharedMesh(m);
        go->AddComponent<MeshRenderer>()->set_sharedMaterial(a);
        return go->GetComponent<MeshRenderer>();
    };
    big("Big1", 40000);
    big("Big2", 40000);
    MeshRenderer* huge = big("Huge", StaticBatchingUtility::kMaxVertices + 1);
    EXPECT_EQ(StaticBatchingUtility::Combine(root), 2);
    EXPECT_FALSE(huge->isPartOfStaticBatch());
    EXPECT_EQ(batches.back().names, std::vector<std::string>{"Big2"});
}

// Guards against draws reading the renderer's block when the log is read (not when drawn), or
// against the block leaking into the material.
TEST_F(RendererTest, PropertyBlockSnapshotInDrawRecord) {
    Camera* cam = MakeCamera("Main");
    Material* m = Mat();
    MeshRenderer* r = Quad("Q", {0, 0, 10}, m);
    MaterialPropertyBlock block;
    block.SetFloat("_Glow", 2.5f);
    r->SetPropertyBlock(&block);
    EXPECT_TRUE(r->HasPropertyBlock());
    cam->Render();
    block.SetFloat("_Glow", 9);
    r->SetPropertyBlock(&block);
    const auto& d = Camera::renderLog().back().draws;
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].source, "Quad");
    EXPECT_EQ(ShaderValuesText(d[0].propertyBlock), "_Glow=2.5");
    ASSERT_TRUE(d[0].material);
    EXPECT_EQ(d[0].material->shaderName, "Test/Opaque");
    EXPECT_FLOAT_EQ(m->GetFloat("_Glow"), 0);
    MaterialPropertyBlock out;
    r->GetPropertyBlock(out);
    EXPECT_FLOAT_EQ(out.GetFloat("_Glow"), 9);
    EXPECT_TRUE(r->isVisible());
}

// Guards against a projector drawing on ignored layers, on renderers outside its frustum or on ones
// the camera culled.
TEST_F(RendererTest, ProjectorReceiversExcludeIgnoredLayers) {
    Camera* cam = MakeCamera("Main");
    Material* m = Mat();
    Quad("Ground", {0, 0, 10}, m);
    Quad("Hero", {0.5f, 0, 10}, m, 8);
    Quad("Far", {40, 0, 10}, m);     // visible to the camera, outside the projector
    Quad("Culled", {0, 0, -10}, m);  // in the projector, behind the camera
    GameObject* pgo = GameObject::Create("Blob");
    pgo->transform()->set_position({0, 0, 5});
    auto* p = pgo->AddComponent<Projector>();
    p->set_orthographic(true);
    p->set_orthographicSize(2);
    p->set_nearClipPlane(-20);
    p->set_farClipPlane(20);
    p->set_ignoreLayers(1 << 8);
    p->set_material(Mat("Projector/Shadow"));
    cam->set_farClipPlane(100);
    cam->Render();
    const auto& rec = Camera::renderLog().back();
    ASSERT_EQ(rec.projectors.size(), 1u);
    EXPECT_EQ(rec.projectors[0].shader, "Projector/Shadow");
    EXPECT_EQ(rec.projectors[0].receivers, (std::vector<std::string>{"Ground"}));
    p->set_enabled(false);
    cam->Render();
    EXPECT_TRUE(Camera::renderLog().back().projectors.empty());
}

// Guards against an instanced draw past the per-call limit (or without instancing) being drawn, and
// against queued draws outliving their frame or ignoring the camera's mask.
TEST_F(RendererTest, InstancedAndImmediateDraws) {
    Camera* cam = MakeCamera("Main");
    cam->set_cullingMask(~(1 << 3));
    Mesh* mesh = Mesh::CreateSphere();
    Material* m = Mat();
    m->set_enableInstancing(true);
    std::vector<Matrix4x4> limit(DrawQueue::kMaxInstances), over(DrawQueue::kMaxInstances + 1);
    EXPECT_TRUE(Graphics::DrawMeshInstanced(mesh, 0, m, limit));
    EXPECT_FALSE(Graphics::DrawMeshInstanced(mesh, 0, m, over));
    ASSERT_EQ(RenderErrors::entries().size(), 1u);
    EXPECT_EQ(RenderErrors::entries()[0].kind, RenderErrorKind::InstanceLimit);
    Material* plain = Mat();
    EXPECT_FALSE(Graphics::DrawMeshInstanced(mesh, 0, plain, limit));
    EXPECT_EQ(RenderErrors::entries().back().kind, RenderErrorKind::InstancingUnsupported);
    RenderErrors::Clear();
    Graphics::DrawMesh(mesh, Matrix4x4(), m, 0);
    Graphics::DrawMesh(mesh, Matrix4x4(), m, 3);  // a layer the camera does not draw
    player->Step(0.016);
    const auto& rec = Camera::renderLog().back();
    ASSERT_EQ(rec.instancedDraws.size(), 1u);
    EXPECT_EQ(rec.instancedDraws[0].matrices.size(), 1023u);
    EXPECT_EQ(rec.instancedDraws[0].mesh, "Sphere");
    EXPECT_EQ(rec.immediateDraws.size(), 1u);
    EXPECT_TRUE(DrawQueue::pending().empty());
    player->Step(0.016);
    EXPECT_TRUE(Camera::renderLog().back().instancedDraws.empty());
}

TEST_F(RendererTest, SettingsLayersLightAndSky) {
    EXPECT_EQ(LayerMask::NameToLayer("Water"), 4);
    LayerMask::SetLayerName(9, "Hero");
    EXPECT_EQ(LayerMask::GetMask({"Water", "Hero", "Nope"}), (1 << 4) | (1 << 9));
    EXPECT_EQ(LayerMask::LayerToName(40), "");
    LayerMask::ResetForTests();
    EXPECT_EQ(LayerMask::NameToLayer("Hero"), -1);

    RenderSettings::set_fog(true);
    RenderSettings::set_fogMode(FogMode::Linear);
    RenderSettings::set_fogEndDistance(80);
    QualitySettings::set_shadowDistance(40);
    EXPECT_TRUE(RenderSettings::fog());
    EXPECT_EQ(RenderSettings::fogEndDistance(), 80);
    EXPECT_EQ(QualitySettings::shadowDistance(), 40);

    Camera* cam = MakeCamera("Main");
    auto* sky = cam->gameObject()->AddComponent<Skybox>();
    sky->set_material(Mat("Skybox/Clouds"));
    auto* light = GameObject::Create("Sun")->AddComponent<Light>();
    light->set_type(LightType::Directional);
    EXPECT_EQ(Light::all().back(), light);
    cam->Render();
    EXPECT_EQ(Camera::renderLog().back().skybox, "Skybox/Clouds");
    player.reset();  // shutting down resets the settings
    EXPECT_FALSE(RenderSettings::fog());
    EXPECT_EQ(QualitySettings::shadowDistance(), 150);
}

// Guards against the stand-in renderers escaping culling (no bounds, or bounds not where their data
// is) and against a pose bake that loses sub-meshes or bounds.
TEST_F(RendererTest, StandInRenderersCullAndBake) {
    Camera* cam = MakeCamera("Main");
    Material* m = Mat();
    auto add = [&](auto* r, const std::string& name, Vector3 pos) {
        r->gameObject()->set_name(name);
        r->gameObject()->transform()->set_position(pos);
        r->set_sharedMaterial(m);
        return r;
    };
    Mesh* sphere = Mesh::CreateSphere();
    auto* skinned = add(GameObject::Create("")->AddComponent<SkinnedMeshRenderer>(), "Skinned", {0, 0, 10});
    skinned->set_sharedMesh(sphere);
    add(GameObject::Create("")->AddComponent<ParticleSystemRenderer>(), "Sparks", {0, 0, 10});
    add(GameObject::Create("")->AddComponent<TrailRenderer>(), "TrailBehind", {0, 0, -10});
    auto* line = add(GameObject::Create("")->AddComponent<LineRenderer>(), "Line", {0, 0, -50});
    line->SetPositions({{0, 0, 9}, {1, 0, 11}});  // world space: in view although the object is not
    add(GameObject::Create("")->AddComponent<SpriteRenderer>(), "NoSprite", {0, 0, 10});
    cam->Render();
    EXPECT_EQ(Visible("Main"), (std::vector<std::string>{"Skinned", "Sparks", "Line"}));

    Mesh* baked = Object::New<Mesh>();
    sphere->set_subMeshCount(2);
    skinned->BakeMesh(baked);
    EXPECT_EQ(baked->vertexCount(), sphere->vertexCount());
    EXPECT_EQ(baked->subMeshCount(), 2);
    EXPECT_EQ(baked->GetTriangles(0), sphere->GetTriangles(0));
    EXPECT_EQ(baked->bounds(), sphere->bounds());

    auto* ps = GameObject::Create("PS")->AddComponent<ParticleSystem>();
    player->Step(0.016);
    EXPECT_TRUE(ps->isPlaying());
    ps->Stop();
    EXPECT_TRUE(ps->isStopped());
    EXPECT_EQ(ps->particleCount(), 0);
}

}  // namespace
}  // namespace vessa

namespace vessa {
namespace {

// Guards against the live list losing creation order or keeping destroyed renderers when several go
// at once (taken out in constant time, compacted at the next read).
TEST_F(RendererTest, LiveListKeepsOrderAcrossRemovals) {
    std::vector<MeshRenderer*> rs;
    for (int i = 0; i < 6; ++i) rs.push_back(GameObject::Create("R" + std::to_string(i))->AddComponent<MeshRenderer>());
    auto names = [] {
        std::vector<std::string> out;
        for (Renderer* r : Renderer::all()) out.push_back(r->gameObject()->name());
        return out;
    };
    Object::DestroyImmediate(rs[1]->gameObject());
    Object::DestroyImmediate(rs[4]->gameObject());
    EXPECT_EQ(names(), (std::vector<std::string>{"R0", "R2", "R3", "R5"}));
    Object::DestroyImmediate(rs[0]->gameObject());
    GameObject::Create("R6")->AddComponent<MeshRenderer>();
    Object::DestroyImmediate(rs[5]->gameObject());
    EXPECT_EQ(names(), (std::vector<std::string>{"R2", "R3", "R6"}));
}

}  // namespace
}  // namespace vessa
