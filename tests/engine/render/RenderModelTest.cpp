// The recorded render model without cameras: contract violations, content through blit chains,
// temporaries reused under a new generation, per-draw snapshots, record levels and the ledger.
#include <functional>

#include "engine/assets/RenderLedger.h"
#include "engine/render/CommandBuffer.h"
#include "engine/render/RenderTexture.h"
#include "tests/engine/render/RenderFixture.h"

namespace vessa {
namespace {

using test::RenderFixture;

class RenderModelTest : public RenderFixture {};

// Guards against a contract violation crashing, passing silently, or being listed more than once:
// each case gives exactly one error entry of its kind and leaves the process sound.
TEST_F(RenderModelTest, ContractViolationsGiveOneErrorEach) {
    Shader* blur = MakeShader("Hidden/Blur", 2, {"_MainTex"}, {"_Spread"}, {"HQ"});
    struct Case {
        const char* name;
        RenderErrorKind kind;
        std::function<void()> provoke;
    } cases[] = {
        {"0-sized temporary", RenderErrorKind::ZeroSizedTarget, [] { RenderTexture::GetTemporary(0, 64); }},
        {"negative temporary", RenderErrorKind::ZeroSizedTarget, [] { RenderTexture::GetTemporary(64, -2); }},
        {"0-sized target", RenderErrorKind::ZeroSizedTarget,
         [] { Object::New<RenderTexture>(0, 16, 0)->Create(); }},
        {"double release", RenderErrorKind::DoubleRelease,
         [] {
             RenderTexture* t = RenderTexture::GetTemporary(8, 8);
             RenderTexture::ReleaseTemporary(t);
             RenderTexture::ReleaseTemporary(t);
         }},
        {"foreign release", RenderErrorKind::ForeignRelease,
         [] { RenderTexture::ReleaseTemporary(Object::New<RenderTexture>(8, 8, 0)); }},
        {"stale temporary bound", RenderErrorKind::StaleTemporary,
         [] {
             RenderTexture* t = RenderTexture::GetTemporary(16, 16);
             auto* extra = MakeShader("Hidden/Combine", 1, {"_MainTex", "_BlurTex"});
             auto* combine = Object::New<Material>(extra);
             combine->SetTexture("_BlurTex", t);
             RenderTexture::ReleaseTemporary(t);
             RenderTexture* again = RenderTexture::GetTemporary(16, 16);  // the same target, reused
             RenderTexture* dst = RenderTexture::GetTemporary(32, 32);
             Graphics::Blit(again, dst, combine);
             RenderTexture::ReleaseTemporary(again);
             RenderTexture::ReleaseTemporary(dst);
         }},
        {"released texture read", RenderErrorKind::ReleasedTextureRead,
         [] {
             RenderTexture* t = RenderTexture::GetTemporary(16, 16);
             RenderTexture::ReleaseTemporary(t);
             auto* dst = Object::New<RenderTexture>(16, 16, 0);
             Graphics::Blit(t, dst);
         }},
        {"pass out of range", RenderErrorKind::PassOutOfRange,
         [] {
             auto* mat = Object::New<Material>(Shader::Find("Hidden/Blur"));
             auto* a = Object::New<RenderTexture>(16, 16, 0);
             auto* b = Object::New<RenderTexture>(16, 16, 0);
             Graphics::Blit(a, b, mat, 2);
         }},
        {"source equals destination", RenderErrorKind::SourceIsDestination,
         [] {
             auto* a = Object::New<RenderTexture>(16, 16, 0);
             Graphics::Blit(a, a);
         }},
        {"undeclared property", RenderErrorKind::UndeclaredProperty,
         [] { Object::New<Material>(Shader::Find("Hidden/Blur"))->SetFloat("_Sprad", 1); }},
        {"undeclared keyword", RenderErrorKind::UndeclaredKeyword,
         [] { Object::New<Material>(Shader::Find("Hidden/Blur"))->EnableKeyword("HQ_ON"); }},
    };
    for (auto& c : cases) {
        RenderErrors::Clear();
        c.provoke();
        ASSERT_EQ(RenderErrors::entries().size(), 1u) << c.name << "\n" << RenderErrors::Text();
        EXPECT_EQ(RenderErrors::entries()[0].kind, c.kind) << c.name << "\n" << RenderErrors::Text();
    }
    // A declared property, "_MainTex_ST" of a declared texture and a declared keyword are fine.
    RenderErrors::Clear();
    auto* ok = Object::New<Material>(blur);
    ok->SetFloat("_Spread", 2);
    ok->set_mainTextureScale({2, 2});
    ok->EnableKeyword("HQ");
    EXPECT_TRUE(RenderErrors::empty()) << RenderErrors::Text();
}

// Guards against content not following the blits: a copy, a one-pass draw with keywords and a
// combining draw that reads the earlier result as a further input print as one nested description,
// and the draw log lists each step with that content.
TEST_F(RenderModelTest, BlitChainContent) {
    Shader* bloomShader = MakeShader("Hidden/BloomEffect", 5, {"_MainTex", "_BaseTex"}, {"_Threshold"});
    Shader* uberShader =
        MakeShader("Hidden/Uber", 1, {"_MainTex", "_BloomTex"}, {}, {"BLOOM", "TONEMAPPING"});
    auto* scene = Object::New<RenderTexture>(1280, 720, 24);
    scene->set_content(RenderContent::Scene("Main", 3));
    auto* bloom = Object::New<Material>(bloomShader);
    auto* uber = Object::New<Material>(uberShader);

    RenderTexture* copy = RenderTexture::GetTemporary(1280, 720);
    RenderTexture* half = RenderTexture::GetTemporary(640, 360);
    auto* out = Object::New<RenderTexture>(1280, 720, 0);
    Graphics::Blit(scene, copy);
    Graphics::Blit(copy, half, bloom, 1);
    uber->EnableKeyword("BLOOM");
    uber->EnableKeyword("TONEMAPPING");
    uber->SetTexture("_BloomTex", half);
    Graphics::Blit(copy, out, uber);

    EXPECT_EQ(Content(copy), "Copy(Scene(Main,3))");
    EXPECT_EQ(Content(half), "BloomEffect:1(Copy(Scene(Main,3)))");
    EXPECT_EQ(Content(out),
              "Uber[BLOOM,TONEMAPPING]{_BloomTex=BloomEffect:1(Copy(Scene(Main,3)))}(Copy(Scene(Main,3)))");
    ASSERT_EQ(DrawLog::entries().size(), 3u);
    EXPECT_EQ(DrawLog::entries()[0].kind, DrawKind::Copy);
    EXPECT_EQ(DrawLog::entries()[1].pass, 1);
    EXPECT_EQ(DrawLog::entries()[2].destinationId, out->GetInstanceID());
    EXPECT_EQ(DrawLog::entries()[2].Text(), "Blit Hidden/Uber -> RenderTexture#" +
                                                std::to_string(out->GetInstanceID()) + " = " + Content(out));
    ASSERT_TRUE(DrawLog::entries()[2].material);
    EXPECT_EQ(DrawLog::entries()[2].material->keywords, (std::vector<std::string>{"BLOOM", "TONEMAPPING"}));
    // A null destination with no active target is the screen.
    Graphics::Blit(out, nullptr);
    EXPECT_EQ(ContentText(RenderTexture::screenContent()), "Copy(" + Content(out) + ")");
    RenderTexture::ReleaseTemporary(copy);
    RenderTexture::ReleaseTemporary(half);
    EXPECT_TRUE(RenderErrors::empty()) << RenderErrors::Text();
}

// Guards against a reused temporary passing for its old self: a new hand-out raises the generation
// and starts Stale; a material still bound to the old hand-out reads Stale and is listed.
TEST_F(RenderModelTest, TemporaryReuseIsDetectedAtDrawTime) {
    Shader* combine = MakeShader("Hidden/Combine", 1, {"_MainTex", "_BlurTex"});
    RenderTexture* t = RenderTexture::GetTemporary(64, 64);
    EXPECT_EQ(Content(t), "Undefined");
    uint32_t first = t->generation();
    auto* mat = Object::New<Material>(combine);
    Graphics::Blit(Object::New<RenderTexture>(64, 64, 0), t);
    mat->SetTexture("_BlurTex", t);
    RenderTexture::ReleaseTemporary(t);

    RenderTexture* again = RenderTexture::GetTemporary(64, 64);
    ASSERT_EQ(again, t);
    EXPECT_EQ(again->generation(), first + 1);
    EXPECT_EQ(Content(again), "Stale");
    auto* dst = Object::New<RenderTexture>(64, 64, 0);
    Graphics::Blit(Object::New<RenderTexture>(64, 64, 0), dst, mat);
    EXPECT_EQ(Content(dst), "Combine{_BlurTex=Stale}(Undefined)");
    ASSERT_EQ(RenderErrors::entries().size(), 1u);
    EXPECT_EQ(RenderErrors::entries()[0].kind, RenderErrorKind::StaleTemporary);
    // Binding again to the current hand-out is fine.
    RenderErrors::Clear();
    mat->SetTexture("_BlurTex", again);
    Graphics::Blit(Object::New<RenderTexture>(64, 64, 0), dst, mat);
    EXPECT_TRUE(RenderErrors::empty()) << RenderErrors::Text();
    RenderTexture::ReleaseTemporary(again);
}

// Guards against draws sharing one view of the global state: each draw's snapshot shows the
// keywords and values as they were at that draw, and an unchanged state is shared, not copied.
TEST_F(RenderModelTest, PerDrawGlobalSnapshots) {
    auto* a = Object::New<RenderTexture>(8, 8, 0);
    auto* b = Object::New<RenderTexture>(8, 8, 0);
    int fog = Shader::PropertyToID("_FogDensity");
    EXPECT_EQ(Shader::PropertyToID("_FogDensity"), fog);
    EXPECT_EQ(ShaderPropertyIds::NameOf(fog), "_FogDensity");
    Shader::EnableKeyword("_CameraDepth_ON");
    Shader::SetGlobalFloat(fog, 0.25f);
    Graphics::Blit(a, b);
    Graphics::Blit(b, a);
    Shader::DisableKeyword("_CameraDepth_ON");
    Shader::EnableKeyword("CLOUD_ON");
    Shader::SetGlobalTexture(Shader::PropertyToID("_PlanarShadowTex"), a);
    Graphics::Blit(a, b);
    auto& log = DrawLog::entries();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].globals->keywords, std::vector<std::string>{"_CameraDepth_ON"});
    EXPECT_EQ(ShaderValuesText(log[0].globals->values), "_FogDensity=0.25");
    EXPECT_EQ(log[0].globals.get(), log[1].globals.get());
    EXPECT_EQ(log[2].globals->keywords, std::vector<std::string>{"CLOUD_ON"});
    EXPECT_EQ(ShaderValuesText(log[2].globals->values), "_FogDensity=0.25, _PlanarShadowTex=RenderTexture#" +
                                                            std::to_string(a->GetInstanceID()) + "/0");
    EXPECT_EQ(Shader::GetGlobalTexture(Shader::PropertyToID("_PlanarShadowTex")), a);
    GlobalShaderState::ResetForTests();
    EXPECT_FALSE(Shader::IsKeywordEnabled("CLOUD_ON"));
    EXPECT_EQ(Shader::GetGlobalFloat(fog), 0.0f);
}

