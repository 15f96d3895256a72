// Meshes, materials and render components described in content.
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/assets/Assets.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Template.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MaterialAsset.h"
#include "engine/render/MeshAsset.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SceneLight.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Scene.h"
#include "support/ContentErrors.h"

using namespace engine;

namespace {

// A short name for the helper whose text the assertions print when content does not resolve.
constexpr auto Errors = testing_support::ErrorsOf;

// Counts how often any copy of it comes to life.
class LifeProbe : public Component {
public:
    // Shared by all instances, so a copy made anywhere is noticed. It counts OnCreate calls and
    // not constructions, and nothing resets it but the test that reads it.
    static inline int created = 0;
    void OnCreate() override { ++created; }
};

// Registers the render types before a test body adds or resolves content that names them. Each
// test gets its own Assets and fills it through AddText.
class RenderContent : public RenderFixture {
protected:
    RenderContent() { Renderer::RegisterContentTypes(); }
    Assets assets{"unused"};
};

}  // namespace

// Follows content from text to draw calls: the texts are resolved, the baked assets inspected, the
// template instantiated twice and one frame rendered to count the batches.
TEST_F(RenderContent, TemplatesShareOneBakedMeshAndMaterialAndDrawInOneBatch) {
    // The trunk spans y 0 to 1 and the cone, centred on 1.5, spans 1 to 2, which is where the
    // expected top of 2 comes from.
    assets.AddText("meshes/pine", R"({"type": "Mesh", "Parts": [
        {"shape": "Cylinder", "position": [0, 0.5, 0], "scale": [0.3, 1, 0.3], "color": "#804000"},
        {"shape": "Cone", "position": [0, 1.5, 0], "scale": [1.2, 1, 1.2], "segments": 6}]})");
    assets.AddText("meshes/rock", R"({"type": "Mesh", "Name": "Boulder", "Parts": [{"shape": "Box"}]})");
    assets.AddText("materials/bark", R"({"type": "Material", "Colour": [0.5, 0.4, 0.3], "Shading": "Smooth",
        "Emissive": [0.1, 0, 0]})");
    assets.AddText("templates/tree", R"({"type": "Template", "children": [
        {"name": "Model", "components": [{"type": "MeshRenderer", "mesh": "meshes/pine", "material": "materials/bark",
                                          "isBody": true}]},
        {"name": "Stone", "components": [{"type": "MeshRenderer", "mesh": "meshes/rock"}]}]})");
    ASSERT_TRUE(assets.Resolve()) << Errors(assets);

    const MeshPtr& pine = assets.Find<MeshAsset>("meshes/pine")->Get();
    ASSERT_TRUE(pine);
    EXPECT_EQ(pine->name, "pine") << "the file's name by default";
    EXPECT_NEAR(pine->boundsMax.y, 2.0f, 1e-4f) << "the cone's tip";
    // The first vertex belongs to the first part, the cylinder, and the red byte 80 of its hex
    // colour is 128 in decimal.
    EXPECT_NEAR(pine->vertices.front().color.x, 128.0f / 255.0f, 1e-4f) << "part colours are baked in";
    EXPECT_EQ(assets.Find<MeshAsset>("meshes/rock")->Get()->name, "Boulder");
    const MaterialPtr& bark = assets.Find<MaterialAsset>("materials/bark")->Get();
    ASSERT_TRUE(bark);
    EXPECT_EQ(bark->shading, Shading::Smooth);
    EXPECT_EQ(bark->emissive, glm::vec3(0.1f, 0, 0));

    const Template* tree = assets.Find<Template>("templates/tree");
    Node* a = tree->Instantiate(GetScene());
    Node* b = tree->Instantiate(GetScene());
    b->SetPosition({5, 0, 0});
    // The search starts at the template's root and has to reach the child whose renderer is marked
    // isBody, passing over the unmarked one on Stone.
    MeshRenderer* body = MeshRenderer::FindBody(a);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->GetNode()->Name(), "Model");
    EXPECT_EQ(body->MeshName(), "pine") << "game code reads the mesh name from the node";
    // Comparing the pointers shows that both trees hold the very same baked mesh; equal but
    // separate meshes would not do for batching.
    EXPECT_EQ(body->mesh, MeshRenderer::FindBody(b)->mesh);
    EXPECT_EQ(body->material, bark);
    EXPECT_EQ(a->Find("Stone")->GetComponent<MeshRenderer>()->MeshName(), "Boulder");

    GetScene().CreateNode("Camera")->AddComponent<Camera>();
    // Halfway between the trees at x 0 and 5, and 20 units back from them.
    GetScene().FindNode("Camera")->SetPosition({2.5f, 1, -20});  // both trees in view
    Frame();
    // Two trees with a Model and a Stone each make four instances. Each pair shares mesh and
    // material, so the four fall into two batches.
    EXPECT_EQ(renderer->Stats().meshBatches, 2) << "trees in one batch, stones (default material) in another";
    EXPECT_EQ(renderer->Stats().meshInstances, 4);
}

