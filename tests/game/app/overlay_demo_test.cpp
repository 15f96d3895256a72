// The fight demo: the creature row with health bars and level labels, headless and shot under Xvfb.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/AnimationSystem.h"
#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/UiRect.h"
#include "game/app/CreatureDemo.h"
#include "game/app/OverlayDemo.h"
#include "game/creatures/BrainComponent.h"
#include "game/creatures/HealthComponent.h"
#include "game/creatures/LevelComponent.h"
#include "game/overlays/HealthbarsSystem.h"
#include "game/overlays/LeveltextsSystem.h"
#include "support/GameContent.h"
#include "support/HeadlessApp.h"
#include "support/Screenshots.h"

using namespace Ostrel;
using namespace engine;

namespace {

// Shared by the headless app and the Xvfb window: places computed in the headless scene are read
// as pixels of the picture, so both must have the same size.
constexpr int kWidth = 1170, kHeight = 540;
// One second at the 1/60 s step of SetUp; the screenshot run gets the same count, so both show the
// demo at the same moment.
constexpr int kFrames = 60;

AppOptions Headless() { return testing_support::HeadlessScreen(kWidth, kHeight); }

// Borrowed pointers into the fixture's scene, valid only while its app lives.
struct Fighter {
    HealthComponent* health;
    LevelComponent* level;
};

// Steps the fight demo headless and collects its fighters for the tests. The modules are built on
// `app`, so it must stay declared before them.
struct FightScene : ::testing::Test {
    Assets& assets = testing_support::GameContent();
    // The comma operator mutes the log before the options reach App's constructor, so its start is
    // quiet too; the inner parentheses keep this one argument.
    App app{(Log::SetQuiet(true), Headless())};
    Renderer renderer{app};
    UiModule ui{app};
    TweenManager tweens{app};
    AnimationSystem animation{app};
    std::vector<Fighter> fighters;  // in the demo's order
    HealthbarsSystem* bars = nullptr;
    LeveltextsSystem* labels = nullptr;

    void SetUp() override {
        ASSERT_TRUE(assets.Errors().empty()) << assets.Errors().front().Text();
        Assets::SetCurrent(&assets);
        // Registering comes before Build, which asks for the demo by its index.
        OverlayDemo::Register();
        app.GetScene().Build(OverlayDemo::kBuildIndex);
        for (int i = 0; i < kFrames; ++i) app.Frame(1.0f / 60.0f);
        bars = app.GetScene().FindFirst<HealthbarsSystem>();
        labels = app.GetScene().FindFirst<LeveltextsSystem>();
        ASSERT_TRUE(bars && labels);
        // The fighters are the creature row's forms, found where each stands.
        std::vector<BrainComponent*> brains = app.GetScene().FindAll<BrainComponent>();
        for (size_t i = 0; i < CreatureDemo::kForms.size(); ++i) {
            Node* root = nullptr;
            // Matching by place needs creatures that have not left their spot after the sixty
            // frames; one that moved 0.01 or more is not found, and the assertion below then keeps
            // the test body from running.
            for (BrainComponent* b : brains)
                if (glm::distance(b->GetNode()->Position(), CreatureDemo::FormPosition(i)) < 0.01f) root = b->GetNode();
            ASSERT_NE(root, nullptr) << i;
            // Health sits on the child named "Food", level on the root. Pushing in form order lets
            // one index serve `fighters`, kForms, kDamage and kLevels.
            fighters.push_back({root->Find("Food")->GetComponent<HealthComponent>(), root->GetComponent<LevelComponent>()});
        }
    }
    // Undoes the process-wide settings for the next test; gtest calls it even when an assertion in
    // SetUp failed.
    void TearDown() override {
        Assets::SetCurrent(nullptr);
        RenderSettings::Current().Reset();
        Log::SetQuiet(false);
    }
    static glm::vec2 OnScreen(glm::vec3 world) { return glm::vec2(Camera::Main()->WorldToScreenPoint(world)); }
};

TEST_F(FightScene, EveryHitCreatureShowsItsBarAndEveryCreatureItsLevelOverIt) {
    for (size_t i = 0; i < fighters.size(); ++i) {
        SCOPED_TRACE(CreatureDemo::kForms[i]);
        HealthbarComponent* bar = bars->GetHealthbar(fighters[i].health);
        ASSERT_NE(bar, nullptr);
        // An unhurt creature has a bar as well, but its node is switched off.
        EXPECT_EQ(bar->GetNode()->ActiveSelf(), OverlayDemo::kDamage[i] > 0);
        const glm::vec2 anchor = OnScreen(fighters[i].health->GetBarPosition());
        EXPECT_LT(glm::distance(bar->GetNode()->GetComponent<UiRect>()->Position(), anchor), 3.0f);
        LeveltextComponent* label = labels->GetLevelLabel(fighters[i].level);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->GetNode()->GetComponentInChildren<Text>(true)->GetText(),
                  LeveltextComponent::LabelFor(OverlayDemo::kLevels[i]));
        // The tint is read from the bar's first child, so the order of its children matters here.
        const glm::vec4 tint = bar->GetNode()->GetChild(0)->GetComponent<Image>()->Color();
        EXPECT_EQ(tint, i >= 4 ? bars->allyColor : bars->enemyColor) << "carnivores are the player's side";
    }
}

// The picture comes from a separate process, while the fixture's own scene tells where each bar
// should be and in which colour.
TEST_F(FightScene, ScreenshotUnderXvfbShowsEachBarOverItsCreature) {
    if (const std::string why = testing_support::WhyNoScreenshots(); !why.empty()) GTEST_SKIP() << why;
    std::string error;
    SpritePtr shot = testing_support::ShootUnderXvfb("ostrel_fight", "--demo fight --frames " + std::to_string(kFrames),
                                                     kWidth, kHeight, error);
    ASSERT_TRUE(shot) << error;
    // Sums the differences of the three channels: 19 off in each gives 57 and passes, 20 in each
    // gives 60 and fails.
    auto near = [](glm::ivec3 pixel, glm::vec4 colour) {
        glm::ivec3 want(glm::vec3(colour) * 255.0f);
        glm::ivec3 d = glm::abs(pixel - want);
        return d.x + d.y + d.z < 60;
    };
    for (size_t i = 0; i < fighters.size(); ++i) {
        SCOPED_TRACE(CreatureDemo::kForms[i]);
        const glm::vec4 fill = i >= 4 ? bars->allyColor : bars->enemyColor;
        // A little right of the bar's left end: the fill shows there whenever any health is left.
        const glm::vec2 anchor = OnScreen(fighters[i].health->GetBarPosition());
        UiPlacement at = bars->GetHealthbar(fighters[i].health)->GetNode()->GetComponent<UiRect>()->ScreenRect();
        // For a bar 100 pixels wide starting at x = 200 this samples around x = 215.
        const glm::vec2 inFill(at.min.x + 0.15f * at.Size().x, anchor.y);
        int hits = 0;
        // A 5x5 patch, 25 samples: a hurt creature needs at least 16 in the fill colour, an unhurt
        // one must have none.
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) hits += near(testing_support::PixelAt(*shot, inFill + glm::vec2(dx, dy)), fill);
        if (OverlayDemo::kDamage[i] > 0)
            EXPECT_GT(hits, 15) << "the bar's fill colour at its left end";
        else
            EXPECT_EQ(hits, 0) << "no bar over a creature at full health";
    }
}

}  // namespace
