/*
 * Puts darts, throwers and damageable targets into a test scene. The constructor registers the
 * game's types, reads the dart template from inline JSON and creates the projectile system.
 * AddThrower and MakeTarget then prepare the two sides of a throw, and Run moves time on,
 * following each host step with one projectile update. Projectiles are found through the static
 * list ProjectileComponent::Live, which all tests in the process share, so the destructor has to
 * empty it.
 */
#pragma once
#include <gtest/gtest.h>

#include "LivingFixture.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Template.h"
#include "game/app/GameModule.h"
#include "game/creatures/DamageListener.h"
#include "game/interactions/ProjectileComponent.h"
#include "game/interactions/ProjectileSystem.h"
#include "game/interactions/ThrowingComponent.h"

namespace throw_test {

using living_test::Creature;

// A dart template (damage 5, 12 u/s, stuck for 2 s, lost after 3 s), the
// projectile system run after every frame as the gameplay state runs it, and
// throwers whose weapon sits inside their own body.
class ThrowTest : public living_test::LivingTest {
protected:
    engine::Assets assets{"unused"};
    engine::Template* dart = nullptr;
    Ostrel::ProjectileSystem* projectiles = nullptr;

    ThrowTest() {
        Ostrel::RegisterGame();
        assets.AddText("templates/dart", R"({"type": "Template", "layer": 14, "scale": 0.5, "components": [
            {"type": "ProjectileComponent", "damage": 5, "speed": 12, "lifetime": 2, "maxFlightTime": 3},
            {"type": "SphereCollider", "isTrigger": true, "radius": 0.2}]})",
                       "templates/dart.json");
        EXPECT_TRUE(assets.Resolve());
        dart = assets.Find<engine::Template>("templates/dart");
        projectiles = scene.CreateNode("ProjectileSystem")->AddComponent<Ostrel::ProjectileSystem>();
    }
    ~ThrowTest() override {
        // Live outlasts the scene of one test, so a dart left in it would be counted by the next.
        // Entries whose projectile is already gone are null and are skipped.
        for (auto& p : Ostrel::ProjectileComponent::Live)
            if (p) scene.DestroyImmediate(p->GetNode());
        Ostrel::ProjectileComponent::Live.clear();
    }

    void Run(int frames) {
        for (int k = 0; k < frames; ++k) {
            host.Step();
            projectiles->OnUpdate();
        }
    }
    static size_t LiveProjectiles() {
        size_t n = 0;
        // A projectile already marked for destruction can still be in the list for the rest of the
        // frame, so it is left out of the count.
        for (auto& p : Ostrel::ProjectileComponent::Live)
            if (p && !p->GetNode()->IsDestroying()) ++n;
        return n;
    }
    static Ostrel::ProjectileComponent* LastProjectile() {
        // Looks at the last entry only: the result is null when that one is gone, even if earlier
        // projectiles still fly.
        auto& live = Ostrel::ProjectileComponent::Live;
        return live.empty() ? nullptr : live.back().Get();
    }

    // A weapon node under the model, and the thrower on the root.
    Ostrel::ThrowingComponent* AddThrower(Creature& c, float cooldown = 1.0f, float throwTime = 0.3f) {
        engine::Node* weapon = scene.CreateNode("Weapon", c.model);
        weapon->SetLocalPosition({0.2f, 0.1f, 0.0f});
        weapon->SetLocalScale(glm::vec3(0.5f));
        c.brain->modelTransform = c.model;
        auto* thrower = c.root->AddComponent<Ostrel::ThrowingComponent>();
        thrower->cooldown = cooldown;
        thrower->throwTime = throwTime;
        thrower->weaponTransform = weapon;
        thrower->objectToThrow = dart;
        return thrower;
    }

    // A creature whose body takes a projectile's damage.
    Creature MakeTarget(const std::string& name, glm::vec3 at, int health = 3) {
        Creature t = Make(name, 1, 1, false, health);
        t.root->SetPosition(at);
        t.food->AddComponent<Ostrel::DamageListener>()->healthComponent = t.health;
        return t;
    }
};

}  // namespace throw_test
