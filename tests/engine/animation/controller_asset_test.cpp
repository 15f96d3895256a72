/*
 * Feeds asset texts to an Assets store from memory and checks what Resolve makes of them. The
 * first test follows a controller from its JSON, through a template's Animator component, to a
 * state change in a running scene. The second gives a controller with one bad reference and
 * expects one located error and no usable controller. Both register the animation content types
 * before adding texts, and look assets up after Resolve.
 */
#include <gtest/gtest.h>

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorControllerAsset.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Template.h"
#include "support/HeadlessApp.h"
#include "support/ContentErrors.h"

using namespace engine;

namespace {
constexpr auto Errors = testing_support::ErrorsOf;
}  // namespace

TEST(ControllerAsset, TemplateAnimatorPlaysTheNamedController) {
    AnimationSystem::RegisterContentTypes();
    Assets assets("unused");
    assets.AddText("animation/critter", R"({
        "type": "AnimatorController",
        "parameters": [ {"name": "Run", "type": "bool"} ],
        "clips": [ {"name": "Idle", "builder": "IdleBob"}, {"name": "Run", "builder": "RunCycle", "legs": ["Leg"]} ],
        "states": [ {"name": "Idle", "clip": "Idle", "loop": true,
                     "transitions": [ {"to": "Run", "conditions": [ {"parameter": "Run"} ]} ]},
                    {"name": "Run", "clip": "Run", "loop": true} ] })");
    // The controller field repeats the key the first text was added under, and the child is named
    // Leg because the RunCycle clip lists that part.
    assets.AddText("creatures/critter", R"({
        "type": "Template", "name": "Model",
        "components": [ {"type": "Animator", "controller": "animation/critter", "speed": 2} ],
        "children": [ {"name": "Leg"} ] })");
    ASSERT_TRUE(assets.Resolve()) << Errors(assets);

    testing_support::HeadlessApp host;
    AnimationSystem animation(host.app);
    Node* model = assets.Find<Template>("creatures/critter")->Instantiate(host.Scene());
    auto* animator = model->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(animator->speed, 2.0f);
    EXPECT_EQ(animator->ParameterNames(), std::vector<std::string>{"Run"}) << "known from creation on";
    animator->SetBool("Run", true);
    // One step is enough, since Idle's transition has no exit time and its parameter is already
    // set.
    host.Step();
    EXPECT_TRUE(animator->IsInState("Run"));
}

TEST(ControllerAsset, BrokenControllerIsReportedWithFileAndLocation) {
    AnimationSystem::RegisterContentTypes();
    Assets assets("unused");
    assets.AddText("animation/broken", R"({
        "type": "AnimatorController",
        "states": [ {"name": "Idle", "transitions": [ {"to": "Run"} ]} ] })");
    EXPECT_FALSE(assets.Resolve());
    ASSERT_EQ(assets.Errors().size(), 1u);
    EXPECT_EQ(assets.Errors()[0].Text(),
              "animation/broken.json: /states/0/transitions/0/to: unknown state \"Run\"");
    // The asset is still found after the failed Resolve; the null controller inside is what marks
    // it as broken.
    EXPECT_EQ(assets.Find<AnimatorControllerAsset>("animation/broken")->controller, nullptr);
}
