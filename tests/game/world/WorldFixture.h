/*
 * Builds a small game world in memory for tests of chunk, point and unloading behaviour. The
 * constructor registers the component types, sets which layers meet, parses the JSON templates,
 * creates the named scene roots and then wires the three systems to one run record. Tests then
 * place chunks and callers from the templates and count what is still alive. The steps depend on
 * each other: types must be registered before the templates resolve, and the record must be
 * injected before the unloading system starts. The layer numbers written in the JSON have to stay
 * equal to the `Layer` values.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Template.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenManager.h"
#include "game/app/GameModule.h"
#include "game/framework/GameData.h"
#include "game/interactions/AttackTrigger.h"
#include "game/world/ChunkSystem.h"
#include "game/world/PointSystem.h"
#include "game/world/UnloadingSystem.h"
#include "support/ContentErrors.h"
#include "support/HeadlessApp.h"

namespace world_test {

// Layers of the fixture, as the game's physics settings name them.
enum Layer { kUnits = 16, kChunkCaller = 19, kPointCaller = 20, kObjectCaller = 21, kChunks = 22, kPoints = 23 };

// A headless app with a physics world, the environment roots of the game
// scene, the three streaming systems sharing one run record, and small
// templates:
//   chunks/plain     a 10x10 ground slab on the chunk layer with a food and a
//                    creature spawn point and an UnloadComponent
//   chunks/offlayer  the same slab on another layer
//   chunks/bare      tagged "Chunk", nothing else
//   spawn/berry      a small food volume (stays with its chunk)
//   spawn/critter    a creature root that wanders (independent)
//   callers          "Callers" with "Chunk Caller", "Point Caller", "Object Caller"
//   creatures/player a creature form: brain and movement on the root, food and
//                    health on "Food", an attack volume under it
struct WorldScene : ::testing::Test {
    // Declared first because `scene` and `tweens` are initialised from it; members are built in
    // declaration order and destroyed in reverse, so the host outlives them.
    testing_support::HeadlessApp host;
    engine::Scene& scene = host.Scene();
    engine::PhysicsWorld physics;
    engine::TweenManager tweens{host.app};
    // The templates come from `AddTemplates` as text, so the path is only a placeholder argument.
    engine::Assets assets{"unused"};
    // The run record that all three systems receive by address; it has to stay in place as long as
    // they use it.
    Ostrel::GameData game;

    engine::Node* chunks = nullptr;
    engine::Node* other = nullptr;
    // A second node named "Environment", under "Menu", so the name alone does not identify the
    // game's environment.
    engine::Node* menuEnvironment = nullptr;
    Ostrel::ChunkSystem* chunkSystem = nullptr;
    Ostrel::PointSystem* pointSystem = nullptr;
    Ostrel::UnloadingSystem* unloading = nullptr;

    // The default keeps the fixture constructible without arguments, as TEST_F needs; a derived
    // fixture can pass another frame length.
    explicit WorldScene(float frameDelta = 1.0f / 60.0f) : host(frameDelta) {
        Ostrel::RegisterGame();
        // The attack volume has no content name of its own yet.
        if (!engine::ComponentRegistry::Find("AttackTrigger"))
            engine::ComponentRegistry::Register<Ostrel::AttackTrigger>("AttackTrigger");
        engine::Scene::SetCurrent(&scene);
        physics.Install(host.app);
        // Each call sets one layer's own mask. Caller and chunk, and caller and point, name each
        // other on both sides; `kUnits` gets no mask of its own here, though two other layers list
        // it.
        MeetOnly(kChunkCaller, {kChunks});
        MeetOnly(kPointCaller, {kPoints});
        MeetOnly(kObjectCaller, {kChunks, kUnits});
        MeetOnly(kPoints, {kPointCaller});
        MeetOnly(kChunks, {0, kUnits, kChunkCaller, kObjectCaller});

        AddTemplates();
        // EXPECT rather than ASSERT, because a fatal assertion returns from the function and a
        // constructor cannot use it. Construction carries on after a failure, with the content
        // errors in the message.
        EXPECT_TRUE(assets.Resolve()) << testing_support::ErrorsOf(assets);
        // Saved before the switch so that the destructor can put the earlier assets back.
        previous = engine::Assets::Current();
        engine::Assets::SetCurrent(&assets);

        engine::Node* environment = scene.CreateNode("Environment");
        chunks = scene.CreateNode("Chunks", environment);
        other = scene.CreateNode("Other", environment);
        menuEnvironment = scene.CreateNode("Environment", scene.CreateNode("Menu"));

        engine::Node* systems = scene.CreateNode("Systems");
        chunkSystem = scene.CreateNode("ChunkSystem", systems)->AddComponent<Ostrel::ChunkSystem>();
        // The offsets are single steps of -1, 0 and 1, not slab widths of 10.
        chunkSystem->chunkPositions = Grid3x3();
        chunkSystem->chunkLayer = {kChunks};
        chunkSystem->chunkTimerCooldown = 0.5f;
        pointSystem = scene.CreateNode("PointSystem", systems)->AddComponent<Ostrel::PointSystem>();
        unloading = scene.CreateNode("UnloadingSystem", systems)->AddComponent<Ostrel::UnloadingSystem>();
        unloading->isDestroying = true;
        engine::Reflected* shared[] = {&game};
        // The element type is spelled out because the three pointers have different types, and a
        // bare braced list would not deduce a common one.
        for (engine::Component* c : std::vector<engine::Component*>{chunkSystem, pointSystem, unloading})
            engine::ComponentRegistry::Inject(*c, shared);
        // Called by hand, and last, so that `isDestroying` and the injected record are already set
        // when it runs. The other two systems get no such call here.
        unloading->OnInit();
    }
    // `assets` is a member and dies with the fixture, so the global pointer must be moved off it
    // first.
    ~WorldScene() override { engine::Assets::SetCurrent(previous); }

    static std::vector<glm::vec3> Grid3x3() {
        std::vector<glm::vec3> grid;
        // Rows run along z and x changes fastest, so the index is (z + 1) * 3 + (x + 1): offset
        // (1, 0, -1) is index 2 and (0, 0, 0) is index 4.
        for (int z = -1; z <= 1; ++z)
            for (int x = -1; x <= 1; ++x) grid.push_back(glm::vec3(float(x), 0.0f, float(z)));
        return grid;  // index 4 is the centre
    }

    // Builds the whole mask from the list, so a layer left out does not meet; an empty list gives
    // mask 0.
    void MeetOnly(int layer, std::vector<int> others) {
        uint32_t mask = 0;
        for (int o : others) mask |= engine::LayerBit(o);
        physics.SetCollisionMask(layer, mask);
    }

    // `id` must be one that `AddTemplates` adds. An unknown id records a failure naming it and
    // still returns null, which the Place helpers would then dereference.
    engine::Template* T(const char* id) const {
        auto* t = assets.Find<engine::Template>(id);
        EXPECT_NE(t, nullptr) << id;
        return t;
    }
    // Without a parent the chunk goes under "Environment/Chunks", where `LiveChunks` looks. The
    // quaternion is written w first, so this is no rotation.
    engine::Node* PlaceChunk(const char* id, glm::vec3 at, engine::Node* parent = nullptr) {
        return T(id)->Instantiate(scene, parent ? parent : chunks, at, glm::quat(1, 0, 0, 0));
    }
    engine::Node* PlaceCallers(glm::vec3 at) { return T("callers")->Instantiate(scene, nullptr, at, glm::quat(1, 0, 0, 0)); }

    // Live chunks under "Environment/Chunks" (switched-off ones not counted).
    std::vector<engine::Node*> LiveChunks() const {
        std::vector<engine::Node*> out;
        // Looks at direct children only; a chunk placed under `other` or `menuEnvironment` is not
        // counted.
        for (engine::Node* c : chunks->Children())
            if (!c->IsDestroying() && c->ActiveSelf()) out.push_back(c);
        return out;
    }
    // Objects spawned at points that are still alive, wherever they are.
    int LiveSpawns() const {
        int n = 0;
        for (engine::Node* root : scene.Roots())
            n += CountNamed(root, "berry") + CountNamed(root, "critter");
        return n;
    }
    static int CountNamed(engine::Node* n, const std::string& name) {
        // Stops at the first node that is off or being destroyed and skips its whole subtree, so
        // an active berry below a switched-off chunk does not count.
        if (n->IsDestroying() || !n->ActiveSelf()) return 0;
        int count = n->Name() == name ? 1 : 0;
        for (engine::Node* c : n->Children()) count += CountNamed(c, name);
        return count;
    }

private:
    // Not owned, and may be null when no assets were current before.
    engine::Assets* previous = nullptr;

    void AddTemplates() {
        // The inside of a JSON object without its braces, so that two templates can share it under
        // different layers. The box is 1 high and centred at y -0.5, which puts its top at y 0,
        // level with the two spawn points.
        const std::string slab = R"(
            "tag": "Chunk",
            "components": [{"type": "BoxCollider", "size": [10, 1, 10], "center": [0, -0.5, 0]},
                           {"type": "UnloadComponent"}],
            "children": [
              {"name": "FoodPoint", "layer": 23, "position": [2, 0, 2],
               "components": [{"type": "PointComponent", "pointType": "Food"},
                              {"type": "SphereCollider", "isTrigger": true, "radius": 0.5}]},
              {"name": "CreaturePoint", "layer": 23, "position": [-2, 0, -2],
               "components": [{"type": "PointComponent", "pointType": "Npcs"},
                              {"type": "SphereCollider", "isTrigger": true, "radius": 0.5}]}
            ])";
        assets.AddText("chunks/plain", R"({"type": "Template", "layer": 22,)" + slab + "}");
        // Layer 5 is in none of the masks set by the constructor, so this slab differs from the
        // plain one only in what can meet it.
        assets.AddText("chunks/offlayer", R"({"type": "Template", "layer": 5,)" + slab + "}");
        assets.AddText("chunks/bare", R"({"type": "Template", "tag": "Chunk"})");
        assets.AddText("spawn/berry", R"({"type": "Template", "layer": 8,
            "components": [{"type": "SphereCollider", "isTrigger": true, "radius": 0.3}]})");
        // On layer 16, `kUnits`, which the object caller's mask includes.
        assets.AddText("spawn/critter", R"({"type": "Template", "layer": 16,
            "components": [{"type": "SphereCollider", "radius": 0.5},
                           {"type": "UnloadComponent", "isIndependent": true}]})");
        // The object caller's box reaches 13 from its centre along x and z. A slab reaches 5 from
        // its own, so the two overlap along an axis while their centres are less than 18 apart.
        assets.AddText("callers", R"({"type": "Template", "name": "Callers",
            "components": [{"type": "CallersComponent"}],
            "children": [
              {"name": "Chunk Caller", "layer": 19,
               "components": [{"type": "SphereCollider", "isTrigger": true, "radius": 0.5},
                              {"type": "ChunkCallerComponent"}]},
              {"name": "Point Caller", "layer": 20,
               "components": [{"type": "SphereCollider", "isTrigger": true, "radius": 8},
                              {"type": "PointCallerComponent"}]},
              {"name": "Object Caller", "layer": 21,
               "components": [{"type": "BoxCollider", "isTrigger": true, "size": [26, 10, 26]},
                              {"type": "ObjectCallerComponent"}]}
            ]})");
        // `foodPart` names the child by its path, so renaming "Food" means changing both places.
        // "Attack" needs the `AttackTrigger` type that the constructor registers.
        assets.AddText("creatures/player", R"({"type": "Template", "name": "Mouse",
            "components": [{"type": "BrainComponent", "power": 2, "foodPart": {"path": "Food", "type": "FoodComponent"},
                            "FoodTags": ["Untagged"]},
                           {"type": "MoveComponent"}],
            "children": [
              {"name": "Food", "layer": 8,
               "components": [{"type": "FoodComponent"}, {"type": "HealthComponent", "maxHealth": 5},
                              {"type": "SphereCollider", "isTrigger": true, "radius": 0.5}],
               "children": [{"name": "Model"}, {"name": "Attack", "components": [{"type": "AttackTrigger"}]}]}
            ]})");

    }
};

}  // namespace world_test
