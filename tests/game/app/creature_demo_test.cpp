// The creature demo: the first world's forms side by side, headless and shot under Xvfb.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/app/App.h"
#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "game/app/CreatureDemo.h"
#include "game/creatures/BrainComponent.h"
#include "game/creatures/HealthComponent.h"
#include "support/GameContent.h"
#include "support/HeadlessApp.h"
#include "support/Screenshots.h"

using Ostrel::CreatureDemo;
using namespace engine;

namespace {

constexpr int kWidth = 1170, kHeight = 540;  // a phone held sideways
constexpr int kFrames = 20;

AppOptions Headless() { return testing_support::HeadlessScreen(kWidth, kHeight); }

struct CreatureDemoScene : ::testing::Test {
    Assets& assets = testing_support::GameContent();
    LogCapture log;
    App app{(Log::SetQuiet(true), Headless())};
    Renderer renderer{app};
    AnimationSystem animation{app};
    std::vector<Node*> forms;  // in the demo's order

    void SetUp() override {
        ASSERT_TRUE(assets.Errors().empty()) << assets.Errors().front().Text();
        Assets::SetCurrent(&assets);
        CreatureDemo::Register();
        app.GetScene().Build(CreatureDemo::kBuildIndex);
        for (int i = 0; i < kFrames; ++i) app.Frame(1.0f / 60.0f);
        for (std::string_view id : CreatureDemo::kForms) {
            const Template* form = assets.Find<Template>(id);
            ASSERT_NE(form, nullptr) << id;
            forms.push_back(app.GetScene().FindNode(form->Name()));
            ASSERT_NE(forms.back(), nullptr) << form->Name();
            ASSERT_NE(forms.back()->Find(CreatureDemo::kModel), nullptr) << form->Name();
        }
    }
    void TearDown() override {
        Assets::SetCurrent(nullptr);
        RenderSettings::Current().Reset();
        Log::SetQuiet(false);
    }
    static Node& Model(const Node& form) { return *form.Find(CreatureDemo::kModel); }
    // Where a form's middle shows on the screen (origin bottom left).
    glm::vec2 OnScreen(const Node& form) const {
        return glm::vec2(Camera::Main()->WorldToScreenPoint(Model(form).Find("Target Point")->Position()));
    }
};

TEST_F(CreatureDemoScene, SixFormsRunInARowAcrossTheScreen) {
    float left = -1.0f;
    for (size_t i = 0; i < forms.size(); ++i) {
        SCOPED_TRACE(forms[i]->Name());
        EXPECT_NEAR(glm::distance(forms[i]->Position(), CreatureDemo::FormPosition(i)), 0.0f, 1e-4f);
        // A whole creature, alive and running, not a bare model.
        EXPECT_NE(forms[i]->GetComponent<Ostrel::BrainComponent>(), nullptr);
        const auto* health = forms[i]->Find("Food")->GetComponent<Ostrel::HealthComponent>();
        ASSERT_NE(health, nullptr);
        EXPECT_EQ(health->GetHealthAmount(), health->MaxHealth());
        EXPECT_TRUE(Model(*forms[i]).GetComponent<Animator>()->IsInState("Run"));
        const glm::vec2 p = OnScreen(*forms[i]);
        EXPECT_GT(p.x, left + 0.08f * kWidth) << "left to right, apart";
        EXPECT_LT(p.x, 0.97f * kWidth);
        EXPECT_GT(p.y, 0.2f * kHeight);
        EXPECT_LT(p.y, 0.8f * kHeight);
        left = p.x;
    }
    // The wanderers settle where a stage keeps them: nothing goes wrong on the way.
    for (const LogLine& line : log.Lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
    // The ground, and per form its body and its legs: all legs of a form are one
    // instanced call, and the loot waiting under "Food/Loot" does not show.
    EXPECT_EQ(renderer.Stats().meshBatches, 1 + 2 * int(forms.size()));
}

TEST_F(CreatureDemoScene, ScreenshotUnderXvfbShowsEachFormWhereItStands) {
    if (const std::string why = testing_support::WhyNoScreenshots(); !why.empty()) GTEST_SKIP() << why;
    std::string error;
    SpritePtr shot = testing_support::ShootUnderXvfb(
        "ostrel_forms", "--demo creatures --frames " + std::to_string(kFrames), kWidth, kHeight, error);
    ASSERT_TRUE(shot) << error;

    auto differs = [](glm::ivec3 a, glm::ivec3 b) { return glm::abs(a - b).x + glm::abs(a - b).y + glm::abs(a - b).z > 60; };
    for (Node* form : forms) {
        SCOPED_TRACE(form->Name());
        // The meadow just in front of the form, at about its depth.
        const glm::vec3 front = form->Position() + glm::vec3(0.0f, 0.0f, -1.6f);
        const glm::ivec3 ground = testing_support::PixelAt(*shot, glm::vec2(Camera::Main()->WorldToScreenPoint(front)));
        EXPECT_GT(ground.y, ground.x) << "the sample in front is grass";
        EXPECT_GT(ground.y, ground.z);
        // Around the form's middle most pixels are the form's, not the grass.
        const glm::vec2 middle = OnScreen(*form);
        int own = 0, all = 0;
        for (int y = -10; y <= 10; ++y)
            for (int x = -10; x <= 10; ++x, ++all)
                own += differs(testing_support::PixelAt(*shot, middle + glm::vec2(x, y)), ground);
        EXPECT_GT(own * 100 / all, 60) << "of the pixels around the form differ from the grass";
    }
    // And between two forms, on the grass behind the row, there is only grass.
    const glm::vec3 gap = (forms[1]->Position() + forms[2]->Position()) * 0.5f + glm::vec3(0.0f, 0.0f, 1.2f);
    const glm::ivec3 grass = testing_support::PixelAt(*shot, glm::vec2(Camera::Main()->WorldToScreenPoint(gap)));
    EXPECT_GT(grass.y, grass.x);
    EXPECT_GT(grass.y, grass.z);
}

}  // namespace