// Puts one of each component on a single node and reads the fields back right after instantiation;
// no frame has to run for them to be set.
TEST_F(RenderContent, EveryRenderComponentTakesItsAuthoredFields) {
    assets.AddText("templates/all", R"({"type": "Template", "components": [
        {"type": "Camera", "fieldOfView": 35, "orthographic": true, "orthographicSize": 8, "backgroundColor": "#000000"},
        {"type": "SpriteRenderer", "color": "#ff0000", "size": [2, 3], "sortingOrder": 4},
        {"type": "LineRenderer", "positions": [[0, 0, 0], [1, 2, 3]], "startColor": [0, 1, 0], "width": 0.5,
         "useWorldSpace": false},
        {"type": "ParticleBurst", "count": 7, "speed": 2, "lifetime": 1.5, "color": "#0000ff"},
        {"type": "BlobShadow", "radius": 1.25, "opacity": 0.5}]})");
    ASSERT_TRUE(assets.Resolve()) << Errors(assets);
    Node* n = assets.Find<Template>("templates/all")->Instantiate(GetScene());

    const Camera* cam = n->GetComponent<Camera>();
    EXPECT_EQ(cam->fieldOfView, 35.0f);
    EXPECT_TRUE(cam->orthographic);
    EXPECT_EQ(cam->orthographicSize, 8.0f);
    EXPECT_EQ(cam->backgroundColor, glm::vec4(0, 0, 0, 1));
    const SpriteRenderer* sprite = n->GetComponent<SpriteRenderer>();
    // A hex colour without alpha digits comes out opaque.
    EXPECT_EQ(sprite->color, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(sprite->size, glm::vec2(2, 3));
    EXPECT_EQ(sprite->sortingOrder, 4);
    const LineRenderer* line = n->GetComponent<LineRenderer>();
    // Stops the test here if the points were not read, before the second one is fetched by index.
    ASSERT_EQ(line->PositionCount(), 2);
    EXPECT_EQ(line->GetPosition(1), glm::vec3(1, 2, 3));
    EXPECT_EQ(line->startColor, glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(line->width, 0.5f);
    EXPECT_FALSE(line->useWorldSpace);
    const ParticleBurst* burst = n->GetComponent<ParticleBurst>();
    EXPECT_EQ(burst->count, 7);
    EXPECT_EQ(burst->lifetime, 1.5f);
    EXPECT_EQ(burst->color, glm::vec4(0, 0, 1, 1));
    const BlobShadow* shadow = n->GetComponent<BlobShadow>();
    EXPECT_EQ(shadow->radius, 1.25f);
    EXPECT_EQ(shadow->opacity, 0.5f);
}

TEST_F(RenderContent, ASceneLightInALayoutSetsTheLightAndFogOfTheFrame) {
    assets.AddText("scenes/dusk", R"({"type": "Template", "children": [{"name": "Environment", "components": [
        {"type": "SceneLight", "lightDirection": [0, -2, 0], "ambientColor": "#404040", "fogColor": "#ff8000",
         "fogStart": 5, "fogEnd": 25, "ambientGroundColor": "#202000", "sky": true, "skyTopColor": "#0000ff",
         "skyHorizonColor": "#ffffff", "rimColor": "#ff0000"}]},
        {"name": "Eye", "components": [{"type": "Camera"}]}]})");
    ASSERT_TRUE(assets.Resolve()) << Errors(assets);
    assets.Find<Template>("scenes/dusk")->InstantiateRoots(GetScene());
    // The scene light is judged by what the renderer used, so a frame has to run before the
    // settings can be read.
    Frame();
    // Taken as a copy, because the shared settings are reset on the next line.
    const RenderSettings s = renderer->LastFrame().settings;
    // The current settings are shared by the whole process. Resetting them before the checks keeps
    // the dusk light out of later tests, even when a check fails.
    RenderSettings::Current().Reset();
    // The authored vector has length 2, and dividing by it gives (0, -1, 0).
    EXPECT_EQ(s.lightDirection, glm::vec3(0, -1, 0)) << "unit length";
    EXPECT_NEAR(s.ambientColor.x, 64.0f / 255.0f, 1e-5f);
    EXPECT_EQ(s.fogColor, glm::vec3(1, 128.0f / 255.0f, 0));
    EXPECT_EQ(s.fogStart, 5.0f);
    EXPECT_EQ(s.fogEnd, 25.0f);
    // The layout gives a fog colour and distances but no flag of its own, and the frame still has
    // fog.
    EXPECT_TRUE(s.fog);
    EXPECT_EQ(s.lightColor, RenderSettings{}.lightColor) << "what the layout leaves out keeps the default";
    EXPECT_EQ(s.ambientGroundColor, glm::vec3(32.0f / 255.0f, 32.0f / 255.0f, 0));
    EXPECT_TRUE(s.sky);
    EXPECT_EQ(s.skyTopColor, glm::vec3(0, 0, 1));
    EXPECT_EQ(s.skyHorizonColor, glm::vec3(1));
    EXPECT_EQ(s.rimColor, glm::vec3(1, 0, 0));
    EXPECT_EQ(renderer->Stats().drawCalls, 1) << "the sky is the one draw of an empty scene";
}

