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
#include "game/framework/Bootstrap.h"
#include "game/interactions/Meal.h"
#include "support/HeadlessApp.h"

using namespace Ostrel;

namespace {

struct Sounds : ::testing::Test {
    testing_support::HeadlessApp h;
    engine::AudioModule audio{h.app};
    bool opened = audio.Open();
    GameSounds sounds;

    std::vector<std::string> Played() { return audio.Recorder()->played; }
    std::string Last() { return Played().empty() ? "" : Played().back(); }
};

TEST_F(Sounds, EveryEffectIsGeneratedAndEachGameEventPlaysItsOwn) {
    ASSERT_TRUE(opened);
    for (const char* name : GameSounds::EffectNames()) EXPECT_TRUE(engine::Audio::HasSound(name)) << name;

    engine::Node* creature = h.Scene().CreateNode("creature");
    Eater eater;
    eater.food = creature;
    struct Case {
        const char* sound;
        std::function<void()> event;
    };
    const Case cases[] = {
        {"bite", [&] { MealEvents::OnBite.Raise(eater); }},
        {"swallow", [&] { MealEvents::OnSwallow.Raise(eater); }},
        {"button", [] { engine::Button::OnAnyClick.Raise(nullptr); }},
        {"growth", [] { EvolutionComponent::OnSizeChanged.Raise(2); }},
        {"stage complete", [] { Bootstrap::OnStateChangeSeen.Raise(EGamestate::Completed); }},
        {"music:world 0", [] { Bootstrap::OnStateChangeSeen.Raise(EGamestate::Gameplay); }},
        {"music:menu", [] { Bootstrap::OnStateChangeSeen.Raise(EGamestate::Menu); }},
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
    HealthComponent::OnHealthAdded.Raise(health, false);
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
    health->health = -1;
    health->OnHealthChanged.Raise(0.0f);
    EXPECT_EQ(Played().size(), before + 2);
}

TEST(SoundPitch, BiggerCreaturesSoundLower) {
    testing_support::HeadlessApp h;
    engine::Node* small = h.Scene().CreateNode("small");
    engine::Node* big = h.Scene().CreateNode("big");
    big->SetLocalScale(glm::vec3(4.0f));
    EXPECT_FLOAT_EQ(GameSounds::PitchFor(small), 1.0f);
    EXPECT_FLOAT_EQ(GameSounds::PitchFor(big), 0.5f);
    EXPECT_FLOAT_EQ(GameSounds::PitchFor(nullptr), 1.0f);
}

}  // namespace
