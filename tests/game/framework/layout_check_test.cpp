/*
 * Feeds scene layouts, written here as JSON templates, to FindLayoutProblems and compares the
 * lines it returns. One sound layout serves as the base, and the other layouts extend it with a
 * small variant, so a reported line can be traced to that variant. SetUp registers the component
 * classes because the JSON names them by string. The last test also builds a layout in the live
 * scene, to show that what the check accepts works when run.
 */
#include <gtest/gtest.h>

#include "engine/assets/Assets.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/render/Camera.h"
#include "game/framework/Bootstrap.h"
#include "game/framework/FrameworkTypes.h"
#include "game/framework/GameSystemWithScreen.h"
#include "game/framework/LayoutCheck.h"
#include "support/HeadlessApp.h"

using namespace Ostrel;

namespace {

// Shared by all SysA objects, since those the check may create are out of the test's reach; a test
// that reads it resets it first.
int creations = 0;
struct SysA : GameSystem {
    void OnCreate() override { ++creations; }
};
struct SysB : GameSystem {};
struct MenuScreenUI : UIScreen {};
// Needs a screen of exactly this class. The sound layout has only a plain UIScreen, so adding this
// system to it without such a screen is a mistake.
struct MenuSys : GameSystemWithScreen<MenuScreenUI> {};
struct FrameSys : GameSystem {
    void OnFrame() override {}
};

// A sound layout; each case is a variant of it with one mistake.
constexpr const char* kSound = R"({"type": "Template", "children": [
  {"name": "UI", "components": [{"type": "UIManager"}], "children": [
    {"name": "MenuScreen", "components": [{"type": "UIScreen", "Type": "Menu"}], "children": [{"name": "Root", "active": false}]}]},
  {"name": "Installers", "components": [{"type": "GameStateInstaller"}, {"type": "CameraInstaller", "scaleFOV": true}]},
  {"name": "States", "children": [
    {"name": "Menu", "components": [{"type": "GameStateSetuper", "Type": "Menu", "allowedTransitions": ["Loading"]}],
     "children": [{"name": "A", "components": [{"type": "SysA"}]}]},
    {"name": "Loading", "components": [{"type": "GameStateSetuper", "Type": "Loading"}]}]},
  {"name": "Camera", "components": [{"type": "Camera"}]},
  {"name": "Bootstrap", "components": [{"type": "Bootstrap"}]}]})";

struct LayoutChecks : ::testing::Test {
    testing_support::HeadlessApp host;  // a live scene beside the check's own
    engine::Assets assets{""};
    void SetUp() override {
        // Classes must be known under these strings before the templates are resolved, and the
        // same strings appear as class names in the expected problem lines.
        RegisterFrameworkTypes();
        engine::ComponentRegistry::Register<SysA>("SysA");
        engine::ComponentRegistry::Register<SysB>("SysB");
        engine::ComponentRegistry::Register<MenuScreenUI>("MenuScreenUI");
        engine::ComponentRegistry::Register<MenuSys>("MenuSys");
        engine::ComponentRegistry::Register<FrameSys>("FrameSys");
        engine::ComponentRegistry::Register<engine::Camera>("Camera");
        assets.AddText("layouts/sound", kSound);
    }
    std::vector<std::string> Problems(const std::string& id, const std::string& variant = "") {
        // The variant is a comma-separated list of child nodes laid over the base. A node or
        // component that the base already has is merged with it, so naming "UI" adds to the
        // existing UI node, and an installer entry changes only the fields it gives. Without a
        // variant, the id must already have been added.
        if (!variant.empty())
            assets.AddText(id, R"({"type": "Template", "base": "layouts/sound", "children": [)" + variant + "]}");
        // The message after the macro is evaluated only on failure, so front() is not called on an
        // empty error list.
        EXPECT_TRUE(assets.Resolve()) << assets.Errors().front().Text();
        return FindLayoutProblems(*assets.Find<engine::Template>(id));
    }
};

}  // namespace

TEST_F(LayoutChecks, SoundLayoutPassesWithoutRunningAnyOfItsComponents) {
    int saves = 0;
    engine::Subscription probe = Bootstrap::OnSaveEvent.Subscribe([&] { ++saves; });
    creations = 0;
    EXPECT_TRUE(Problems("layouts/sound").empty());
    // SysA is part of the sound layout, so a count of zero shows that the check reads the
    // components without running their creation step.
    EXPECT_EQ(creations, 0);
    Bootstrap::SaveGame();  // the layout's Bootstrap never ran its creation step, so the event kept its listener
    EXPECT_EQ(saves, 1);
    EXPECT_TRUE(host.Scene().Roots().empty());  // the live scene is untouched
}

