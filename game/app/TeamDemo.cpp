#include "game/app/TeamDemo.h"

#include <string>

#include "engine/assets/Assets.h"
#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/app/CreatureDemo.h"
#include "game/creatures/DemolishComponent.h"
#include "game/creatures/MoveComponent.h"
#include "game/creatures/MovementSystem.h"
#include "game/creatures/PlayerComponent.h"
#include "game/data/ScriptableStage.h"
#include "game/framework/GameData.h"
#include "game/framework/InjectionsInstaller.h"
#include "game/framework/PlayerData.h"
#include "game/interactions/DestructionSystem.h"
#include "game/interactions/HiringSystem.h"

namespace Ostrel {
namespace {
using namespace engine;

constexpr float kFieldOfView = 50.0f;
constexpr int kGroundLayer = 22;  // the chunks' ground, which fragments and creatures stand on
// Where the camera looks from, from the point it looks at: behind the
// player and high above, as the game's camera follows; far enough back that
// the team's width fits a phone's screen.
const glm::vec3 kCameraOffset{0.0f, 12.5f, -10.0f};
const glm::vec3 kLookOffset{0.0f, 0.0f, 0.5f};  // a little ahead of the player: the path and what is on it

Node* Spawn(Scene& scene, const Template& form, glm::vec3 at, float yaw) {
    return form.Instantiate(scene, nullptr, at, glm::quat(glm::radians(glm::vec3(0.0f, yaw, 0.0f))));
}

// Runs the systems the game's states would run, walks the player and keeps it in view.
class TeamDemoDriver : public Component {
public:
    GameData game;
    PlayerData player;
    ScriptableStage stage;
    MovementSystem movement;
    Ref<HiringSystem> hiring;
    Ref<DestructionSystem> destruction;
    Ref<Node> playerRoot;
    Ref<Camera> camera;
    const Template* teammate = nullptr;  // three of it join, close beside the player inside its hiring volume

    void OnStart() override {
        game.PlayerTransform = playerRoot;
        game.playerSpeed = TeamDemo::kPlayerSpeed;
        player.CurrentStage = &stage;
        InjectionsInstaller::Inject({hiring.Get(), destruction.Get(), &movement}, {&game, &player});
        if (hiring) hiring->OnInit();
        if (destruction) destruction->OnInit();
        // The foxes come once the team's system is ready: the first frame's
        // physics step can come due before any start step (a slow first
        // frame), and a fox already standing in the hiring volume then would
        // touch it only that once, too early.
        if (teammate)
            for (glm::vec3 at : {glm::vec3(-1.6f, 0.0f, -0.4f), glm::vec3(1.6f, 0.0f, -0.4f), glm::vec3(0.0f, 0.0f, -2.0f)})
                Spawn(GetScene(), *teammate, at, 0.0f);
        Follow();
    }
    void OnFrame() override {
        Node* root = playerRoot.Get();
        if (!root) return;
        if (auto* move = root->GetComponent<MoveComponent>())
            move->VerticalMovement = Time::GameTime() >= TeamDemo::kWalkStart ? 1.0f : 0.0f;
        if (hiring) hiring->OnUpdate();
        movement.OnUpdate();
        Follow();
    }

private:
    void Follow() {
        Node* root = playerRoot.Get();
        if (!root || !camera) return;
        const glm::vec3 target = root->Position() + kLookOffset;
        camera->GetNode()->SetPosition(target + kCameraOffset);
        camera->GetNode()->LookAt(target);
    }
};

void Build(Scene& scene) {
    Assets* assets = Assets::Current();
    auto find = [&](std::string_view id) -> Template* {
        Template* t = assets ? assets->Find<Template>(std::string(id)) : nullptr;
        if (!t) Log::Error("team demo: no template " + std::string(id) + " in the content");
        return t;
    };
    Template* wolf = find(TeamDemo::kPlayerForm);
    Template* fox = find(TeamDemo::kTeammate);
    Template* crate = find(TeamDemo::kProp);
    Template* breakable = find(TeamDemo::kBreakableBody);
    Camera* camera = CreatureDemo::BuildMeadow(scene, 25.0f, 80.0f);
    camera->fieldOfView = kFieldOfView;
    if (!wolf || !fox || !crate || !breakable) return;

    // The ground's slab, which fragments and creatures stand on.
    Node* solid = scene.CreateNode("Ground Slab");
    solid->SetLayer(kGroundLayer);
    solid->SetPosition({0.0f, -0.5f, 0.0f});
    solid->SetLocalScale({200.0f, 1.0f, 200.0f});
    solid->AddComponent<BoxCollider>();

    scene.CreateNode(DestructionSystem::kPoolRoot);
    auto* driver = scene.CreateNode("Team Demo")->AddComponent<TeamDemoDriver>();
    driver->camera = camera;
    driver->stage.DestructablesArray = {breakable};
    driver->hiring = scene.CreateNode("HiringSystem")->AddComponent<HiringSystem>();
    driver->destruction = scene.CreateNode("DestructionSystem")->AddComponent<DestructionSystem>();

    Node* player = Spawn(scene, *wolf, {0.0f, 0.0f, 0.0f}, 0.0f);
    player->AddComponent<PlayerComponent>();
    if (auto* demolish = player->GetComponent<DemolishComponent>()) demolish->SetDemolish(true);  // grown enough
    driver->playerRoot = player;
    driver->teammate = fox;
    Node* prop = Spawn(scene, *crate, TeamDemo::kPropAt, 30.0f);
    prop->SetLocalScale(glm::vec3(TeamDemo::kPropScale));
}

}  // namespace

void TeamDemo::Register() { Scene::RegisterBuilder(kBuildIndex, Build); }

}  // namespace Ostrel
