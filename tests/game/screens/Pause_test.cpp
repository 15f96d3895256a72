/*
 * Pauses and resumes the running game scene with scripted keys, pad buttons and focus loss, and
 * checks that the clocks, a tween, the focus, the save and the way back to the menu follow. Send
 * turns a short event string into input JSON, SendEvents plays it and steps the host, and Paused
 * or Running then compares the engine clock, the pause system and the screen. The paused flag and
 * the axes are static engine state that outlives a test, so TearDown resets both.
 */
#include <gtest/gtest.h>

#include <string>

#include "ScreenScene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UiFocus.h"
#include "game/framework/Bootstrap.h"
#include "game/creatures/PlayerComponent.h"
#include "game/framework/PlayerData.h"
#include "game/screens/PauseScreenUI.h"
#include "game/screens/SettingsScreenUI.h"
#include "game/world/PauseSystem.h"

using namespace Ostrel;

namespace {

// The real game scene in gameplay, with physics, the pause screen and its system.
struct Pause : screens_test::ScreenScene {
    engine::PhysicsWorld physics;
    PauseScreenUI* screen = nullptr;
    PauseSystem* system = nullptr;
    Pause() { physics.Install(game.host.app); }
    void SetUp() override {
        ScreenScene::SetUp();
        // A fatal failure in SetUp makes googletest skip the test body, so the tests below can
        // count on starting in gameplay.
        ASSERT_EQ(Bootstrap::GetCurrentGamestate(), EGamestate::Gameplay);
        screen = UIManager::GetUIScreen<PauseScreenUI>();
        system = Bootstrap::GetSystem<PauseSystem>();
    }
    void TearDown() override {
        // PausingSavesThePlayerRecord ends while paused, and the thousand-frame test leaves a
        // 100-second axis push unfinished. Without these two calls either could carry over into
        // the next test of the same process.
        engine::Time::SetPaused(false);
        engine::Input::ReleaseAxes();
    }
    // One scripted event in the next frame ("keyDown Escape", "padDown B", "focusLost"), then a few frames.
    void Send(const std::string& event, int frames = 3) {
        // With no space in the event, find gives npos and type is the whole string, so "focusLost"
        // gets no value. "padDown B" becomes type padDown with "button": "B", and "keyDown P"
        // becomes type keyDown with "key": "P".
        std::string type = event.substr(0, event.find(' '));
        std::string json = R"({"time": 0.0, "type": ")" + type + "\"";
        if (type != event) {
            std::string value = event.substr(event.find(' ') + 1);
            json += std::string(type.rfind("pad", 0) == 0 ? R"(, "button": ")" : R"(, "key": ")") + value + "\"";
        }
        SendEvents(json + "}", frames);
    }
    void SendEvents(const std::string& events, int frames) {
        std::string error;
        auto script = engine::InputScript::Parse("{\"events\": [" + events + "]}", "pause-test", error);
        // A failed ASSERT_TRUE leaves only this helper: the calling test is marked as failed but
        // runs on without the input.
        ASSERT_TRUE(script) << error;
        input.Play(std::move(*script));
        game.host.Step(frames);
    }
    // Paused and Running are not opposites. If the clock, the system and the screen disagree, both
    // are false, so a half-finished change fails either check.
    bool Paused() const { return engine::Time::Paused() && system->IsPaused() && screen->IsOpen(); }
    bool Running() const { return !engine::Time::Paused() && !system->IsPaused() && !screen->IsOpen(); }
    std::string Focused() const {
        engine::Button* b = engine::UiFocus::Focused();
        return b ? b->GetNode()->Name() : "-";
    }
};

TEST_F(Pause, EveryPauseInputPausesAndEveryResumeInputResumes) {
    EXPECT_FALSE(input.EscapeQuits()) << "during gameplay Escape belongs to the pause screen";
    struct Case {
        const char* pause;
        const char* resume;
    } cases[] = {
        {"keyDown Escape", "keyDown Escape"}, {"keyDown P", "keyDown P"},    {"padDown Start", "padDown Start"},
        {"focusLost", "padDown B"},           {"keyDown P", "keyDown Enter"},  // confirm on the focused Resume
    };
    for (const Case& c : cases) {
        Send(c.pause);
        EXPECT_TRUE(Paused()) << c.pause;
        EXPECT_EQ(Focused(), "ResumeButton") << c.pause;
        Send(c.resume);
        EXPECT_TRUE(Running()) << c.pause << " then " << c.resume;
        EXPECT_FALSE(game.host.app.QuitRequested()) << c.resume;
    }
}