// Guards against the levels costing or dropping the wrong things: Off records nothing but targets
// still get their content; Summary records what ran where; Full adds content and snapshots.
TEST_F(RenderModelTest, RecordLevels) {
    Shader* s = MakeShader("Hidden/Grey", 1, {"_MainTex"});
    auto* mat = Object::New<Material>(s);
    auto* a = Object::New<RenderTexture>(8, 8, 0);
    auto* b = Object::New<RenderTexture>(8, 8, 0);
    DrawLog::set_level(RecordLevel::Off);
    Graphics::Blit(a, b, mat);
    EXPECT_TRUE(DrawLog::entries().empty());
    EXPECT_EQ(Content(b), "Grey(Undefined)");
    DrawLog::set_level(RecordLevel::Summary);
    Graphics::Blit(b, a, mat, 0);
    ASSERT_EQ(DrawLog::entries().size(), 1u);
    EXPECT_FALSE(DrawLog::entries()[0].material);
    EXPECT_FALSE(DrawLog::entries()[0].globals);
    EXPECT_FALSE(DrawLog::entries()[0].content);
    EXPECT_EQ(DrawLog::entries()[0].destinationId, a->GetInstanceID());
    EXPECT_EQ(Content(a), "Grey:0(Grey(Undefined))");
    DrawLog::set_level(RecordLevel::Full);
    Graphics::Blit(a, b, mat);
    ASSERT_EQ(DrawLog::entries().size(), 2u);
    EXPECT_TRUE(DrawLog::entries()[1].material);
    EXPECT_TRUE(DrawLog::entries()[1].globals);
}

