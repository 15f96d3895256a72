/*
 * Builds one fixed scene of meshes, a sprite, a line, a particle burst and UI items, and keeps it
 * moving and laid out. Build makes the world, hands the moving parts to a driver component, and
 * lets BuildUi give that driver its UI references. The driver takes the creature's snapshots at
 * its start, animates in OnFrame and lays out the UI in OnLateFrame. The header's positions are
 * fractions of the screen, which the driver turns into pixels and then canvas units.
 */
#include "game/app/RenderDemo.h"

#include "engine/core/Time.h"
#include "engine/draw2d/Sprites.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/CompositeMesh.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

namespace Ostrel {
namespace {
using namespace engine;

// The demo's joystick shows its stick before the first touch, as the game's does.
class DemoJoystick : public FloatingJoystick {
public:
    void OnStart() override {
        // The base class starts first, so that switching the background on has the last word over
        // whatever that start did to it.
        FloatingJoystick::OnStart();
        if (background) background->GetNode()->SetActive(true);
    }
};

// Spins the box, replays the burst and keeps the UI where the demo wants it:
// every rect is sized from the screen each frame, so that it follows the
// window whatever the canvas scale.
class DemoDriver : public Component {
public:
    Ref<Node> spinner;
    Ref<ParticleBurst> burst;
    Ref<Canvas> canvas;
    Ref<Text> title;
    Ref<UiRect> bar, barFill, dial, joystickBase, joystickHandle;
    Ref<DemoJoystick> joystick;
    Ref<Node> model;
    Ref<Image> icon, silhouette;

    // The creature's icon and silhouette are shot once the scene stands.
    void OnStart() override {
        Renderer* renderer = Renderer::Current();
        if (!renderer || !model) return;
        SnapshotOptions o;
        o.width = o.height = 128;
        if (icon) icon->sprite = renderer->Snapshot(model.Get(), o);
        // The same options serve both shots, so the plain icon must be taken before the silhouette
        // flag is set.
        o.silhouette = true;
        o.silhouetteColor = RenderDemo::kSilhouetteColor;
        if (silhouette) silhouette->sprite = renderer->Snapshot(model.Get(), o);
        for (Image* image : {icon.Get(), silhouette.Get()})
            if (image && !image->sprite) image->GetNode()->SetActive(false);  // no shot, no blank square
    }

    void OnFrame() override {
        // Scaling by the frame's length keeps the speed the same at any frame rate.
        if (spinner) spinner->Rotate({0.0f, 40.0f * Time::DeltaTime(), 0.0f});
        if (burst && !burst->IsPlaying()) burst->Play();
    }

