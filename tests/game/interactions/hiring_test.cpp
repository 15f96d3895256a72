/*
 * Recruits units into the player's team and keeps them in formation. A touch raises
 * HiringComponent::OnHiringEntered, on which the hiring system checks diet and free places, wakes
 * the unit, sets its speed and gives it a formation point. Most tests raise that event directly
 * through Touch to control the order; the last one lets the physics world produce it. The system
 * finds the player through the injected GameData, so the fixture fills and injects that before
 * calling OnInit.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "game/creatures/CreatureFixture.h"
#include "game/creatures/EvolutionComponent.h"
#include "game/creatures/PlayerComponent.h"
#include "game/creatures/UnitComponent.h"
#include "game/framework/GameData.h"
#include "game/framework/InjectionsInstaller.h"
#include "game/interactions/AttackTrigger.h"
#include "game/interactions/HiringComponent.h"
#include "game/interactions/HiringSystem.h"

using namespace Ostrel;
using creature_test::Creature;
using creature_test::CreatureTest;

namespace {

// An omnivore player with a hiring volume and four formation points, and the
// hiring system (team of 3, regeneration every second) linked to it.
class HiringTest : public CreatureTest {
protected:
    engine::PhysicsWorld world;
    std::shared_ptr<GameData> game = std::make_shared<GameData>();
    Creature player;
    HiringComponent* hiring = nullptr;
    HiringSystem* system = nullptr;
    EvolutionComponent* evolution = nullptr;

    HiringTest() {
        world.Install(host.app);
        player = Make("player");
        scene.BeginBuild();
        player.root->AddComponent<PlayerComponent>();
        engine::Node* volume = scene.CreateNode("Hiring", player.food);
        volume->AddComponent<engine::SphereCollider>()->isTrigger = true;
        hiring = volume->AddComponent<HiringComponent>();
        // Four points at x = -3, -1, 1 and 3, two units behind the player's root, are one more
        // than the team of 3 can use.
        for (int k = 0; k < 4; ++k) {
            engine::Node* point = scene.CreateNode("Point" + std::to_string(k), player.root);
            point->SetLocalPosition({float(k) * 2.0f - 3.0f, 0, -2});
            hiring->teammatePoints.emplace_back(point);
        }
        scene.EndBuild();
        evolution = player.root->AddComponent<EvolutionComponent>();
        evolution->SetupPoints(0.0f, 45.0f);
        player.move->MoveSpeed = 4.0f;
        game->PlayerTransform = player.root;
        // The list is static and now shares ownership of the game data, so the entry must be taken
        // out again when the test ends.
        Bootstrap::itemsToInject.push_back(game);
        scene.BeginBuild();
        system = scene.CreateNode("HiringSystem")->AddComponent<HiringSystem>();
        system->maxTeamCount = 3;
        system->regenCooldown = 1.0f;
        scene.EndBuild();
        InjectionsInstaller::Inject({system}, {game.get()});
        system->OnInit();
    }
    // Removes this test's entry by pointer. Left in, it would keep the data alive and offer later
    // tests a player whose scene is gone.
    ~HiringTest() override { std::erase(Bootstrap::itemsToInject, game); }

    struct Unit {
        Creature c;
        UnitComponent* unit;
    };
    // A unit with its own attack trigger, which is not yet hired: its brain stays off until the
    // system takes it into the team.
    Unit MakeUnit(const char* name, EEvolutionType type = EEvolutionType::Omnivore) {
        Unit u{Make(name), nullptr};
        u.c.brain->Type = type;
        scene.BeginBuild();
        scene.CreateNode("Attack", u.c.food)->AddComponent<AttackTrigger>();
        u.unit = u.c.root->AddComponent<UnitComponent>();
        u.unit->modelTransform = u.c.model;
        scene.EndBuild();
        return u;
    }
    // Announces the touch without any collision, so a test decides exactly who arrives and when.
    void Touch(const Unit& u) { HiringComponent::OnHiringEntered.Raise(u.unit); }
    engine::Node* Point(int k) const { return hiring->teammatePoints[size_t(k)].Get(); }
};

TEST_F(HiringTest, HiresOnlyThePlayersDietUpToTheTeamSize) {
    Unit a = MakeUnit("a"), b = MakeUnit("b"), c = MakeUnit("c"), d = MakeUnit("d");
    Unit wolf = MakeUnit("wolf", EEvolutionType::Carnivorous);
    host.Step();
    // The wolf comes while the team is still empty, so it is refused for its diet and not for lack
    // of room.
    Touch(wolf);
    EXPECT_FALSE(system->IsMember(wolf.unit));
    EXPECT_FALSE(wolf.unit->isHired);
    for (const Unit* u : {&a, &b, &c, &d}) Touch(*u);
    EXPECT_EQ(system->Team(), (std::vector<UnitComponent*>{a.unit, b.unit, c.unit}));
    EXPECT_FALSE(d.unit->isHired) << "a fourth unit stays idle";
    EXPECT_FALSE(d.c.brain->Enabled());
    EXPECT_TRUE(a.unit->isHired);
    EXPECT_TRUE(a.c.brain->Enabled()) << "woken";
    // The player's speed of 4 times 1.2 gives 4.8; members have to be faster than the player to
    // keep up.
    EXPECT_FLOAT_EQ(a.c.move->MoveSpeed, 4.8f);
    EXPECT_EQ(c.unit->GetFollowTransform(), Point(2));
}

TEST_F(HiringTest, ALeaverEmptiesItsPlaceAndTheNextHireTakesIt) {
    Unit a = MakeUnit("a"), b = MakeUnit("b"), c = MakeUnit("c"), d = MakeUnit("d"), e = MakeUnit("e");
    host.Step();
    for (const Unit* u : {&a, &b, &c}) Touch(*u);
    // Switching the unit off is enough to leave the team. The followers close up at once: c moves
    // from point 2 to point 1 while b's place is vacant.
    b.unit->SetEnabled(false);  // killed or unloaded
    EXPECT_EQ(system->Team(), (std::vector<UnitComponent*>{a.unit, c.unit}));
    EXPECT_EQ(a.unit->GetFollowTransform(), Point(0));
    EXPECT_EQ(c.unit->GetFollowTransform(), Point(1));
    // The new member goes into the vacant place between a and c, not to the end, so c is pushed
    // back to point 2.
    Touch(d);
    EXPECT_EQ(system->Team(), (std::vector<UnitComponent*>{a.unit, d.unit, c.unit}));
    EXPECT_EQ(d.unit->GetFollowTransform(), Point(1));
    EXPECT_EQ(c.unit->GetFollowTransform(), Point(2));
    // Two leave; the later place is taken first.
    scene.DestroyImmediate(a.c.root);
    // Now the first and the last place are vacant around d. The next hire, e, takes the last one,
    // and b takes the first once it is switched on again, which gives b, d, e.
    c.unit->SetEnabled(false);
    Touch(e);
    Touch(b);  // its unit is still switched off: it would never be announced leaving
    EXPECT_EQ(system->Team(), (std::vector<UnitComponent*>{d.unit, e.unit}));
    b.unit->SetEnabled(true);
    Touch(b);
    EXPECT_EQ(system->Team(), (std::vector<UnitComponent*>{b.unit, d.unit, e.unit}));
    system->RemoveTeammate(a.unit);  // not a member (gone): nothing changes
    EXPECT_EQ(system->TeamCount(), 3);
}

TEST_F(HiringTest, AMemberTouchingAgainKeepsItsPlaceAndGetsTheSpeedOnlyWhileThereIsRoom) {
    Unit a = MakeUnit("a"), b = MakeUnit("b"), c = MakeUnit("c");
    host.Step();
    Touch(a);
    Touch(b);
    player.move->MoveSpeed = 5.0f;
    // With two of three places taken, a repeated touch refreshes the speed to 5 * 1.2 = 6 without
    // adding the member twice.
    Touch(a);
    EXPECT_EQ(system->Team(), (std::vector<UnitComponent*>{a.unit, b.unit}));
    EXPECT_FLOAT_EQ(a.c.move->MoveSpeed, 6.0f);
    Touch(c);
    player.move->MoveSpeed = 10.0f;
    // The third hire has filled the team, so this touch is dropped: b keeps 4.8 instead of rising
    // to 10 * 1.2 = 12.
    Touch(b);
    EXPECT_FLOAT_EQ(b.c.move->MoveSpeed, 4.8f) << "a full team ignores every touch";
}

TEST_F(HiringTest, MembersOutpaceThePlayersFormSpeed) {
    // A player form walks at MoveSpeed times the form's speed, as the movement applies it.
    player.move->MoveSpeed = 1.0f;
    // The form's speed multiplies the player's own: 1 * 3.5 * 1.2 = 4.2. Using MoveSpeed alone
    // would give 1.2 and leave the team behind.
    game->playerSpeed = 3.5f;
    Unit a = MakeUnit("a");
    host.Step();
    Touch(a);
    EXPECT_FLOAT_EQ(a.c.move->MoveSpeed, 1.0f * 3.5f * HiringSystem::kSpeedFactor);
}

TEST_F(HiringTest, MembersWalkTowardTheirPointUnlessCloseOrHunting) {
    Unit a = MakeUnit("a");
    Creature prey = Make("prey");
    host.Step();
    Touch(a);
    glm::vec3 point = Point(0)->Position();
    struct Case {
        glm::vec3 offset;
        float horizontal, vertical;
    };
    // A member stops within a distance that lies between 0.5 and 0.6. Beyond it, the input is the
    // plain offset to the point, not shortened to length one: from (3, 0, 4) away it is -3 across
    // and -4 along z.
    for (Case k : {Case{{0.5f, 0, 0}, 0, 0}, Case{{0.6f, 0, 0}, -0.6f, 0}, Case{{0, 0, -2}, 0, 2},
                   Case{{3, 0, 4}, -3, -4}}) {
        a.c.root->SetPosition(point + k.offset);
        // The 9 is a marker: the close case must overwrite it with 0, or the member would keep
        // walking on its old input.
        a.c.move->HorizontalMovement = a.c.move->VerticalMovement = 9.0f;
        system->OnUpdate();
        EXPECT_NEAR(a.c.move->HorizontalMovement, k.horizontal, 1e-5f) << k.offset.x << "," << k.offset.z;
        EXPECT_NEAR(a.c.move->VerticalMovement, k.vertical, 1e-5f) << k.offset.x << "," << k.offset.z;
    }
    // With a target set, the system must leave the movement to the hunt, so the marker 9 survives
    // the update.
    a.c.brain->SetTarget(prey.food);
    a.c.move->HorizontalMovement = 9.0f;
    system->OnUpdate();
    EXPECT_EQ(a.c.move->HorizontalMovement, 9.0f) << "a hunter ignores its point";
}

TEST_F(HiringTest, ATeammatesKillRewardsThePlayerAndRegenerationHealsTheTeam) {
    Unit a = MakeUnit("a"), stranger = MakeUnit("stranger");
    player.health->maxHealth = 5;
    host.Step();
    Touch(a);
    player.health->health = 2;
    // The event carries the killer. Only a kill by a team member pays the player, with one health
    // (2 to 3) and one point.
    AttackTrigger::OnEnemyKilled.Raise(stranger.unit);  // not a member
    EXPECT_EQ(player.health->GetHealthAmount(), 2);
    EXPECT_EQ(evolution->GetPoints(), 0.0f);
    AttackTrigger::OnEnemyKilled.Raise(a.unit);
    EXPECT_EQ(player.health->GetHealthAmount(), 3);
    EXPECT_EQ(evolution->GetPoints(), 1.0f);

    a.c.health->health = 1;
    // Makes regeneration due at once. The update heals one health and starts the cooldown, so a
    // second update at the same time changes nothing.
    system->nextRegeneration = 0.0;
    system->OnUpdate();
    EXPECT_EQ(a.c.health->GetHealthAmount(), 2);
    system->OnUpdate();
    EXPECT_EQ(a.c.health->GetHealthAmount(), 2) << "once a cooldown";
    // These steps outlast the cooldown of 1 s, so the next update heals again, from 2 to 3.
    host.Step(61);
    system->OnUpdate();
    EXPECT_EQ(a.c.health->GetHealthAmount(), 3);
}

// Touches through the physics world: the player's volume recruits; a copy of
// a player form spawned among the world's creatures recruits nobody, and
// the player's own unit never joins.
TEST_F(HiringTest, OnlyThePlayersOwnVolumeRecruitsThroughContacts) {
    player.root->AddComponent<UnitComponent>();  // a form used for both roles
    Unit mate = MakeUnit("mate");
    mate.c.root->AddComponent<engine::SphereCollider>();
    mate.c.root->SetPosition({0.5f, 0, 0});
    Unit copy = MakeUnit("copy");  // carries a hiring volume of its own
    scene.BeginBuild();
    engine::Node* copyVolume = scene.CreateNode("Hiring", copy.c.food);
    copyVolume->AddComponent<engine::SphereCollider>()->isTrigger = true;
    copyVolume->AddComponent<HiringComponent>();
    scene.EndBuild();
    // The copy and the lone unit beside it stand 20 units away, so the player's volume cannot
    // reach them. Their overlap of 0.5 matches that of the mate, which leaves the missing player
    // role as the reason for no recruiting.
    copy.c.root->SetPosition({20, 0, 0});
    Unit lone = MakeUnit("lone");
    lone.c.root->AddComponent<engine::SphereCollider>();
    lone.c.root->SetPosition({20.5f, 0, 0});
    int announced = 0;
    auto listener = HiringComponent::OnHiringEntered.Subscribe([&](UnitComponent*) { ++announced; });
    host.Step(5);
    EXPECT_EQ(system->Team(), std::vector<UnitComponent*>{mate.unit});
    // One announcement in five steps: the copy's volume raises none for the lone unit, and the
    // player's own unit is not announced either.
    EXPECT_EQ(announced, 1);
    // Even a direct request for the player's own unit is refused, so the player cannot end up
    // following itself.
    system->AddTeammate(player.root->GetComponent<UnitComponent>());
    EXPECT_EQ(system->TeamCount(), 1);
}

}  // namespace