// Guards against the ledger losing who made what, counting the dead, or the pool hiding a
// temporary that nobody gave back by the end of the frame.
TEST_F(RenderModelTest, LedgerAndOutstandingTemporaries) {
    Shader* s = MakeShader("Hidden/Grey", 1, {"_MainTex"});
    Material* mine;
    {
        RenderLedger::MakerScope maker("GreyEffect");
        mine = Object::New<Material>(s);
        RenderTexture::GetTemporary(32, 16);
    }
    Object::New<Material>(s);
    EXPECT_EQ(RenderLedger::Count(RenderResourceKind::Material), 2);
    EXPECT_EQ(RenderLedger::Count(RenderResourceKind::Material, "GreyEffect"), 1);
    EXPECT_EQ(RenderLedger::Count(RenderResourceKind::Temporary, "GreyEffect"), 1);
    Object::DestroyImmediate(mine);
    EXPECT_EQ(RenderLedger::Count(RenderResourceKind::Material), 1);

    player->Step(1.0 / 60);
    ASSERT_EQ(RenderTexture::outstandingTemporaries().size(), 1u);
    EXPECT_EQ(RenderTexture::outstandingTemporaries()[0].maker, "GreyEffect");
    EXPECT_EQ(RenderTexture::outstandingTemporaries()[0].width, 32);
    EXPECT_NE(RenderLedger::Text().find("Temporary 1 (GreyEffect 1)"), std::string::npos)
        << RenderLedger::Text();
}

