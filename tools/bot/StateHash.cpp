/*
 * Reduces the running game to one 64-bit number by feeding raw bytes into a running FNV-1a hash.
 * HashGameState fixes the order of what goes in, and HashCreature adds the same fields for each
 * creature, so a change in order or in a single bit of a float changes the result.
 */
#include "tools/bot/StateHash.h"

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/creatures/BrainComponent.h"
#include "game/creatures/EvolutionComponent.h"
#include "game/creatures/HealthComponent.h"
#include "game/creatures/MoveComponent.h"
#include "game/creatures/PlayerComponent.h"
#include "game/framework/Bootstrap.h"

namespace Ostrel {

void Fnv1a::Bytes(const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
        // The xor comes before the multiply, as FNV-1a requires; the product wraps modulo 2^64.
        hash ^= p[i];
        hash *= 1099511628211ull;
    }
}

namespace {

void HashCreature(Fnv1a& h, const engine::Node& root) {
    const glm::vec3 p = root.Position();
    h.Value(p.x);
    h.Value(p.y);
    h.Value(p.z);
    const auto* health = root.GetComponent<HealthComponent>();
    // A missing component feeds in -1 instead of being skipped.
    h.Value(health ? health->GetHealthAmount() : -1);
    const auto* evolution = root.GetComponent<EvolutionComponent>();
    h.Value(evolution ? evolution->GetPoints() : -1.0f);
}

}  // namespace

uint64_t HashGameState() {
    Fnv1a h;
    h.Value(Bootstrap::currentState ? int(Bootstrap::GetCurrentGamestate()) : -1);
    // The player first (its brain is off while the joystick steers), then
    // every creature that moves and every one that thinks, in list order.
    if (engine::Scene* scene = engine::Scene::Current())
        if (const auto* player = scene->FindFirst<PlayerComponent>()) HashCreature(h, *player->GetNode());
    // The count goes in ahead of the entries, marking where each list begins. A creature on both
    // lists is hashed twice.
    h.Value(MoveComponent::List.Count());
    MoveComponent::List.ForEach([&](MoveComponent& move) { HashCreature(h, *move.GetNode()); });
    h.Value(BrainComponent::List.Count());
    BrainComponent::List.ForEach([&](BrainComponent& brain) { HashCreature(h, *brain.GetNode()); });
    return h.Get();
}

}  // namespace Ostrel