    void OnLateFrame() override {
        if (!canvas) return;
        const float unit = canvas->ScaleFactor();  // pixels per canvas unit
        const glm::vec2 screen{float(Screen::Width()), float(Screen::Height())};
        // Takes opposite corners in pixels, measured from the bottom left. On a 1000 by 2000
        // screen with 2 pixels per unit, the bar's corners are (100, 1600) and (900, 1680), which
        // gives position (50, 800) and size (400, 40) in canvas units.
        auto place = [unit](const Ref<UiRect>& r, glm::vec2 min, glm::vec2 max) {
            if (!r) return;
            // With both anchors and the pivot on the parent's bottom left corner, anchoredPosition
            // is the rect's own bottom left and sizeDelta its whole size, not a margin added to
            // the parent's.
            r->anchorMin = r->anchorMax = r->pivot = glm::vec2(0.0f);
            r->anchoredPosition = min / unit;
            r->sizeDelta = (max - min) / unit;
        };
        if (title) {
            // The title's box is 80% of the screen wide and 8% high, which leaves room around a
            // font of 6% of the height.
            glm::vec2 half(screen.x * 0.4f, screen.y * 0.04f), centre = RenderDemo::kTitleCenter * screen;
            place(title->GetComponent<UiRect>(), centre - half, centre + half);
            title->fontSize = screen.y * 0.06f / unit;
        }
        place(bar, RenderDemo::kBarMin * screen, RenderDemo::kBarMax * screen);
        // The radius comes from the width alone and is used on both axes, so the dial stays round
        // on a screen of any shape.
        const float dialR = RenderDemo::kDialRadius * screen.x;
        place(dial, RenderDemo::kDialCenter * screen - dialR, RenderDemo::kDialCenter * screen + dialR);
        const float iconR = RenderDemo::kIconHalfSize * screen.x;
        if (icon) place(icon->GetComponent<UiRect>(), RenderDemo::kIconCenter * screen - iconR, RenderDemo::kIconCenter * screen + iconR);
        if (silhouette)
            place(silhouette->GetComponent<UiRect>(), RenderDemo::kSilhouetteCenter * screen - iconR,
                  RenderDemo::kSilhouetteCenter * screen + iconR);
        // While a finger holds the joystick its layout is left alone, since placing it here would
        // undo the movement of the touch. After release it returns to its resting place on the
        // next late frame.
        if (joystick && !joystick->IsHeld()) {
            const float joyR = RenderDemo::kJoystickRadius * screen.x;
            const glm::vec2 joy = RenderDemo::kJoystickCenter * screen;
            place(joystickBase, joy - joyR, joy + joyR);
            if (joystickHandle) {
                // The handle's anchors and pivot stay as they are; only its offset and size are
                // set. On a screen 1000 pixels wide joyR is 160, so the knob is offset by (72, 48)
                // pixels and is 128 across, on a base of 320.
                joystickHandle->anchoredPosition = RenderDemo::kJoystickHandle * joyR / unit;
                joystickHandle->sizeDelta = glm::vec2(joyR * 0.8f / unit);
            }
        }
    }
};

// The UiRect is added before T, and callers rely on it being there: they use
// GetComponent<UiRect>() on the result without a null check.
template <class T>
T* UiNode(Scene& scene, const char* name, Node* parent) {
    Node* n = scene.CreateNode(name, parent);
    n->AddComponent<UiRect>();
    return n->AddComponent<T>();
}

// The UI in draw order: title, bar (back, then fill), dial, joystick (base, ring, knob).
void BuildUi(Scene& scene, DemoDriver& driver) {
    const SpritePtr circle = Sprites::Circle(128);  // one sprite: one draw run for the circles in a row
    Node* root = scene.CreateNode("UI");
    driver.canvas = root->AddComponent<Canvas>();

    Text* title = UiNode<Text>(scene, "Title", root);
    title->text = "Ostrel";
    driver.title = title;

    Image* back = UiNode<Image>(scene, "Bar", root);
    back->color = RenderDemo::kBarBackColor;
    driver.bar = back->GetComponent<UiRect>();
    // The fill is a child stretched over the bar, so the driver needs to place only the bar. The
    // uncovered 35% shows the back colour.
    Image* fill = UiNode<Image>(scene, "Fill", back->GetNode());
    fill->GetComponent<UiRect>()->Stretch();
    fill->color = RenderDemo::kBarFillColor;
    fill->fill = UiFill::Horizontal;
    fill->SetFillAmount(RenderDemo::kBarFill);

    Image* dial = UiNode<Image>(scene, "Dial", root);
    dial->sprite = circle;
    dial->color = RenderDemo::kDialColor;
    dial->fill = UiFill::Radial;
    dial->SetFillAmount(RenderDemo::kDialFill);
    driver.dial = dial->GetComponent<UiRect>();

    // These two have no sprite yet; the driver's OnStart gives them their snapshots.
    driver.icon = UiNode<Image>(scene, "Icon", root);
    driver.silhouette = UiNode<Image>(scene, "Silhouette", root);

    Node* area = scene.CreateNode("Joystick", root);
    UiRect* areaRect = area->AddComponent<UiRect>();
    // The area covers the full width and the lowest 30% of the screen. Its bottom left corner is
    // also the screen's, so the driver can place the base inside it with screen coordinates.
    areaRect->SetAnchors({0.0f, 0.0f}, {1.0f, 0.3f});
    areaRect->sizeDelta = glm::vec2(0.0f);
    Image* base = UiNode<Image>(scene, "Background", area);
    base->sprite = circle;
    base->color = {1.0f, 1.0f, 1.0f, 0.25f};
    driver.joystickBase = base->GetComponent<UiRect>();
    // Ring and knob are children of the base and so move with it.
    Image* ring = UiNode<Image>(scene, "Ring", base->GetNode());
    ring->GetComponent<UiRect>()->Stretch();
    ring->sprite = Sprites::Ring(128, 14.0f);
    ring->color = {1.0f, 1.0f, 1.0f, 0.8f};
    Image* knob = UiNode<Image>(scene, "Handle", base->GetNode());
    knob->sprite = circle;
    knob->color = {1.0f, 1.0f, 1.0f, 0.95f};
    driver.joystickHandle = knob->GetComponent<UiRect>();
    driver.joystick = area->AddComponent<DemoJoystick>();
}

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
    // The settings are shared, so values left by an earlier scene are cleared before this one sets
    // its own fog.
    settings.Reset();
    // The camera stands about 10.3 units from the origin, so the objects around it lie nearer than
    // the fog's start and keep their full colours.
    settings.fogStart = 12.0f;
    settings.fogEnd = 40.0f;