TEST_F(LayoutChecks, EachWiringMistakeIsOneLineNamingTheFileAndNode) {
    struct Case {
        const char* variant;
        const char* problem;
    };
    // Each variant breaks one rule and keeps clear of the others. M1 and M2, for example, have
    // different keys, so only their shared class is reported, while the first case repeats the
    // plain UIScreen class and is reported for its key alone. The last case names no node, because
    // an inactive Bootstrap is not counted and nothing is left to point at.
    const Case cases[] = {
        {R"({"name": "UI", "children": [{"name": "Again", "components": [{"type": "UIScreen", "Type": "Menu"}],
             "children": [{"name": "Root"}]}]})",
         "node \"UI/Again\": a second screen keyed Menu (the first is \"UI/MenuScreen\")"},
        {R"({"name": "UI", "children": [{"name": "Bare", "components": [{"type": "UIScreen", "Type": "Loading"}]}]})",
         "node \"UI/Bare\": the screen takes its visual root from its first child but has no child"},
        {R"({"name": "UI", "children": [
             {"name": "M1", "components": [{"type": "MenuScreenUI", "Type": "Settings"}], "children": [{"name": "Root"}]},
             {"name": "M2", "components": [{"type": "MenuScreenUI", "Type": "Progress"}], "children": [{"name": "Root"}]}]})",
         "node \"UI/M2\": a second screen of class MenuScreenUI (the first is \"UI/M1\")"},
        {R"({"name": "States", "children": [{"name": "Twice", "components": [{"type": "GameStateSetuper", "Type": "Menu"}]}]})",
         "node \"States/Twice\": a second state setup keyed Menu (the first is \"States/Menu\")"},
        {R"({"name": "States", "children": [{"name": "Loading", "children": [{"name": "A2", "components": [{"type": "SysA"}]}]}]})",
         "node \"States/Loading/A2\": a second system of class SysA (the first is under \"States/Menu/A\")"},
        {R"({"name": "States", "children": [{"name": "Loading", "components": [{"type": "GameStateSetuper",
             "useAdditionalStates": true, "additionalStatesInTheEnd": ["Shared"]}]}]})",
         "node \"States/Loading\": substate Shared has no state setup"},
        {R"({"name": "Installers", "components": [{"type": "GameStateInstaller", "firstGameState": "Gameplay"}]})",
         "node \"Installers\": start-up state Gameplay has no state setup"},
        {R"({"name": "Installers", "components": [{"type": "GameStateInstaller", "useArray": true}]})",
         "node \"Installers\": the installer uses a start-up order, but gameStatesOrder is empty"},
        {R"({"name": "States", "children": [{"name": "Loading", "children": [{"name": "M", "components": [{"type": "MenuSys"}]}]}]})",
         "node \"States/Loading/M\": system MenuSys needs a screen of its class, and no screen has it"},
        {R"({"name": "States", "children": [{"name": "Loading", "children": [{"name": "F", "components": [{"type": "FrameSys"}]}]}]})",
         "node \"States/Loading/F\": system FrameSys overrides the engine's OnFrame, which would run in every state; a "
         "system runs only through its state: implement IUpdating (OnUpdate) or IFixedUpdating (OnFixedUpdate)"},
        {R"({"name": "Installers", "components": [{"type": "CameraInstaller", "cameras": [{"path": "Camera"}, {"path": "Camera"}]}]})",
         "node \"Installers\": camera \"Camera\" is listed twice"},
        {R"({"name": "Bootstrap", "active": false})", "the scene needs exactly one Bootstrap, and the layout has 0"},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A separate id per case keeps the variants apart in the one Assets object and shows up in
        // the result: the first case must give a line starting with "layouts/broken_0.json: ".
        std::string id = "layouts/broken_" + std::to_string(n++);
        std::vector<std::string> problems = Problems(id, c.variant);
        // Stops the test when the count is wrong, since the next line reads problems[0]. Asking
        // for exactly one line also catches a mistake that is reported twice or sets off a second
        // rule.
        ASSERT_EQ(problems.size(), 1u) << c.problem << "\n" << (problems.empty() ? "" : problems.back());
        EXPECT_EQ(problems[0], id + ".json: " + c.problem);
    }
}

// Both additions would be mistakes if they were active: the first repeats the Menu key, the second
// the SysA class. The screen is hidden by its parent's flag and the system by its own.
TEST_F(LayoutChecks, WhatTheFrameworkDoesNotFindIsNoMistake) {
    // A duplicate screen under an inactive node is never collected, and a
    // system on an inactive child is never registered.
    EXPECT_TRUE(Problems("layouts/quiet", R"(
        {"name": "UI", "children": [{"name": "Off", "active": false, "children": [
           {"name": "Again", "components": [{"type": "UIScreen", "Type": "Menu"}], "children": [{"name": "Root"}]}]}]},
        {"name": "States", "children": [{"name": "Loading", "children": [
           {"name": "A2", "active": false, "components": [{"type": "SysA"}]}]}]})")
                    .empty());
}

// MenuSys sits under an earlier root than the screen it needs, so both the check and the running
// scene must consider all roots before they decide that the screen is missing.
TEST_F(LayoutChecks, ScreenUnderALaterRootPassesAndTheLiveSceneFindsIt) {
    // The screen's root comes after every other root, so it is created last.
    const char* variant = R"(
        {"name": "States", "children": [{"name": "Menu", "children": [{"name": "M", "components": [{"type": "MenuSys"}]}]}]},
        {"name": "Popups", "children": [{"name": "Settings", "components": [{"type": "MenuScreenUI", "Type": "Settings"}],
           "children": [{"name": "Root", "active": false}]}]})";
    ASSERT_TRUE(Problems("layouts/late_screen", variant).empty());

    engine::Scene& scene = host.Scene();
    // Creating all roots within one build holds the start steps back until the first frame, by
    // which time the screen that MenuSys looks for exists.
    scene.BeginBuild();
    assets.Find<engine::Template>("layouts/late_screen")->InstantiateRoots(scene);
    scene.EndBuild();
    host.Step();
    // Confirms the premise of the test: if the screen's root were not last, the checks below would
    // prove nothing about order.
    ASSERT_EQ(scene.Roots().back()->Name(), "Popups");
    auto* screen = UIManager::GetUIScreen<MenuScreenUI>();
    EXPECT_EQ(screen->GetNode()->Name(), "Settings");
    // The lookup by class and the lookup by key must lead to the same screen.
    EXPECT_EQ(UIManager::GetUIScreen(EGamestate::Settings), screen);
    UIManager::OpenScreenAdditionaly(EGamestate::Settings);
    EXPECT_TRUE(screen->IsOpen());
}
