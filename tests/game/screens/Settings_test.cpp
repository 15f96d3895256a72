/*
 * Presses the settings buttons in the real scene and follows the effect into the player record,
 * the stored text, the button's look and the listeners, then checks how stored sound and marker
 * settings are read. SetUp opens the settings over the menu, and Tap sends a press through the
 * input and steps the frames. The haptics switch is saved in the player record under saveKey,
 * while sound and markers each have a key of their own. After a Restart the screen has to be
 * looked up again, since the scene is loaded anew.
 */
#include <gtest/gtest.h>

#include "ScreenScene.h"
#include "engine/platform/Haptics.h"
#include "game/framework/PlayerData.h"
#include "engine/storage/MemoryPrefStore.h"
#include "engine/ui/Text.h"
#include "engine/core/Log.h"
#include "game/data/AudioSettings.h"
#include "game/data/MarkerSetting.h"
#include "game/screens/SettingsSystem.h"

using namespace Ostrel;

namespace {

struct Settings : screens_test::ScreenScene {
    engine::RecordingHaptics haptics;
    SettingsScreenUI* screen = nullptr;
    void SetUp() override {
        ScreenScene::SetUp();
        screen = UIManager::GetUIScreen<SettingsScreenUI>();
        UIManager::OpenScreen(EGamestate::Menu);
        UIManager::OpenScreenAdditionaly(EGamestate::Settings);
    }
    // The two looks are child nodes told apart only by their order: child 0 is off and child 1 is
    // on. Reordering them in the content breaks both helpers.
    bool OnLook() const { return screen->hapticsButton->GetNode()->Children()[1]->ActiveSelf(); }
    bool OffLook() const { return screen->hapticsButton->GetNode()->Children()[0]->ActiveSelf(); }
    bool SavedOn() const { return store.GetString("saveKey").find(R"("IsHapticsEnabled":true)") != std::string::npos; }
};

TEST_F(Settings, EachPressFlipsSavesRedrawsAndBuzzesOnlyWhenTurnedOn) {
    ASSERT_TRUE(SettingsSystem::i);
    ASSERT_TRUE(game.Player().IsHapticsEnabled);
    EXPECT_TRUE(OnLook());  // drawn from the record when the menu started
    struct Step {
        bool on;
        // A running total, not a count per press: turning on at the second press adds one, and
        // turning off again leaves it at 1.
        size_t haptics;
    } steps[] = {{false, 0}, {true, 1}, {false, 1}};
    for (const Step& s : steps) {
        Tap(screen->hapticsButton->GetNode());
        EXPECT_EQ(game.Player().IsHapticsEnabled, s.on);
        EXPECT_EQ(SavedOn(), s.on);
        EXPECT_EQ(OnLook(), s.on);
        EXPECT_EQ(OffLook(), !s.on);
        EXPECT_EQ(haptics.played.size(), s.haptics);
    }
    EXPECT_EQ(haptics.played, std::vector<int>{1});  // the success haptic
}

TEST_F(Settings, OnePressTogglesOnceHoweverOftenTheScreenOpensOrTheSystemInitialises) {
    for (int i = 0; i < 3; ++i) {
        UIManager::CloseScreen(EGamestate::Settings);
        UIManager::OpenScreenAdditionaly(EGamestate::Settings);
        SettingsSystem::i->OnInit();
    }
    // The record starts on, so if the repeated opens or OnInit calls had left a second listener,
    // this press would flip it twice and end on again.
    Tap(screen->hapticsButton->GetNode());
    EXPECT_FALSE(game.Player().IsHapticsEnabled);
}

TEST_F(Settings, AReloadLeavesNoListenerOfTheOldSceneOnTheSettingsEvent) {
    game.Restart();
    game.host.Step(40);
    screen = UIManager::GetUIScreen<SettingsScreenUI>();
    UIManager::OpenScreen(EGamestate::Menu);
    UIManager::OpenScreenAdditionaly(EGamestate::Settings);
    SettingsSystem::OnSettingsChanged.Raise(false);  // would reach the destroyed screen otherwise
    // The raised false only redraws the button, and the record is still on. That is why the next
    // press turns it off rather than on.
    EXPECT_TRUE(OffLook());
    Tap(screen->hapticsButton->GetNode());  // on -> off, once
    EXPECT_FALSE(game.Player().IsHapticsEnabled);
    EXPECT_FALSE(SavedOn());
    Tap(screen->hapticsButton->GetNode());
    EXPECT_TRUE(game.Player().IsHapticsEnabled);
    EXPECT_TRUE(OnLook());
}

}  // namespace

