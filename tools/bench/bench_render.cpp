// Cost of turning a scene into batched draws (what every frame pays before
// the GPU sees anything), against creature count. Runs headless: the null
// backend batches and counts exactly as the window backend does.
#include <benchmark/benchmark.h>

#include "BenchCounters.h"

#include "engine/app/App.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/CompositeMesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"

namespace {
using namespace engine;

// A headless app with its renderer and a camera looking over the crowd's field.
struct CrowdStage {
    static AppOptions Options() {
        AppOptions options;
        options.headless = true;
        options.seedGiven = true;
        return options;
    }
    App app{Options()};
    Renderer renderer{app};
    Scene& scene = app.GetScene();
    CrowdStage() {
        Node* cam = scene.CreateNode("Camera");
        cam->SetPosition({50, 40, -30});
        cam->LookAt({50, 0, 50});
        cam->AddComponent<Camera>();
    }
    // One frame to start everything, then the measured renders of the crowd.
    void Measure(benchmark::State& state, int creatures) {
        app.Frame(1.0f / 60.0f);
        for (auto _ : state) renderer.RenderNow();
        state.counters["draw_calls"] = renderer.Stats().drawCalls;
        state.counters["instances"] = renderer.Stats().meshInstances;
        state.counters["per_creature"] = bench::TimePerItem(double(creatures));
    }
};


void BM_RenderCollectCreatures(benchmark::State& state) {
    Log::SetQuiet(true);
    CrowdStage stage;
    Scene& scene = stage.scene;

    // Ten kinds of creature: a baked body in an active or idle skin, two eyes
    // and a shadow, under a root and a model node as the game builds them.
    const int kinds = 10;
    std::vector<MeshPtr> bodies;
    std::vector<MaterialPtr> skins;
    for (int k = 0; k < kinds; ++k) {
        bodies.push_back(BuildCompositeMesh("Kind", {{PrimitiveShape::Capsule, {0, 1, 0}, {}, glm::vec3(1), glm::vec4(1)},
                                                     {PrimitiveShape::Sphere, {0, 2, 0.4f}, {}, glm::vec3(0.7f), glm::vec4(1)},
                                                     {PrimitiveShape::Cone, {0, 2.5f, 0.4f}, {}, glm::vec3(0.3f), glm::vec4(1)}}));
        skins.push_back(Material::Make("Skin", glm::vec4(1)));
        skins.push_back(Material::Make("Idle", glm::vec4(0.5f)));
    }
    MaterialPtr eye = Material::Make("Eye", glm::vec4(0, 0, 0, 1));
    const int count = int(state.range(0));
    for (int i = 0; i < count; ++i) {
        Node* root = scene.CreateNode("Creature");
        root->SetPosition({float(i % 50) * 2.0f, 0, float(i / 50) * 2.0f});
        root->AddComponent<BlobShadow>();
        Node* model = scene.CreateNode("Model", root);
        auto* body = model->AddComponent<MeshRenderer>();
        body->mesh = bodies[size_t(i % kinds)];
        body->material = skins[size_t(i % (2 * kinds))];
        body->isBody = true;
        for (float side : {-0.2f, 0.2f}) {
            Node* e = scene.CreateNode("Eye", model);
            e->SetLocalPosition({side, 2.1f, 0.7f});
            e->SetLocalScale(glm::vec3(0.12f));
            auto* r = e->AddComponent<MeshRenderer>();
            r->mesh = Primitives::Get(PrimitiveShape::Sphere);
            r->material = eye;
        }
    }
    stage.Measure(state, count);
}

// The same crowd as content builds it: ten creature templates, each a body
// from a Mesh asset in a Material asset, two primitive eyes and a shadow.
void BM_RenderCollectTemplateCreatures(benchmark::State& state) {
    Log::SetQuiet(true);
    Renderer::RegisterContentTypes();
    Assets assets("unused");  // its templates read their own assets, whichever registry is current
    assets.AddText("meshes/eye", R"({"type": "Mesh", "Parts": [{"shape": "Sphere"}]})");
    assets.AddText("materials/eye", R"({"type": "Material", "Colour": "#000000"})");
    const int kinds = 10;
    for (int k = 0; k < kinds; ++k) {
        const std::string n = std::to_string(k);
        assets.AddText("meshes/kind" + n, R"({"type": "Mesh", "Parts": [{"shape": "Capsule", "position": [0, 1, 0]},
            {"shape": "Sphere", "position": [0, 2, 0.4], "scale": [0.7, 0.7, 0.7]},
            {"shape": "Cone", "position": [0, 2.5, 0.4], "scale": [0.3, 0.3, 0.3]}]})");
        assets.AddText("materials/skin" + n, R"({"type": "Material", "Colour": "#ffffff"})");
        assets.AddText("creatures/kind" + n, R"({"type": "Template", "components": [{"type": "BlobShadow"}],
            "children": [{"name": "Model", "components": [{"type": "MeshRenderer", "mesh": "meshes/kind)" + n +
                                                         R"(", "material": "materials/skin)" + n + R"(", "isBody": true}],
              "children": [
                {"name": "Eye", "position": [-0.2, 2.1, 0.7], "scale": 0.12,
                 "components": [{"type": "MeshRenderer", "mesh": "meshes/eye", "material": "materials/eye"}]},
                {"name": "Eye", "position": [0.2, 2.1, 0.7], "scale": 0.12,
                 "components": [{"type": "MeshRenderer", "mesh": "meshes/eye", "material": "materials/eye"}]}]}]})");
    }
    if (!assets.Resolve()) {
        state.SkipWithError(("the benchmark's content did not load: " + assets.Errors().front().Text()).c_str());
        return;
    }
    CrowdStage stage;
    Scene& scene = stage.scene;
    const int count = int(state.range(0));
    for (int i = 0; i < count; ++i) {
        const Template* t = assets.Find<Template>("creatures/kind" + std::to_string(i % kinds));
        t->Instantiate(scene)->SetPosition({float(i % 50) * 2.0f, 0, float(i / 50) * 2.0f});
    }
    stage.Measure(state, count);
}

}  // namespace

BENCHMARK(BM_RenderCollectTemplateCreatures)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderCollectCreatures)->Arg(200)->Arg(2000)->Arg(10000)->Unit(benchmark::kMicrosecond);
