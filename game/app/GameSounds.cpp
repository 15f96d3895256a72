/*
 * Defines the game's synthesised sounds and music, then plays them in answer to events from the
 * rest of the game. The constructor defines every sound first and then subscribes; the
 * subscriptions are kept in a member. Most effects take their pitch from the size of a node
 * through PitchFor. Health needs more than an event, because a hit is only known by comparing with
 * the value before, so Watch stores the last health seen for each component.
 */
#include "game/app/GameSounds.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "game/creatures/EvolutionComponent.h"
#include "game/creatures/HealthComponent.h"
#include "game/evolution_map/CreateEvolutionMapSystem.h"
#include "game/framework/Bootstrap.h"
#include "game/framework/PlayerData.h"
#include "game/interactions/DestructionSystem.h"
#include "game/interactions/ProjectileComponent.h"
#include "game/shared/WorldList.h"
#include "game/interactions/Meal.h"

namespace Ostrel {
namespace {

using engine::Wave;

// The name is the key a sound is defined and played under, so renaming an effect means changing
// the matching Play call too.
struct Effect {
    const char* name;
    engine::SoundParams params;
};

// wave, start Hz, end Hz, seconds, attack, noise, vibrato Hz, vibrato depth, volume
const std::vector<Effect>& Effects() {
    static const std::vector<Effect> effects = {
        {"bite", {Wave::Square, 420, 180, 0.09f, 0.003f, 0.35f, 0, 0, 0.35f}},
        {"swallow", {Wave::Sine, 300, 90, 0.28f, 0.01f, 0.0f, 14, 0.08f, 0.5f}},
        {"hit", {Wave::Noise, 200, 200, 0.12f, 0.002f, 1.0f, 0, 0, 0.4f}},
        {"death", {Wave::Saw, 380, 60, 0.6f, 0.005f, 0.15f, 6, 0.05f, 0.4f}},
        {"level up", {Wave::Triangle, 520, 1040, 0.3f, 0.01f, 0.0f, 9, 0.03f, 0.45f}},
        {"growth", {Wave::Sine, 220, 660, 0.45f, 0.05f, 0.0f, 5, 0.04f, 0.45f}},
        {"stage complete", {Wave::Triangle, 392, 1568, 0.9f, 0.02f, 0.0f, 7, 0.02f, 0.5f}},
        {"button", {Wave::Sine, 880, 660, 0.06f, 0.002f, 0.0f, 0, 0, 0.3f}},
        {"map choose", {Wave::Triangle, 660, 990, 0.15f, 0.005f, 0.0f, 0, 0, 0.35f}},
        {"unlock", {Wave::Square, 523, 1046, 0.5f, 0.01f, 0.0f, 12, 0.03f, 0.3f}},
        {"projectile", {Wave::Noise, 900, 300, 0.2f, 0.01f, 0.6f, 0, 0, 0.3f}},
        {"demolition", {Wave::Noise, 120, 40, 0.7f, 0.003f, 0.85f, 0, 0, 0.55f}},
    };
    return effects;
}

// The menu's loop, then one per world by number: calm, bright, tense, deep.
const std::vector<engine::MusicParams>& Loops() {
    static const std::vector<engine::MusicParams> loops = {
        {84, 60, false, {0, 3, 4, 3}, 0.3f, 0.3f},
        {100, 57, false, {0, 5, 3, 4}, 0.6f, 0.3f},
        {112, 55, true, {0, 5, 6, 4}, 0.8f, 0.3f},
        {92, 52, true, {0, 3, 5, 4}, 0.4f, 0.3f},
    };
    return loops;
}

}  // namespace

const std::vector<const char*>& GameSounds::EffectNames() {
    // Built once from the effect table, so a new effect appears here by itself. The pointers refer
    // to string literals and stay valid.
    static const std::vector<const char*> names = [] {
        std::vector<const char*> out;
        for (const Effect& e : Effects()) out.push_back(e.name);
        return out;
    }();
    return names;
}

float GameSounds::PitchFor(const engine::Node* node) {
    if (!node) return 1.0f;
    glm::vec3 scale = node->LossyScale();
    // The largest axis decides, and the absolute values let a mirrored node count by its size.
    float size = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    // Written as a negation so that a NaN size also ends here, not just zero.
    if (!(size > 0.0f)) return 1.0f;
    // Bigger things sound lower, by the square root to keep the change gentle: size 1 gives 1,
    // size 2 about 0.71 and size 4 gives 0.5. Anything above 4 or below 0.25 stays at the limits.
    return std::clamp(1.0f / std::sqrt(size), 0.5f, 2.0f);
}

const char* GameSounds::MusicFor(int world) {
    static const char* names[] = {"world 0", "world 1", "world 2"};
    constexpr int count = int(std::size(names));
    // Wraps any number into the three names, negatives included: 4 gives "world 1", and -1 becomes
    // (-1 + 3) % 3 = 2, "world 2".
    return names[((world % count) + count) % count];
}

int GameSounds::PlayedWorld() {
    const PlayerData* player = nullptr;
    // Searched from the back, so with several PlayerData items the last in the list wins.
    for (auto it = Bootstrap::itemsToInject.rbegin(); it != Bootstrap::itemsToInject.rend() && !player; ++it)
        player = dynamic_cast<const PlayerData*>(it->get());
    if (!player) return 0;
    if (engine::Scene* scene = engine::Scene::Current())
        if (const WorldList* list = scene->FindFirst<WorldList>()) {
            const auto& worlds = list->GetWorlds();
            auto at = std::find(worlds.begin(), worlds.end(), player->CurrentWorld);
            // The index in the world list is the world's number. A null current world, or one not
            // in the list, falls through to LastWorld.
            if (player->CurrentWorld && at != worlds.end()) return int(at - worlds.begin());
        }
    return player->LastWorld;
}

GameSounds::GameSounds() {
    for (const Effect& e : Effects()) engine::Audio::DefineSound(e.name, e.params);
    engine::Audio::DefineMusic("menu", Loops()[0]);
    // Shifted by one because entry 0 is the menu's: entry 1 becomes "world 0" and entry 3 "world
    // 2". A fifth entry would also need a fourth name in MusicFor, or it would wrap round and
    // define "world 0" again.
    for (size_t w = 1; w < Loops().size(); ++w) engine::Audio::DefineMusic(MusicFor(int(w) - 1), Loops()[w]);

    // The food sets the pitch, not the eater; with no food PitchFor gives 1.
    auto eaterPitch = [](const Eater& eater) { return PitchFor(eater.food); };
    subscriptions.push_back(MealEvents::OnBite.Subscribe(
        [eaterPitch](const Eater& e) { engine::Audio::Play("bite", eaterPitch(e)); }));
    subscriptions.push_back(MealEvents::OnSwallow.Subscribe(
        [eaterPitch](const Eater& e) { engine::Audio::Play("swallow", eaterPitch(e)); }));
    subscriptions.push_back(engine::Button::OnAnyClick.Subscribe([](engine::Button*) { engine::Audio::Play("button"); }));
    subscriptions.push_back(EvolutionComponent::OnSizeChanged.Subscribe([](int size) {
        // Each size lowers the pitch by 0.1: size 0 plays at 1.2, size 3 at 0.9, and from size 6
        // on it stays at 0.6.
        engine::Audio::Play("growth", std::clamp(1.2f - 0.1f * float(size), 0.6f, 1.2f));
    }));
    subscriptions.push_back(
        CreateEvolutionMapSystem::OnFormChosen.Subscribe([](ScriptableCreature*) { engine::Audio::Play("map choose"); }));
    subscriptions.push_back(CreateEvolutionMapSystem::OnWorldUnlocked.Subscribe([](int) { engine::Audio::Play("unlock"); }));
    // Thrown a little higher than it lands; the thrower's size lowers both.
    subscriptions.push_back(ProjectileComponent::OnThrown.Subscribe([](ProjectileComponent* p) {
        engine::Audio::Play("projectile", 1.2f * PitchFor(p->owner.Get()));
    }));
    subscriptions.push_back(ProjectileComponent::OnStuck.Subscribe([](ProjectileComponent* p, engine::Node*) {
        engine::Audio::Play("projectile", 0.8f * PitchFor(p->owner.Get()));
    }));
    subscriptions.push_back(DestructionSystem::OnPropBroken.Subscribe(
        [](engine::Node* prop) { engine::Audio::Play("demolition", PitchFor(prop)); }));
    subscriptions.push_back(HealthComponent::OnHealthAdded.Subscribe([this](HealthComponent* h, bool) { Watch(h); }));
    // Erasing the entry also drops the change subscription stored in it.
    subscriptions.push_back(HealthComponent::OnHealthRemoved.Subscribe([this](HealthComponent* h) { healths.erase(h); }));
    subscriptions.push_back(Bootstrap::OnStateChangeSeen.Subscribe([](EGamestate state) {
        switch (state) {
        case EGamestate::Menu: engine::Audio::PlayMusic("menu", 1.5f); break;
        // The world is looked up when the state changes, so the music suits the world being
        // entered.
        case EGamestate::Gameplay: engine::Audio::PlayMusic(MusicFor(PlayedWorld()), 1.5f); break;
        case EGamestate::Completed:
            engine::Audio::Play("stage complete");
            engine::Audio::PlayMusic("", 2.0f);
            break;
        case EGamestate::Defeated: engine::Audio::PlayMusic("", 1.0f); break;
        // Other states leave the current music alone.
        default: break;
        }
    }));
}

void GameSounds::Watch(HealthComponent* health) {
    // Creates the entry, or reuses it if the component is already watched, in which case its
    // health and subscription are replaced.
    Watched& w = healths[health];
    w.health = health->health;
    w.changed = health->OnHealthChanged.Subscribe([this, health](float) {
        auto it = healths.find(health);
        // The component may have been taken out of the map by the time a change arrives.
        if (it == healths.end()) return;
        int now = health->health;
        float pitch = PitchFor(health->GetNode());
        // Only a drop makes a sound: 5 to 3 plays "hit" and 5 to 0 plays "death", while healing is
        // silent.
        if (now < it->second.health) engine::Audio::Play(now <= 0 ? "death" : "hit", pitch);
        // Stored after silent changes too, so the next drop is measured from the healed value:
        // going 5, 8, 6 plays "hit" at the 6.
        it->second.health = now;
    });
}

}  // namespace Ostrel
