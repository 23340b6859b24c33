// Shared set-up of the water and mirror tests: the render model fixture (a Player on a manual clock,
// a 1280x720 screen, Full records, strict contracts) with a scene helper: spheres as renderers, cameras
// looking at a point, and the render log of the latest frame by camera.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/assets/Mesh.h"
#include "engine/assets/RenderErrors.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "tests/engine/render/RenderFixture.h"

namespace scenetest {

class ReflectionFixture : public vessa::test::RenderFixture {
protected:
    void TearDown() override {
        EXPECT_TRUE(vessa::RenderErrors::empty()) << vessa::RenderErrors::Text();
        vessa::RenderErrors::Clear();
        RenderFixture::TearDown();
    }
    // A sphere renderer at `pos` scaled by `scale`, drawn with `mat` on `layer`.
    vessa::MeshRenderer* Sphere(const std::string& name, vessa::Vector3 pos, vessa::Material* mat,
                                int layer = 0, vessa::Vector3 scale = vessa::Vector3::one()) {
        if (!mesh) mesh = vessa::Mesh::CreateSphere();
        vessa::GameObject* go = vessa::GameObject::Create(name);
        go->set_layer(layer);
        go->transform()->set_position(pos);
        go->transform()->set_localScale(scale);
        go->AddComponent<vessa::MeshFilter>()->set_sharedMesh(mesh.Get());
        auto* r = go->AddComponent<vessa::MeshRenderer>();
        r->set_sharedMaterial(mat);
        return r;
    }
    vessa::Material* Mat(const std::string& shader, std::vector<std::string> textures,
                         std::vector<std::string> floats = {}, std::vector<std::string> keywords = {}) {
        return vessa::Object::New<vessa::Material>(
            MakeShader(shader, 1, std::move(textures), std::move(floats), std::move(keywords)));
    }
    // A camera at `pos` looking at `at`.
    static vessa::Camera* LookingCamera(const std::string& name, vessa::Vector3 pos, vessa::Vector3 at,
                                        bool main = true) {
        vessa::Camera* cam = MakeCamera(name, main);
        cam->transform()->set_position(pos);
        cam->transform()->LookAt(at);
        return cam;
    }
    void Frame() { player->Step(1.0f / 60); }
    // The latest frame's render records of that camera.
    static std::vector<const vessa::CameraRenderRecord*> Records(const std::string& camera) {
        std::vector<const vessa::CameraRenderRecord*> out;
        for (const auto& r : vessa::Camera::renderLog())
            if (r.name == camera) out.push_back(&r);
        return out;
    }
    static bool Sees(const vessa::CameraRenderRecord* r, const std::string& object) {
        return r &&
               std::find(r->visibleDraws.begin(), r->visibleDraws.end(), object) != r->visibleDraws.end();
    }
    // Renders in the latest frame whose camera name contains `part`.
    static int RendersNamed(const std::string& part) {
        int n = 0;
        for (const auto& r : vessa::Camera::renderLog()) n += r.name.find(part) != std::string::npos;
        return n;
    }
    // The command-buffer lines of the latest frame: "camera | buffer | kind command".
    static std::vector<std::string> BufferLog() {
        std::vector<std::string> out;
        for (const auto& e : vessa::DrawLog::entries())
            if (!e.commandBuffer.empty())
                out.push_back(e.camera + " | " + e.commandBuffer + " | " + vessa::DrawLog::KindName(e.kind) +
                              " " + e.what);
        return out;
    }
    vessa::Ref<vessa::Mesh> mesh;
};

}  // namespace scenetest
