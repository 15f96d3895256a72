/*
 * Checks where the evolution map's systems put things: the points the view rides on, the map and
 * carrier of the cutscene, and the hand of the tutorial. The systems get their records through
 * Inject and their settings through fields, and the tests then call their methods directly, so the
 * order of calls inside a test matters. The view tests share a small fixture of bare nodes, the
 * carrier test makes a new scene per case, and the hand test builds a whole map through MapScene.
 * Signals outlive a scene, so both fixtures clear them when they go.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/camera/VirtualCamera.h"
#include "engine/signals/Signals.h"
#include "game/evolution_map/CameraScrollSystem.h"
#include "game/evolution_map/MapCutsceneSystem.h"
#include "game/evolution_map/MapMarkers.h"
#include "game/evolution_map/MapSignals.h"
#include "game/evolution_map/TutorMapSystem.h"
#include "MapFixture.h"

using namespace Ostrel;
using map_test::MapScene;

namespace {

template <class System>
struct Injected : System {
    void Inject(PlayerData* p, GameData* g) {
        // The base is a template parameter, so its members are found only through this->; a bare
        // name would not compile.
        this->player = p;
        this->game = g;
    }
};

// The map view: the follow point (which the camera rides) glides after the
// target point, which the scroll clamps in x and y only.
struct MapView : ::testing::Test {
    testing_support::HeadlessApp host{0.02f};
    engine::Scene& scene = host.Scene();
    PlayerData player;
    GameData game;
    // Members are built in the order declared, so the parent has to stand before the two points
    // made under it. With one parent, their local positions can be compared directly.
    engine::Node* points = scene.CreateNode("Points");
    engine::Node* follow = scene.CreateNode("Follow Point", points);
    engine::Node* target = scene.CreateNode("Target Point", points);
    engine::VirtualCamera* camera = scene.CreateNode("Map Camera")->AddComponent<engine::VirtualCamera>();
    Injected<CameraScrollSystem>* scroll = scene.CreateNode("Scroll")->AddComponent<Injected<CameraScrollSystem>>();

    MapView() {
        engine::Scene::SetCurrent(&scene);
        follow->AddComponent<CameraFollowPointComponent>();
        target->AddComponent<CameraTargetPointComponent>();
        follow->SetLocalPosition({0, 0, -30});
        target->SetLocalPosition({0, 0, -30});
        scroll->Inject(&player, &game);
        scroll->evolutionMapCamera = camera;
        scroll->clampX = {-3, 3};
        scroll->clampY = {0, 16};
        // Runs last, with the marker components, the camera and the limits already set.
        scroll->OnInit();
    }
    // Drops the listeners while the scene still exists, since members are destroyed after this
    // body; a later test's signal then cannot reach a dead system.
    ~MapView() override { engine::Signals::ClearAll(); }
};

TEST_F(MapView, NothingMovesBeforeTheMapIsShownThenTheViewCutsToTheCurrentForm) {
    // Moves the target away from the follow point, as with both in one place a glide would go
    // unnoticed.
    target->SetLocalPosition({1, 1, -30});
    scroll->OnUpdate();
    EXPECT_EQ(follow->LocalPosition(), glm::vec3(0, 0, -30)) << "no glide before the signal";
    engine::Node* icon = scene.CreateNode("Icon");
    // The x of 2 lies within -3..3 and is kept, while the y of 20 is past the limit and comes back
    // as 16.
    icon->SetPosition({2, 20, 0});
    engine::Signals::Get<ActivateCameraScrollSignal>().Dispatch(icon);
    EXPECT_TRUE(scroll->CanScroll());
    EXPECT_EQ(camera->GetNode()->Parent(), follow);
    EXPECT_EQ(camera->priority, 100);
    // Onto the icon in x and y, kept within the limits, the depth untouched.
    EXPECT_NEAR(glm::distance(target->LocalPosition(), glm::vec3(2, 16, -30)), 0.0f, 1e-4f);
}

TEST_F(MapView, TheTargetIsClampedInXAndYOnly) {
    struct Case {
        glm::vec3 in, out;
    };
    // The first two cases pass the limits on both axes, low and high; the depth of 7 comes through
    // unchanged. The third lies inside and stays as it is.
    for (const Case& c : {Case{{-10, 30, -30}, {-3, 16, -30}}, Case{{10, -5, 7}, {3, 0, 7}}, Case{{1, 2, -3}, {1, 2, -3}}})
        EXPECT_EQ(scroll->GetClampedCameraPosition(c.in), c.out);
}

TEST_F(MapView, TheFollowPointCoversItsShareOfTheWayEachFrame) {
    struct Case {
        float dt, share;
    };
    // The share is twice the frame time, at most 1: 0.1 s gives 0.2, so 2 of the 10 units, and 2 s
    // would give 4 but stops on the target.
    for (const Case& c : {Case{0.02f, 0.04f}, Case{0.1f, 0.2f}, Case{0.5f, 1.0f}, Case{2.0f, 1.0f}}) {
        // Each case starts again from the full distance of 10, because the one before has moved
        // the follow point.
        follow->SetLocalPosition({0, 0, -30});
        target->SetLocalPosition({0, 10, -30});
        // Without an icon to cut to, the target has to stay at y 10 for the expected heights to
        // hold.
        scroll->ActivateScroll(nullptr);
        scroll->LerpToCurrentMousePosition(c.dt);
        EXPECT_NEAR(follow->LocalPosition().y, 10.0f * c.share, 1e-4f) << c.dt;
    }
}

// The new form's size rule by its name.
TEST(MapCutscene, ANewFormsSizeFollowsItsName) {
    struct Case {
        const char* name;
        float scale;
    };
    // BirdWarrior matches both words and the bird's size wins; the lower-case bird matches
    // neither, so case counts.
    for (const Case& c : {Case{"OmnivoreBird", 0.5f}, Case{"CarnivoreWarrior", 3.0f}, Case{"BirdWarrior", 0.5f},
                          Case{"HerbivoreDeer", 1.0f}, Case{"bird", 1.0f}})
        EXPECT_EQ(MapCutsceneSystem::NameScale(c.name), c.scale) << c.name;
}

// The carrier starts at the previous stage's point, with the map lowered
// below the player and turned by 45 degrees per point.
TEST(MapCutscene, TheCarrierStartsAtThePreviousStagesPoint) {
    struct Case {
        int trackIndex, point;
        float yaw;
    };
    // The point is the track index less one, held within the four points: 0 and 1 both give point
    // 0, 3 gives point 2 and a yaw of -90, and 9 stops at point 3 with -135.
    for (const Case& c : {Case{0, 0, 0.0f}, Case{1, 0, 0.0f}, Case{3, 2, -90.0f}, Case{9, 3, -135.0f}}) {
        testing_support::HeadlessApp host;
        engine::Scene& scene = host.Scene();
        engine::Scene::SetCurrent(&scene);
        engine::Node* mapRoot = scene.CreateNode("Map Scenery");
        mapRoot->AddComponent<MapHolder>();
        std::vector<engine::Ref<engine::Node>> points;
        for (int k = 0; k < 4; ++k) {
            engine::Node* p = scene.CreateNode("Point " + std::to_string(k), mapRoot);
            // As children of the map the points move and turn with it, so in the turned cases the
            // carrier matches only if it is placed by the point's position after the turn.
            p->SetLocalPosition({float(k) * 2.0f, 0.5f, 6.0f});
            points.push_back(p);
        }
        engine::Node* carrier = scene.CreateNode("Carrier");
        scene.CreateNode("Seat", carrier);
        engine::Node* playerNode = scene.CreateNode("Player");
        playerNode->SetPosition({5, 10, -2});
        ScriptableStage stage;
        stage.MapData.TrackIndex = c.trackIndex;
        PlayerData player;
        player.CurrentStage = &stage;
        GameData game;
        game.PlayerTransform = playerNode;
        auto* cutscene = scene.CreateNode("Cutscene")->AddComponent<Injected<MapCutsceneSystem>>();
        cutscene->Inject(&player, &game);
        cutscene->pointTransforms = points;
        cutscene->npcTransform = carrier;
        EXPECT_FALSE(mapRoot->ActiveSelf()) << "the map is hidden until the cutscene";
        cutscene->ProcessReposition();
        // The map takes the player's x and z and lies 32 below: 10 - 32 = -22.
        EXPECT_NEAR(glm::distance(mapRoot->Position(), glm::vec3(5, -22, -2)), 0.0f, 1e-4f) << c.trackIndex;
        // Brings equal angles to one value in 0..360, so -90 and 270 both become 270.
        auto turn = [](float degrees) { return std::fmod(degrees + 720.0f, 360.0f); };
        EXPECT_NEAR(turn(mapRoot->EulerAngles().y), turn(c.yaw), 1e-3f) << c.trackIndex;
        EXPECT_NEAR(glm::distance(carrier->Position(), points[size_t(c.point)]->Position()), 0.0f, 1e-4f)
            << c.trackIndex;
    }
}

// The hand shows after the tutorial's stage while the tutorial is not done;
// choosing any form hides it for good.
TEST_F(MapScene, TheTutorialHandShowsOnceAfterItsStage) {
    struct Case {
        bool completed;
        int stage;
        bool shown;
    };
    for (const Case& c : {Case{false, 0, true}, Case{true, 0, false}, Case{false, 1, false}}) {
        // Build replaces the assets and the map on each pass, so the tutor's fields are filled
        // after it. The chart lets an omnivore go on to both diets, which covers the bird and the
        // rabbit of stage 1.
        Build({{"mouse"}, {"bird", "rabbit"}, {"mouse"}}, EEvolutionType::Omnivore,
              R"([{"CurrentEvolution": "Omnivore", "MutatableEvolution": ["Omnivore", "Herbivorous"]}])");
        Player(c.stage, c.stage == 0 ? std::vector<std::string>{"mouse"} : std::vector<std::string>{"mouse", "bird"});
        player.mapTutorIsCompleted = c.completed;
        auto* tutor = scene.CreateNode("Tutor")->AddComponent<Injected<TutorMapSystem>>();
        tutor->Inject(&player, &game);
        tutor->handTemplate = map->lineTemplate;  // any template stands for the hand
        tutor->tutorStage = assets->Find<ScriptableStage>("s/0");
        // Open makes the columns, which must exist before the tutor can hang the hand on an icon.
        Open();
        tutor->OnInit();
        ASSERT_EQ(tutor->Hand() != nullptr, c.shown) << c.completed << c.stage;
        if (!c.shown) continue;
        // Column 1, slot 1 is the rabbit, the plant eater of the next stage.
        EXPECT_EQ(tutor->Hand()->Parent(), Icon(1, 1)->GetNode());
        Icon(1, 1)->OnTapped();
        Icon(1, 1)->OnTapped();
        // Checked after the second tap only, so the test leaves open which of the two ends the
        // tutorial.
        EXPECT_TRUE(player.mapTutorIsCompleted);
        EXPECT_FALSE(tutor->Hand()->ActiveSelf());
    }
}

}  // namespace