// Guards against a buffer run at once resolving sizes against nothing, or keeping its temporary.
TEST_F(RenderModelTest, ExecuteCommandBufferAtOnce) {
    auto* buf = Object::New<CommandBuffer>();
    buf->set_name("now");
    buf->GetTemporaryRT("_Half", -2, -4);
    buf->Blit(BuiltinRenderTextureType::CurrentActive, "_Half");
    buf->SetGlobalTexture("_HalfTex", "_Half");
    RenderTexture::set_screenContent(RenderContent::Scene("UI", 7));
    Graphics::ExecuteCommandBuffer(buf);
    Texture* half = Shader::GetGlobalTexture(Shader::PropertyToID("_HalfTex"));
    ASSERT_NE(half, nullptr);
    EXPECT_EQ(half->width(), 640);
    EXPECT_EQ(half->height(), 180);
    EXPECT_EQ(Content(static_cast<RenderTexture*>(half)), "Copy(Scene(UI,7))");
    EXPECT_EQ(RenderTexture::temporaryInUseCount(), 0);
    EXPECT_EQ(DrawLog::entries().size(), 3u);
}

// Guards against unbounded growth when content is fed back into itself frame after frame.
TEST_F(RenderModelTest, FeedbackContentStaysBounded) {
    auto* a = Object::New<RenderTexture>(8, 8, 0);
    auto* b = Object::New<RenderTexture>(8, 8, 0);
    for (int i = 0; i < 500; ++i) Graphics::Blit(i % 2 ? b : a, i % 2 ? a : b);
    EXPECT_LE(a->content()->depth(), RenderContent::kMaxDepth + 1);
    EXPECT_NE(Content(a).find("..."), std::string::npos);
}

}  // namespace
}  // namespace vessa