namespace {

std::string LabelOf(engine::Button* b) { return b->GetNode()->Find("Label")->GetComponent<engine::Text>()->text; }

TEST_F(Settings, SoundButtonsStepSaveUnderTheirOwnKeyAndAreReadBackAtTheNextStart) {
    // The presses act on the same settings in turn, so the values add up: music goes from 1 to
    // 0.75 to 0.5, effects from 1 to 0.75, and then the sound is muted. The member pointer picks
    // the button out of the current screen.
    struct Press {
        engine::Ref<engine::Button> SettingsScreenUI::*button;
        const char* label;
    } presses[] = {
        {&SettingsScreenUI::musicButton, "MUSIC 75%"},     {&SettingsScreenUI::musicButton, "MUSIC 50%"},
        {&SettingsScreenUI::effectsButton, "EFFECTS 75%"}, {&SettingsScreenUI::muteButton, "SOUND OFF"},
    };
    for (const Press& p : presses) {
        engine::Button* b = (screen->*p.button).Get();
        Tap(b->GetNode());
        EXPECT_EQ(LabelOf(b), p.label);
    }
    EXPECT_EQ(LabelOf(screen->musicButton.Get()), "MUSIC 50%") << "a press steps only its own value";
    AudioSettings saved;
    std::string error;
    ASSERT_TRUE(AudioSettings::Parse(store.GetString(AudioSettings::kKey), saved, error)) << error;
    EXPECT_EQ(saved, (AudioSettings{0.5f, 0.75f, true}));
    EXPECT_EQ(store.GetString("saveKey").find("muted"), std::string::npos) << "the player record keeps its own fields";

    game.Restart();
    game.host.Step(40);
    ASSERT_TRUE(SettingsSystem::i);
    EXPECT_EQ(SettingsSystem::i->Audio(), saved);
    EXPECT_EQ(LabelOf(UIManager::GetUIScreen<SettingsScreenUI>()->musicButton.Get()), "MUSIC 50%");
}

TEST_F(Settings, TheMarkersButtonStepsAutoOnOffSavesUnderItsOwnKeyAndIsReadBack) {
    engine::Button* b = screen->markersButton.Get();
    ASSERT_NE(b, nullptr);
    std::vector<MarkerMode> told;
    auto listener = MarkerSetting::OnChanged.Subscribe([&](MarkerMode m) { told.push_back(m); });
    // Four presses go once round the three modes and one further. That shows the wrap from auto to
    // on, and it leaves On stored, which the read-back after the restart can tell from the default
    // Auto.
    const std::pair<const char*, const char*> steps[] = {
        {"MARKERS ON", "on"}, {"MARKERS OFF", "off"}, {"MARKERS AUTO", "auto"}, {"MARKERS ON", "on"}};
    for (auto [label, word] : steps) {
        Tap(b->GetNode());
        EXPECT_EQ(LabelOf(b), label);
        EXPECT_EQ(store.GetString(MarkerSetting::kKey), word);
    }
    EXPECT_EQ(told, (std::vector<MarkerMode>{MarkerMode::On, MarkerMode::Off, MarkerMode::Auto, MarkerMode::On}));
    EXPECT_EQ(store.GetString("saveKey").find("marker"), std::string::npos) << "the player record keeps its own fields";

    game.Restart();
    game.host.Step(40);
    ASSERT_TRUE(SettingsSystem::i);
    EXPECT_EQ(SettingsSystem::i->Markers(), MarkerMode::On);
}

TEST(MarkerSettingText, AnUnknownWordNamesTheKeyAndReadsAsAuto) {
    engine::MemoryPrefStore store;
    EXPECT_EQ(MarkerSetting::Load(store), MarkerMode::Auto) << "nothing stored";
    store.SetString(MarkerSetting::kKey, "sometimes");
    // The capture has to exist before the Load whose message it checks.
    engine::LogCapture log;
    EXPECT_EQ(MarkerSetting::Load(store), MarkerMode::Auto);
    EXPECT_TRUE(log.Contains(R"(markerSetting: expected auto, on or off, got "sometimes")")) << log.Texts().front();
    MarkerSetting::Save(store, MarkerMode::Off);
    EXPECT_EQ(MarkerSetting::Load(store), MarkerMode::Off);
}

TEST(AudioSettingsText, BadTextNamesTheKeyAndFieldAndLoadsTheDefaults) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"not json", "audioSettings: not a JSON object"},
        {R"({"music": "loud"})", R"(audioSettings.music: expected a number from 0 to 1, got "loud")"},
        {R"({"effects": 1.5})", "audioSettings.effects: expected a number from 0 to 1, got 1.5"},
        {R"({"music": 0.5, "muted": 1})", "audioSettings.muted: expected true or false, got 1"},
        {R"({"volume": 1})", "audioSettings.volume: unknown field"},
    };
    for (const Case& c : cases) {
        engine::MemoryPrefStore store;
        store.SetString(AudioSettings::kKey, c.text);
        AudioSettings out;
        std::string error;
        EXPECT_FALSE(AudioSettings::Parse(c.text, out, error)) << c.text;
        EXPECT_EQ(error, c.error);
        // One bad field rejects the whole text: {"music": 0.5, "muted": 1} loads the defaults, and
        // the good 0.5 is dropped with it.
        EXPECT_EQ(AudioSettings::Load(store), AudioSettings{}) << c.text;
    }
    struct Step {
        float from, to;
    } steps[] = {{1.0f, 0.75f}, {0.75f, 0.5f}, {0.25f, 0.0f}, {0.0f, 1.0f}, {0.6f, 0.5f}};
    // A step goes down to the next lower quarter, and from 0 back to 1. A value between quarters
    // lands on the grid: 0.6 goes to 0.5, not to 0.35.
    for (const Step& s : steps) EXPECT_EQ(AudioSettings::NextVolume(s.from), s.to) << s.from;
}

}  // namespace