// Runs each broken text through its own resolve and expects exactly one error that starts with the
// file and the path of the field. Afterwards it checks a reference between two assets whose kinds
// do not match.
TEST_F(RenderContent, BrokenMeshesAndMaterialsNameFileAndFieldAndBuildNothing) {
    struct Case {
        const char* text;
        const char* error;
    };
    // The paths count parts from zero, so /Parts/1 is the second part. The segment counts 2 and
    // 100000 lie on either side of the allowed 3 to 64. Entries that end in a colon fix the file
    // and field but leave the wording open.
    const Case cases[] = {
        {R"({"type": "Mesh", "Parts": []})", "bad.json: /Parts: a mesh needs at least one part"},
        {R"({"type": "Mesh"})", "bad.json: /Parts: a mesh needs at least one part"},
        {R"({"type": "Mesh", "Parts": [{"shape": "Box"}, {"shape": "Sphere", "segments": 2}]})",
         "bad.json: /Parts/1/segments: expected 3 to 64 sides, got 2"},
        {R"({"type": "Mesh", "Parts": [{"shape": "Sphere", "segments": 100000}]})",
         "bad.json: /Parts/0/segments: expected 3 to 64 sides, got 100000"},
        {R"({"type": "Mesh", "Parts": [{"shape": "Pyramid"}]})", "bad.json: /Parts/0/shape:"},
        {R"({"type": "Mesh", "Parts": [{"shape": "Box", "scale": 2}]})", "bad.json: /Parts/0/scale:"},
        {R"({"type": "Mesh", "Parts": [{"shape": "Box", "colour": [1, 0, 0]}]})", "bad.json: /Parts/0/colour:"},
        {R"({"type": "Material", "Shading": "Glossy"})", "bad.json: /Shading:"},
        {R"({"type": "Material", "Colour": "red"})", "bad.json: /Colour:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A fresh set for each case keeps the error count at one and leaves the fixture's own
        // assets untouched for the last part of the test.
        Assets broken("unused");
        broken.AddText("bad", c.text);
        EXPECT_FALSE(broken.Resolve());
        ASSERT_EQ(broken.Errors().size(), 1u) << "one problem, reported once:\n" << Errors(broken);
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // test for a prefix.
        EXPECT_EQ(broken.Errors()[0].Text().rfind(c.error, 0), 0u) << Errors(broken);
        // The broken asset may or may not be found under its name; if it is, it must not hold a
        // half-built mesh.
        if (auto* m = broken.Find<MeshAsset>("bad")) {
            EXPECT_EQ(m->Get(), nullptr);
        }
        if (auto* m = broken.Find<MaterialAsset>("bad")) {
            EXPECT_EQ(m->Get(), nullptr);
        }
    }

    // A renderer naming an asset of the wrong kind is an error.
    assets.AddText("materials/skin", R"({"type": "Material"})");
    assets.AddText("templates/odd", R"({"type": "Template", "components": [{"type": "MeshRenderer", "mesh": "materials/skin"}]})");
    EXPECT_FALSE(assets.Resolve());
    // The error is placed at the field of the template that makes the reference, not at the
    // material it names.
    EXPECT_NE(Errors(assets).find("templates/odd.json: /components/0/mesh"), std::string::npos) << Errors(assets);
}

TEST_F(RenderContent, ATemplatesSnapshotNeverBringsACopyToLife) {
    // The type has to be registered before the template that uses it is resolved.
    ComponentRegistry::Register<LifeProbe>("LifeProbe");
    assets.AddText("meshes/blob", R"({"type": "Mesh", "Parts": [{"shape": "Sphere"}]})");
    assets.AddText("materials/red", R"({"type": "Material", "Colour": "#ff0000"})");
    assets.AddText("creatures/blob", R"({"type": "Template", "components": [{"type": "LifeProbe"}], "children": [
        {"name": "Model", "components": [{"type": "MeshRenderer", "mesh": "meshes/blob", "material": "materials/red"}]}]})");
    ASSERT_TRUE(assets.Resolve()) << Errors(assets);
    // Zeroed after the resolve, so that only the snapshots and the frame that follows are counted.
    // The node count is taken at the same point for the same reason.
    LifeProbe::created = 0;
    const size_t nodesBefore = GetScene().NodeCount();

    SnapshotOptions o;
    o.width = o.height = 32;
    SpritePtr icon = renderer->Snapshot(*assets.Find<Template>("creatures/blob"), o);
    // The same options are used again with only this flag changed, so both pictures have the same
    // size.
    o.silhouette = true;
    SpritePtr silhouette = renderer->Snapshot(*assets.Find<Template>("creatures/blob"), o);
    ASSERT_TRUE(icon && silhouette);
    // The picture is named after the last piece of the asset's path, followed by its kind.
    EXPECT_EQ(icon->name, "blob icon");
    EXPECT_EQ(silhouette->name, "blob silhouette");
    // With four bytes a pixel, column 16 of row 16 starts at byte (16 * 32 + 16) * 4 = 2112, in
    // the middle of the 32 by 32 picture.
    const uint8_t* middle = &icon->pixels[(16 * 32 + 16) * 4];
    EXPECT_EQ(middle[3], 255) << "the authored mesh is in the picture";
    // Shading changes the brightness of the red, so the channels are held to loose limits and not
    // to 255 and 0.
    EXPECT_GT(middle[0], 100);
    EXPECT_LT(middle[1], 40);
    EXPECT_EQ(silhouette->pixels[(16 * 32 + 16) * 4 + 3], 255);
    EXPECT_EQ(LifeProbe::created, 0);
    // The count is checked again after a frame, because a copy still waiting in the scene could
    // come to life then.
    Frame();
    EXPECT_EQ(LifeProbe::created, 0);
    EXPECT_EQ(GetScene().NodeCount(), nodesBefore) << "the copies are gone after the frame";
}
