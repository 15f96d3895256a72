/*
 * Checks which sound follows which game event. The tests raise the events themselves, without
 * running the systems that normally do, and read the names the audio recorder has noted, effects
 * and "music:" loops alike. GameSounds is only constructed by the fixture and then reached through
 * those events; its pitch rule is tested by a direct call.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "game/app/GameSounds.h"
#include "game/creatures/EvolutionComponent.h"
#include "game/creatures/HealthComponent.h"
#include "game/evolution_map/CreateEvolutionMapSystem.h"
#include "game/framework/Bootstrap.h"
#include "game/framework/PlayerData.h"
#include "game/interactions/DestructionSystem.h"
#include "game/interactions/ProjectileComponent.h"
#include "game/shared/WorldList.h"
#include "game/interactions/Meal.h"
#include "support/HeadlessApp.h"

using namespace Ostrel;

namespace {

struct Sounds : ::testing::Test {
    testing_support::HeadlessApp h;
    engine::AudioModule audio{h.app};
    // Members are built in this order, so the audio is open before GameSounds is constructed, and
    // GameSounds is destroyed while the module still exists. The result is kept because a member
    // initialiser cannot assert; tests check it first.
    bool opened = audio.Open();
    GameSounds sounds;

    // Returns a copy, so a size taken earlier is not changed by later sounds.
    std::vector<std::string> Played() { return audio.Recorder()->played; }
    // Gives an empty string when nothing has been played, so a comparison fails cleanly instead of
    // reading past the end.
    std::string Last() { return Played().empty() ? "" : Played().back(); }
};

TEST_F(Sounds, EveryEffectIsGeneratedAndEachGameEventPlaysItsOwn) {
    ASSERT_TRUE(opened);
    for (const char* name : GameSounds::EffectNames()) EXPECT_TRUE(engine::Audio::HasSound(name)) << name;

    engine::Node* creature = h.Scene().CreateNode("creature");
    Eater eater;
    eater.food = creature;
    auto* dart = h.Scene().CreateNode("dart")->AddComponent<ProjectileComponent>();
    dart->owner = creature;
    struct Case {
        const char* sound;
        std::function<void()> event;
    };
    // Some events carry null, so their handlers must cope without a node. Gameplay is raised with
    // neither player data nor a world list set up here, and the first loop is expected.
    const Case cases[] = {
        {"bite", [&] { MealEvents::OnBite.Raise(eater); }},
        {"swallow", [&] { MealEvents::OnSwallow.Raise(eater); }},
        {"button", [] { engine::Button::OnAnyClick.Raise(nullptr); }},
        {"growth", [] { EvolutionComponent::OnSizeChanged.Raise(2); }},
        {"stage complete", [] { Bootstrap::OnStateChangeSeen.Raise(EGamestate::Completed); }},
        {"music:world 0", [] { Bootstrap::OnStateChangeSeen.Raise(EGamestate::Gameplay); }},
        {"music:menu", [] { Bootstrap::OnStateChangeSeen.Raise(EGamestate::Menu); }},
        {"map choose", [] { CreateEvolutionMapSystem::OnFormChosen.Raise(nullptr); }},
        {"unlock", [] { CreateEvolutionMapSystem::OnWorldUnlocked.Raise(1); }},
        {"projectile", [&] { ProjectileComponent::OnThrown.Raise(dart); }},
        {"projectile", [&] { ProjectileComponent::OnStuck.Raise(dart, creature); }},
        {"demolition", [&] { DestructionSystem::OnPropBroken.Raise(creature); }},
    };
    for (const Case& c : cases) {
        c.event();
        EXPECT_EQ(Last(), c.sound);
    }
}

TEST_F(Sounds, AHealthLossIsAHitAndTheLastOneADeathAndARemovedCreatureIsSilent) {
    ASSERT_TRUE(opened);
    engine::Node* node = h.Scene().CreateNode("creature");
    auto* health = node->AddComponent<HealthComponent>();
    health->health = 3;
    // The health is set before this call, as 3 is the value the first loss is measured from. The
    // change event passes only a fraction, which cannot tell a loss from a gain.
    HealthComponent::OnHealthAdded.Raise(health, false);
    // Counted after the creature is announced, so the totals below cover only the changes of
    // health.
    size_t before = Played().size();
    health->health = 2;
    health->OnHealthChanged.Raise(2.0f / 3.0f);
    EXPECT_EQ(Last(), "hit");
    health->health = 3;  // healed: no sound
    health->OnHealthChanged.Raise(1.0f);
    EXPECT_EQ(Played().size(), before + 1);
    health->health = 0;
    health->OnHealthChanged.Raise(0.0f);
    EXPECT_EQ(Last(), "death");
    HealthComponent::OnHealthRemoved.Raise(health);
    // A further loss that would be heard if the creature were still followed; the total stays at
    // two, the hit and the death.
    health->health = -1;
    health->OnHealthChanged.Raise(0.0f);
    EXPECT_EQ(Played().size(), before + 2);
}

// Both a component and a WorldList, so it can sit on a node in the scene. It does not own the
// themes it points to.
struct ThemeList : engine::Component, WorldList {
    std::vector<ScriptableTheme*> worlds;
    const std::vector<ScriptableTheme*>& GetWorlds() const override { return worlds; }
    EvolutionSaveData StartingRecord(int) const override { return {}; }
};

// Gameplay plays the loop of the world being played, found by its place in
// the world list, whatever the number of worlds.
TEST_F(Sounds, GameplayMusicIsTheLoopOfTheWorldBeingPlayed) {
    ASSERT_TRUE(opened);
    auto player = std::make_shared<PlayerData>();
    // A static list that outlives the test, so the entry is popped at the end. Use EXPECT rather
    // than ASSERT in between, since a failed ASSERT returns before the pop.
    Bootstrap::itemsToInject.push_back(player);
    auto* list = h.Scene().CreateNode("Worlds")->AddComponent<ThemeList>();
    int themes[5];  // only their addresses matter
    // The pointers are compared, not followed: there is no ScriptableTheme behind them, so nothing
    // in this test may read through one.
    for (int& t : themes) list->worlds.push_back(reinterpret_cast<ScriptableTheme*>(&t));
    struct Case {
        int current;   // index into the list, -1 for a world not in it
        int lastWorld;
        const char* music;
    };
    // In the second case the place in the list (1) wins over LastWorld (0). With three loops,
    // world 4 wraps to 4 % 3 = 1.
    const Case cases[] = {
        {0, 0, "music:world 0"}, {1, 0, "music:world 1"}, {2, 2, "music:world 2"},
        {4, 4, "music:world 1"},  // more worlds than loops: round again
        {-1, 2, "music:world 2"},  // not in the list: the last played world number
    };
    for (const Case& c : cases) {
        player->CurrentWorld = c.current < 0 ? nullptr : list->worlds[size_t(c.current)];
        player->LastWorld = c.lastWorld;
        Bootstrap::OnStateChangeSeen.Raise(EGamestate::Gameplay);
        EXPECT_EQ(Last(), c.music) << c.current;
    }
    Bootstrap::itemsToInject.pop_back();
}

TEST(SoundPitch, BiggerCreaturesSoundLower) {
    testing_support::HeadlessApp h;
    engine::Node* small = h.Scene().CreateNode("small");
    engine::Node* big = h.Scene().CreateNode("big");
    big->SetLocalScale(glm::vec3(4.0f));
    EXPECT_FLOAT_EQ(GameSounds::PitchFor(small), 1.0f);
    // Four times the scale halves the pitch, as 1 / sqrt(4) = 0.5 does; a plain inverse would give
    // 0.25.
    EXPECT_FLOAT_EQ(GameSounds::PitchFor(big), 0.5f);
    // Without a node there is no size to go by, and the pitch stays neutral.
    EXPECT_FLOAT_EQ(GameSounds::PitchFor(nullptr), 1.0f);
}

}  // namespace