    Node* cam = scene.CreateNode("Main Camera");
    cam->SetLocalPosition({0.0f, 5.0f, -9.0f});
    cam->LookAt({0.0f, 0.9f, 0.0f});
    auto* camera = cam->AddComponent<Camera>();
    camera->fieldOfView = 50.0f;
    // The background takes the fog's colour, so the distant ground blends into it without a
    // visible edge.
    camera->backgroundColor = glm::vec4(settings.fogColor, 1.0f);

    MeshNode(scene, "Ground", Primitives::Get(PrimitiveShape::Plane),
             Material::Make("Grass", {0.35f, 0.62f, 0.3f, 1.0f}), {0, 0, 0}, {200, 1, 200});  // fades into the fog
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
    // The root carries the position, the turn and the shadow, while the child carries the mesh.
    // The driver photographs only that child.
    Node* creature = scene.CreateNode("Creature");
    creature->SetLocalPosition({1.35f, 0.0f, 0.2f});
    creature->SetLocalEulerAngles({0, 200, 0});
    Node* model = scene.CreateNode("Model", creature);
    auto* body = model->AddComponent<MeshRenderer>();
    body->mesh = BuildCompositeMesh("DemoCreature", parts);
    // The colours come with the parts, so the material itself is plain white.
    body->material = Material::Make("Skin", glm::vec4(1.0f));
    body->isBody = true;
    creature->AddComponent<BlobShadow>()->radius = 0.7f;

    Node* sprite = scene.CreateNode("Sprite");
    sprite->SetLocalPosition({0.0f, 2.6f, 0.6f});
    // Copied once, after LookAt has turned the camera; a camera that moved later would need this
    // repeated.
    sprite->SetRotation(cam->Rotation());  // face the camera
    auto* sr = sprite->AddComponent<SpriteRenderer>();
    sr->sprite = Sprites::Icon("star");
    sr->color = RenderDemo::kSpriteColor;
    sr->size = {1.3f, 1.3f};

    Node* line = scene.CreateNode("Line");
    auto* lr = line->AddComponent<LineRenderer>();
    // Raised slightly above the ground plane at height 0, so that the two do not coincide.
    lr->positions = {{-2.2f, 0.05f, -2.6f}, {2.2f, 0.05f, -2.6f}};
    lr->startColor = RenderDemo::kLineStart;
    lr->endColor = RenderDemo::kLineEnd;
    lr->width = 0.18f;

    Node* puff = scene.CreateNode("Burst");
    // Shares the creature's x and z, and so bursts right above its head.
    puff->SetLocalPosition({1.35f, 2.3f, 0.2f});
    auto* burst = puff->AddComponent<ParticleBurst>();
    burst->color = {1.0f, 1.0f, 1.0f, 1.0f};
    burst->count = 30;

    // Comes last because it refers to nodes made above. BuildUi then fills in the canvas and UI
    // references, without which OnLateFrame does nothing.
    auto* driver = scene.CreateNode("Demo")->AddComponent<DemoDriver>();
    driver->spinner = box;
    driver->burst = burst;
    driver->model = model;
    BuildUi(scene, *driver);
}

}  // namespace

// Each demo needs its own index, as main selects the scene by that number alone.
void RenderDemo::Register() { Scene::RegisterBuilder(kBuildIndex, Build); }

}  // namespace Ostrel
