/*
 * Builds a demo scene with a row of creatures on a meadow and keeps it framed. BuildMeadow lays
 * down fog, camera and ground; BuildRow adds the creatures on top and hands the camera and the
 * animators it finds to a driver component. From then on the driver sets the run parameter and
 * places the camera again on each frame, so a resized window is followed without any event.
 */
#include "game/app/CreatureDemo.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/MaterialAsset.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screen.h"
#include "engine/scene/Scene.h"

namespace Ostrel {
namespace {
using namespace engine;

constexpr const char* kGroundMaterial = "materials/world0/ground";
constexpr float kCameraPitch = 28.0f;  // degrees below the horizon
constexpr float kFieldOfView = 40.0f;
constexpr float kRowMargin = 0.9f;  // room beside the outer forms, in form spacings

// Keeps every form running and the whole row in view whatever the window's shape.
class CreatureDemoDriver : public Component {
public:
    struct Runner {
        Ref<Animator> animator;
        KeptParameter run{"Run"};
    };
    std::vector<Runner> runners;
    Ref<Camera> camera;

    void OnFrame() override {
        for (Runner& r : runners)
            if (Animator* a = r.animator.Get()) a->SetBool(r.run.In(*a), true);
        if (camera) Frame();
    }

private:
    // Backs the camera off until the row's width fits the screen's width.
    void Frame() {
        // The floor of 1 avoids a division by zero when the window has no height.
        const float aspect = float(Screen::Width()) / float(std::max(1, Screen::Height()));
        // Six forms give 5 gaps plus 1.8 of margin, 6.8 spacings of 1.7, so half the row is 5.78.
        const float halfRow = 0.5f * (float(CreatureDemo::kForms.size() - 1) + 2.0f * kRowMargin) * CreatureDemo::kSpacing;
        const float halfHeight = std::tan(glm::radians(camera->fieldOfView * 0.5f));
        // At 16:9 and a 40 degree field of view this is 5.78 / (0.364 * 1.78), about 8.9. The
        // minimum of 4 takes over only in very wide windows, near 4:1, where the fit alone would
        // bring the camera too close.
        const float distance = std::max(halfRow / (halfHeight * aspect), 4.0f);
        const float pitch = glm::radians(kCameraPitch);
        const glm::vec3 target{0.3f, 0.55f, 0.0f};  // the forms face right: their snouts reach further that way
        Node* node = camera->GetNode();
        // Sine and cosine split the distance into height and setback, so the camera stays exactly
        // that far from the target: at 8.9, about 4.2 up and 7.9 back.
        node->SetLocalPosition(target + distance * glm::vec3(0.0f, std::sin(pitch), -std::cos(pitch)));
        node->LookAt(target);
    }
};

}  // namespace

Camera* CreatureDemo::BuildMeadow(Scene& scene, float fogStart, float fogEnd) {
    RenderSettings& settings = RenderSettings::Current();
    settings.Reset();
    // Set after the reset, so that the reset cannot undo them.
    settings.fogStart = fogStart;
    settings.fogEnd = fogEnd;

    Node* cam = scene.CreateNode("Main Camera");
    auto* camera = cam->AddComponent<Camera>();
    camera->fieldOfView = kFieldOfView;
    // Sharing the fog's colour lets the far ground fade into the background without a visible
    // edge.
    camera->backgroundColor = glm::vec4(settings.fogColor, 1.0f);

    Assets* assets = Assets::Current();
    Node* ground = scene.CreateNode("Ground");
    ground->SetLocalScale({200.0f, 1.0f, 200.0f});
    auto* floor = ground->AddComponent<MeshRenderer>();
    floor->mesh = Primitives::Get(PrimitiveShape::Plane);
    // Without content, or without this material in it, the ground falls back to a plain green.
    const MaterialAsset* grass = assets ? assets->Find<MaterialAsset>(kGroundMaterial) : nullptr;
    floor->material = grass ? grass->Get() : Material::Make("Grass", {0.52f, 0.76f, 0.37f, 1.0f});

    // The creatures are the world's wanderers and settle where a stage keeps them.
    scene.CreateNode("Other", scene.CreateNode("Environment"));
    return camera;
}

std::array<Node*, CreatureDemo::kForms.size()> CreatureDemo::BuildRow(Scene& scene) {
    // Starts as all nulls, so a form skipped below leaves a null at its own index; callers must
    // check each entry.
    std::array<Node*, kForms.size()> made{};
    Camera* camera = BuildMeadow(scene, 18.0f, 60.0f);
    Assets* assets = Assets::Current();

    auto* driver = scene.CreateNode("Creature Demo")->AddComponent<CreatureDemoDriver>();
    driver->camera = camera;
    for (size_t i = 0; i < CreatureDemo::kForms.size(); ++i) {
        const std::string id(CreatureDemo::kForms[i]);
        const Template* form = assets ? assets->Find<Template>(id) : nullptr;
        if (!form) {
            Log::Error("creature demo: no creature template " + id + " in the content");
            continue;
        }
        // The place depends on the index alone, so a missing form leaves a gap and the others do
        // not close up. The row is centred on x = 0: form 0 stands at -4.25 and form 5 at 4.25.
        Node* creature = form->Instantiate(scene, nullptr, CreatureDemo::FormPosition(i),
                                           glm::quat(glm::radians(glm::vec3(0.0f, CreatureDemo::kYaw, 0.0f))));
        Node* model = creature->Find(CreatureDemo::kModel);
        // A creature without the model node or an animator on it still stands in the row, but is
        // not driven.
        if (auto* animator = model ? model->GetComponent<Animator>() : nullptr) driver->runners.push_back({animator});
        made[i] = creature;
    }
    return made;
}

void CreatureDemo::Register() { Scene::RegisterBuilder(kBuildIndex, [](Scene& scene) { BuildRow(scene); }); }

}  // namespace Ostrel
