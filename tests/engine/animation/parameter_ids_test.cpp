// Parameters set by id, and transitions tried only when something their
// conditions read changed: an animator driven by ids must play exactly as one
// driven by names, whatever moment a change lands in.
#include <gtest/gtest.h>

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorControllerJson.h"
#include "engine/core/Log.h"
#include "CreatureController.h"
#include "support/HeadlessApp.h"

using namespace engine;

namespace {

std::shared_ptr<AnimatorController> Parse(const char* text, const char* name = "animation/creature.json") {
    std::string error;
    auto c = ParseAnimatorController(text, name, error);
    EXPECT_TRUE(c) << error;
    return c;
}

// The same parameters in another order: an id kept from the first names another parameter here.
constexpr const char* kReordered = R"({
  "parameters": [ {"name": "Speed", "type": "float"}, {"name": "Attack", "type": "trigger"},
                  {"name": "Run", "type": "bool"} ],
  "clips": [ {"name": "Idle", "builder": "IdleBob", "target": "Body"} ],
  "states": [ {"name": "Idle", "clip": "Idle", "loop": true, "transitions": [
      {"to": "Fast", "conditions": [ {"parameter": "Speed", "mode": "greater", "threshold": 2} ]} ]},
    {"name": "Fast", "clip": "Idle", "loop": true} ] })";

struct Pair : ::testing::Test {
    Pair() {
        controller = Parse(kCreature);
        byName = Make("ByName");
        byId = Make("ById");
    }
    Animator* Make(const char* name) {
        Node* model = host.Scene().CreateNode(name);
        for (const char* part : {"Body", "LegL", "LegR"}) host.Scene().CreateNode(part, model);
        auto* a = model->AddComponent<Animator>();
        a->SetController(controller);
        return a;
    }
    testing_support::HeadlessApp host;
    AnimationSystem animation{host.app};
    std::shared_ptr<AnimatorController> controller;
    Animator *byName, *byId;
};

}  // namespace

TEST_F(Pair, IdsDriveTheAnimatorExactlyAsNames) {
    KeptParameter run{"Run"}, attack{"Attack"}, death{"Death"};
    // Run set every frame (mostly to the value it has), an attack now and then, death at the end.
    for (int frame = 0; frame < 400; ++frame) {
        bool running = (frame / 37) % 2 == 1;
        byName->SetBool("Run", running);
        byId->SetBool(run.In(*byId), running);
        if (frame % 53 == 11) {
            byName->SetTrigger("Attack");
            byId->SetTrigger(attack.In(*byId));
        }
        if (frame == 380) {
            byName->SetTrigger("Death");
            byId->SetTrigger(death.In(*byId));
        }
        host.Step();
        SCOPED_TRACE(frame);
        ASSERT_EQ(byName->CurrentStateName(), byId->CurrentStateName());
        ASSERT_EQ(byName->NormalizedTime(), byId->NormalizedTime());
        ASSERT_EQ(byName->InTransition(), byId->InTransition());
        ASSERT_EQ(byName->GetBool("Attack"), byId->GetBool(attack.In(*byId)));
        ASSERT_EQ(byName->GetNode()->Find("Body")->LocalPosition(), byId->GetNode()->Find("Body")->LocalPosition());
    }
    EXPECT_TRUE(byId->IsInState("Death"));
}