TEST_F(Pause, APausedGameStandsStillForAThousandFramesAndGoesOnFromThere) {
    auto* playerComponent = game.scene.FindFirst<PlayerComponent>();
    ASSERT_TRUE(playerComponent);
    engine::Node* player = playerComponent->GetNode();
    // A one-second grow under way when the pause comes.
    engine::Tween::ScaleLocal(player, glm::vec3(2.0f), 1.0f);
    game.host.Step(20);
    Send("keyDown P", 1);
    ASSERT_TRUE(Paused());
    const double time = engine::Time::GameTime(), physics = engine::Time::PhysicsTime();
    const glm::vec3 at = player->Position(), scale = player->LocalScale();
    // 20 frames and one more for the key make about 0.35 s of the one-second tween. The bounds
    // prove that it was caught part-way; at its end, the equal scales below would say nothing.
    ASSERT_GT(scale.x, 1.05f);
    ASSERT_LT(scale.x, 1.95f);
    // The joystick pushed throughout, P again in the 1,002nd frame.
    SendEvents(R"({"time": 0.0, "type": "axes", "x": 0, "y": 1, "duration": 100},
                  {"time": 16.7, "type": "keyDown", "key": "P"})",
               1000);
    // 1000 frames last about 16.67 s, so the P at 16.7 s is still waiting here and arrives within
    // the two frames stepped below. The script's time has to run on while the game time stands
    // still.
    EXPECT_TRUE(Paused());
    EXPECT_EQ(engine::Time::GameTime(), time);
    EXPECT_EQ(engine::Time::PhysicsTime(), physics);
    EXPECT_EQ(player->Position(), at);
    EXPECT_EQ(player->LocalScale(), scale) << "the tween stood still";
    game.host.Step(2);
    ASSERT_TRUE(Running());
    EXPECT_EQ(engine::Time::GameTime(), time) << "the frame of the resume began paused";
    game.host.Step();
    EXPECT_NEAR(engine::Time::GameTime(), time + 1.0 / 60.0, 1e-9) << "the clock goes on from where it stood";
    game.host.Step(5);
    EXPECT_GT(player->LocalScale().x, scale.x) << "the tween goes on";
    EXPECT_LT(player->LocalScale().x, 1.95f) << "from where it stood, not at its end";
}

TEST_F(Pause, PausingSavesThePlayerRecord) {
    game.Player().IsHapticsEnabled = !game.Player().IsHapticsEnabled;  // not saved yet
    const std::string expected = game.Player().IsHapticsEnabled ? R"("IsHapticsEnabled":true)" : R"("IsHapticsEnabled":false)";
    // The flip is only in memory so far. Ruling the text out of the store first shows that the
    // pause itself wrote it.
    ASSERT_EQ(store.GetString("saveKey").find(expected), std::string::npos);
    Send("keyDown Escape");
    EXPECT_NE(store.GetString("saveKey").find(expected), std::string::npos);
}

TEST_F(Pause, TheFocusWalksThePanelAndSettingsComeAndGoOverIt) {
    Send("keyDown Escape");
    struct Step {
        const char* input;
        const char* focused;
        bool settingsShown;
    } steps[] = {
        {"keyDown Down", "SettingsButton", false}, {"keyDown Down", "MenuButton", false},
        {"keyDown Down", "ResumeButton", false},   {"keyDown Up", "MenuButton", false},
        {"keyDown Up", "SettingsButton", false},   {"keyDown Enter", "-", true},
        {"padDown B", "SettingsButton", false},    {"padDown A", "-", true},
        {"keyDown Escape", "SettingsButton", false},
    };
    auto* settings = UIManager::GetUIScreen<SettingsScreenUI>();
    for (const Step& s : steps) {
        Send(s.input);
        // A "-" in the table means that the focus is not compared while the settings are shown,
        // not that nothing is focused. The steps build on each other, so their order matters.
        if (std::string(s.focused) != "-") {
            EXPECT_EQ(Focused(), s.focused) << s.input;
        }
        EXPECT_EQ(settings->IsOpen(), s.settingsShown) << s.input;
        EXPECT_EQ(screen->SettingsViewShown(), s.settingsShown) << s.input;
        EXPECT_TRUE(Paused()) << "backing out of the settings stays paused: " << s.input;
    }
    // Back by the button, as a mouse player does.
    Send("keyDown Enter");
    ASSERT_TRUE(screen->SettingsViewShown());
    Tap(screen->backButton->GetNode());
    EXPECT_FALSE(settings->IsOpen());
    EXPECT_TRUE(Paused());
}

TEST_F(Pause, MenuUnpausesAndGoesBackToTheMenuThroughTheRestart) {
    const int loads = game.scene.LoadCount();
    Send("keyDown Escape");
    Send("keyDown Up");  // Resume -> Menu, wrapping round
    ASSERT_EQ(Focused(), "MenuButton");
    Send("keyDown Enter", 1);
    // Only one frame has run since Enter, so this looks at the moment of the press, before the
    // reload that the 120 frames below wait for.
    EXPECT_FALSE(engine::Time::Paused()) << "the fade runs on routines";
    EXPECT_FALSE(game.Player().IsSkippingMenu);
    game.host.Step(120);  // the cover comes in, the scene reloads and starts
    EXPECT_EQ(game.scene.LoadCount(), loads + 1);
    EXPECT_EQ(Bootstrap::GetCurrentGamestate(), EGamestate::Menu);
    EXPECT_TRUE(input.EscapeQuits()) << "in the menu Escape quits again";
    Send("keyDown P");
    // This reads the engine clock and not Paused(), because screen and system were fetched before
    // the scene was loaded again.
    EXPECT_FALSE(engine::Time::Paused()) << "no pause outside gameplay";
    Send("keyDown Escape", 1);
    EXPECT_TRUE(game.host.app.QuitRequested());
}

}  // namespace
