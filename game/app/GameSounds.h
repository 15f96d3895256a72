#pragma once
#include <unordered_map>
#include <vector>

#include "engine/core/Event.h"

namespace engine {
class Node;
}

namespace Ostrel {

class HealthComponent;

// Every sound of the game in one place: the parameters each effect is
// generated from, the music loops, and the game events that play them. Made
// once per run after the audio module (main); it defines the sounds at once
// and listens to the class-wide events for as long as it lives.
//
// Effects: bite, swallow, hit, death, level up, growth, stage complete,
// button, map choose, unlock, projectile, demolition. Bites, swallows, hits
// and deaths sound lower the bigger the creature. Music: the menu's loop and
// one loop per world, crossfading on state changes.
class GameSounds {
public:
    GameSounds();
    GameSounds(const GameSounds&) = delete;
    GameSounds& operator=(const GameSounds&) = delete;

    // The names of every effect, in the list's order.
    static const std::vector<const char*>& EffectNames();
    // Playback speed for a creature of this node's size: 1 at size 1, lower when bigger.
    static float PitchFor(const engine::Node* node);
    // The loop of world number `world`: one loop each, taken round again
    // when there are more worlds than loops.
    static const char* MusicFor(int world);
    // The number in the world list of the world being played: the player
    // record's current world found in the scene's list, else its last
    // played world number; 0 before there is a player record.
    static int PlayedWorld();

private:
    void Watch(HealthComponent* health);

    std::vector<engine::Subscription> subscriptions;
    struct Watched {
        int health = 0;
        engine::Subscription changed;
    };
    std::unordered_map<HealthComponent*, Watched> healths;
};

}  // namespace Ostrel
