#include "game/app/RenderDemo.h"

#include "engine/core/Time.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/CompositeMesh.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprites.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiDrawList.h"

namespace Ostrel {
namespace {
using namespace engine;

// Spins the box, replays the burst and fills the UI list each frame.
class DemoDriver : public Component {
public:
    Ref<Node> spinner;
    Ref<ParticleBurst> burst;
    SpritePtr circle = Sprites::Circle(128), ring = Sprites::Ring(128, 14.0f);

    void OnFrame() override {
        if (spinner) spinner->Rotate({0.0f, 40.0f * Time::DeltaTime(), 0.0f});
        if (burst && !burst->IsPlaying()) burst->Play();
    }

    void OnLateFrame() override {
        UiDrawList& ui = UiDrawList::Current();
        ui.Clear();
        const glm::vec2 screen(float(Screen::Width()), float(Screen::Height()));
        UiDrawItem title;
        title.text = "Ostrel";
        title.fontSize = screen.y * 0.06f;
        title.min = RenderDemo::kTitleCenter * screen - glm::vec2(screen.x * 0.4f, screen.y * 0.04f);
        title.max = RenderDemo::kTitleCenter * screen + glm::vec2(screen.x * 0.4f, screen.y * 0.04f);
        ui.items.push_back(title);

        UiDrawItem back;
        back.min = RenderDemo::kBarMin * screen;
        back.max = RenderDemo::kBarMax * screen;
        back.color = RenderDemo::kBarBackColor;
        ui.items.push_back(back);
        UiDrawItem bar = back;
        bar.color = RenderDemo::kBarFillColor;
        bar.fill = UiFill::Horizontal;
        bar.fillAmount = RenderDemo::kBarFill;
        ui.items.push_back(bar);

        const float dialR = RenderDemo::kDialRadius * screen.x;
        UiDrawItem dial;
        dial.sprite = circle;
        dial.min = RenderDemo::kDialCenter * screen - dialR;
        dial.max = RenderDemo::kDialCenter * screen + dialR;
        dial.color = RenderDemo::kDialColor;
        dial.fill = UiFill::Radial;
        dial.fillAmount = RenderDemo::kDialFill;
        ui.items.push_back(dial);

        const float joyR = RenderDemo::kJoystickRadius * screen.x;
        const glm::vec2 joy = RenderDemo::kJoystickCenter * screen;
        UiDrawItem base;
        base.sprite = circle;
        base.min = joy - joyR;
        base.max = joy + joyR;
        base.color = {1.0f, 1.0f, 1.0f, 0.25f};
        ui.items.push_back(base);
        UiDrawItem rim = base;
        rim.sprite = ring;
        rim.color = {1.0f, 1.0f, 1.0f, 0.8f};
        ui.items.push_back(rim);
        UiDrawItem handle;
        handle.sprite = circle;
        glm::vec2 h = joy + RenderDemo::kJoystickHandle * joyR;
        handle.min = h - joyR * 0.4f;
        handle.max = h + joyR * 0.4f;
        handle.color = {1.0f, 1.0f, 1.0f, 0.95f};
        ui.items.push_back(handle);
    }
};

Node* MeshNode(Scene& scene, const char* name, MeshPtr mesh, MaterialPtr material, glm::vec3 pos, glm::vec3 scale) {
    Node* n = scene.CreateNode(name);
    n->SetLocalPosition(pos);
    n->SetLocalScale(scale);
    auto* r = n->AddComponent<MeshRenderer>();
    r->mesh = std::move(mesh);
    r->material = std::move(material);
    return n;
}

void Build(Scene& scene) {
    RenderSettings& settings = RenderSettings::Current();
    settings.Reset();
    settings.fogStart = 12.0f;
    settings.fogEnd = 40.0f;

    Node* cam = scene.CreateNode("Main Camera");
    cam->SetLocalPosition({0.0f, 5.0f, -9.0f});
    cam->LookAt({0.0f, 0.9f, 0.0f});
    auto* camera = cam->AddComponent<Camera>();
    camera->fieldOfView = 50.0f;
    camera->backgroundColor = glm::vec4(settings.fogColor, 1.0f);

    MeshNode(scene, "Ground", Primitives::Get(PrimitiveShape::Plane),
             Material::Make("Grass", {0.35f, 0.62f, 0.3f, 1.0f}), {0, 0, 0}, {30, 1, 30});
    Node* box = MeshNode(scene, "RedBox", Primitives::Get(PrimitiveShape::Box),
                         Material::Make("Red", {0.9f, 0.18f, 0.15f, 1.0f}), {-1.3f, 0.6f, 0.0f}, {1.1f, 1.1f, 1.1f});
    MeshNode(scene, "BlueSphere", Primitives::Get(PrimitiveShape::Sphere),
             Material::Make("Blue", {0.2f, 0.4f, 0.95f, 1.0f}, Shading::Smooth), {0.0f, 0.7f, 0.6f}, {1.4f, 1.4f, 1.4f});
    Node* lamp = MeshNode(scene, "Lamp", Primitives::Get(PrimitiveShape::Cylinder),
                          Material::Make("Lamp", {1.0f, 0.9f, 0.5f, 1.0f}), {-0.8f, 0.25f, -1.6f}, {0.4f, 0.5f, 0.4f});
    lamp->GetComponent<MeshRenderer>()->material->emissive = {0.5f, 0.4f, 0.1f};

    // A creature made of parts: capsule body, sphere head, cone ears, box feet.
    std::vector<MeshPart> parts = {
        {PrimitiveShape::Capsule, {0, 0.75f, 0}, {90, 0, 0}, {0.7f, 0.55f, 0.7f}, {1.0f, 0.75f, 0.2f, 1}},
        {PrimitiveShape::Sphere, {0, 1.05f, 0.55f}, {0, 0, 0}, {0.6f, 0.6f, 0.6f}, {1.0f, 0.8f, 0.3f, 1}},
        {PrimitiveShape::Cone, {-0.18f, 1.45f, 0.55f}, {0, 0, -15}, {0.2f, 0.35f, 0.2f}, {0.5f, 0.3f, 0.1f, 1}},
        {PrimitiveShape::Cone, {0.18f, 1.45f, 0.55f}, {0, 0, 15}, {0.2f, 0.35f, 0.2f}, {0.5f, 0.3f, 0.1f, 1}},
        {PrimitiveShape::Box, {-0.2f, 0.15f, 0}, {0, 0, 0}, {0.2f, 0.3f, 0.5f}, {0.4f, 0.25f, 0.1f, 1}},
        {PrimitiveShape::Box, {0.2f, 0.15f, 0}, {0, 0, 0}, {0.2f, 0.3f, 0.5f}, {0.4f, 0.25f, 0.1f, 1}},
    };
    Node* creature = scene.CreateNode("Creature");
    creature->SetLocalPosition({1.35f, 0.0f, 0.2f});
    creature->SetLocalEulerAngles({0, 200, 0});
    Node* model = scene.CreateNode("Model", creature);
    auto* body = model->AddComponent<MeshRenderer>();
    body->mesh = BuildCompositeMesh("DemoCreature", parts);
    body->material = Material::Make("Skin", glm::vec4(1.0f));
    body->isBody = true;
    creature->AddComponent<BlobShadow>()->radius = 0.7f;

    Node* sprite = scene.CreateNode("Sprite");
    sprite->SetLocalPosition({0.0f, 2.6f, 0.6f});
    sprite->SetRotation(cam->Rotation());  // face the camera
    auto* sr = sprite->AddComponent<SpriteRenderer>();
    sr->sprite = Sprites::Icon("star");
    sr->color = RenderDemo::kSpriteColor;
    sr->size = {1.3f, 1.3f};

    Node* line = scene.CreateNode("Line");
    auto* lr = line->AddComponent<LineRenderer>();
    lr->positions = {{-2.2f, 0.05f, -2.6f}, {2.2f, 0.05f, -2.6f}};
    lr->startColor = RenderDemo::kLineStart;
    lr->endColor = RenderDemo::kLineEnd;
    lr->width = 0.18f;

    Node* puff = scene.CreateNode("Burst");
    puff->SetLocalPosition({1.35f, 2.3f, 0.2f});
    auto* burst = puff->AddComponent<ParticleBurst>();
    burst->color = {1.0f, 1.0f, 1.0f, 1.0f};
    burst->count = 30;

    auto* driver = scene.CreateNode("Demo")->AddComponent<DemoDriver>();
    driver->spinner = box;
    driver->burst = burst;
}

}  // namespace

void RenderDemo::Register() { Scene::RegisterBuilder(kBuildIndex, Build); }

}  // namespace Ostrel