TEST_F(Pair, AKeptIdFollowsTheControllerAndBadIdsSetNothing) {
    KeptParameter run{"Run"};
    EXPECT_EQ(run.In(*byId), 0);
    byId->SetController(Parse(kReordered, "animation/reordered.json"));
    EXPECT_EQ(run.In(*byId), 2) << "looked up again in the new controller";
    byId->SetBool(run.In(*byId), true);
    EXPECT_TRUE(byId->GetBool("Run"));
    EXPECT_EQ(byId->GetFloat("Speed"), 0.0f) << "the old index would have named Speed";

    const int speed = byId->ParameterId("Speed");
    for (int bad : {-1, 3, 1000}) {
        byId->SetFloat(bad, 5.0f);
        EXPECT_EQ(byId->GetFloat(bad), 0.0f);
        EXPECT_FALSE(byId->GetBool(bad));
    }
    EXPECT_EQ(byId->GetFloat(speed), 0.0f);
    host.Step(3);
    EXPECT_TRUE(byId->IsInState("Idle"));
    byId->SetFloat(speed, 5.0f);
    host.Step();
    EXPECT_TRUE(byId->IsInState("Fast"));

    LogCapture log;
    KeptParameter jump{"Jump"};
    for (int i = 0; i < 3; ++i) byId->SetBool(jump.In(*byId), true);
    EXPECT_EQ(byId->ParameterId("Jump"), -1);
    EXPECT_EQ(log.Count("Animator on \"ById\": no parameter \"Jump\" in controller \"animation/reordered.json\""), 1);
}

// The moments where nothing is set and a transition must still come: the end
// of a cross-fade (the state's own transitions wait for it), an exit time, a
// parameter set by an event handler after this advance tried its transitions.
TEST_F(Pair, TransitionsComeWithoutAFreshParameterChange) {
    byId->SetBool("Run", true);
    host.Step();
    ASSERT_TRUE(byId->IsInState("Run"));
    ASSERT_TRUE(byId->InTransition());
    byId->SetBool("Run", false);  // during the fade: Run's own way back waits
    host.Step();
    EXPECT_TRUE(byId->IsInState("Run"));
    int frames = 0;
    while (!byId->IsInState("Idle") && frames < 30) {
        host.Step();
        ++frames;
    }
    EXPECT_TRUE(byId->IsInState("Idle")) << "taken once the fade ended, with no parameter touched since";
    EXPECT_LE(frames, 8);

    ASSERT_TRUE(byId->InTransition());
    byId->SetTrigger("Attack");  // set once, during the fade into Idle: taken when it ends
    frames = 0;
    while (!byId->IsInState("Attack") && frames < 30) {
        host.Step();
        ++frames;
    }
    ASSERT_TRUE(byId->IsInState("Attack"));
    EXPECT_LE(frames, 8);
    frames = 0;
    while (!byId->IsInState("Idle") && frames < 100) {
        host.Step();
        ++frames;
    }
    EXPECT_TRUE(byId->IsInState("Idle")) << "the attack leaves at its exit time";
}

TEST(AnimatorParameters, ATriggerSetByAnEventHandlerIsTakenOnTheNextAdvance) {
    struct Chain : Component {
        Animator* animator = nullptr;
        void OnAnimationEvent(std::string_view name) override {
            if (name == "Ping") animator->SetTrigger(animator->ParameterId("Go"));
        }
    };
    testing_support::HeadlessApp host(0.1f);
    AnimationSystem animation(host.app);
    Node* n = host.Scene().CreateNode("Chain");
    auto* a = n->AddComponent<Animator>();
    a->SetController(Parse(R"({
      "parameters": [ {"name": "Go", "type": "trigger"} ],
      "clips": [ {"name": "Wait", "length": 1, "events": [ {"time": 0.25, "name": "Ping"} ]} ],
      "states": [ {"name": "Wait", "clip": "Wait", "loop": true, "transitions": [
          {"to": "Gone", "conditions": [ {"parameter": "Go"} ]} ]}, {"name": "Gone"} ] })"));
    n->AddComponent<Chain>()->animator = a;
    host.Step(3);  // 0.3 s: the event fired in the third advance, after its transitions were tried
    EXPECT_TRUE(a->IsInState("Wait"));
    EXPECT_TRUE(a->GetBool("Go"));
    host.Step();
    EXPECT_TRUE(a->IsInState("Gone"));
    EXPECT_FALSE(a->GetBool("Go")) << "consumed";
}
