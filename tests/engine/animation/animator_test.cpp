/*
 * Drives animators frame by frame in a headless app and checks their states, poses, clocks and
 * events. A test sets parameters, steps the host by its fixed frame length and then reads the
 * animator, the driven nodes or a probe component that received the callbacks. CreatureModel
 * supplies the creature built on kCreature and CoverModel a fading cover. The AnimatorEvents tests
 * build their own scenes, because they need unusual frame lengths or handlers that disturb the
 * animator while it advances.
 */
#include <gtest/gtest.h>

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorControllerJson.h"
#include "CreatureController.h"
#include "support/HeadlessApp.h"

using namespace engine;

namespace {


// Sits on the animator's node and keeps the event names in order of arrival, repeats included, so
// a test can tell one firing from two.
struct EventProbe : Component {
    std::vector<std::string> events;
    void OnAnimationEvent(std::string_view name) override { events.emplace_back(name); }
    int Count(std::string_view name) const { return int(std::count(events.begin(), events.end(), name)); }
};

// Uses EXPECT because ASSERT cannot be used in a function that returns a value; the parser's
// message is shown and a null controller goes back. The fixed file name matters: the
// unknown-parameter test expects it in the log text.
std::shared_ptr<AnimatorController> Parse(const char* text) {
    std::string error;
    auto c = ParseAnimatorController(text, "animation/creature.json", error);
    EXPECT_TRUE(c) << error;
    return c;
}

// Builds everything in the constructor rather than in SetUp, so HitFrame can make one by hand with
// its own frame length. The node names must match the targets and legs in kCreature. The body
// starts at y = 1 so that a clip which replaced the authored offset, instead of adding to it,
// would show.
struct CreatureModel : ::testing::Test {
    explicit CreatureModel(float frameDelta = 1.0f / 60.0f) : host(frameDelta) {
        model = host.Scene().CreateNode("Model");
        body = host.Scene().CreateNode("Body", model);
        body->SetLocalPosition({0, 1, 0});
        legL = host.Scene().CreateNode("LegL", model);
        legR = host.Scene().CreateNode("LegR", model);
        animator = model->AddComponent<Animator>();
        animator->SetController(Parse(kCreature));
        probe = model->AddComponent<EventProbe>();
    }
    // Frames until the animator is back in Idle (at most `limit`).
    int StepUntilIdle(int limit = 1000) {
        // Steps before it looks: a trigger set just before the call needs a frame to leave Idle,
        // and looking first would return at once. The result is at least 1, or -1 when the limit
        // runs out, hence the callers' checks for more than 0.
        for (int i = 1; i <= limit; ++i) {
            host.Step();
            if (animator->IsInState("Idle")) return i;
        }
        return -1;
    }
    testing_support::HeadlessApp host;
    // Declared after host, so it is built on a living app and destroyed before it.
    AnimationSystem animation{host.app};
    Node *model, *body, *legL, *legR;
    Animator* animator;
    EventProbe* probe;
};

}  // namespace

TEST_F(CreatureModel, TriggerFiresItsTransitionOnceAndIsConsumed) {
    host.Step();
    ASSERT_TRUE(animator->IsInState("Idle"));
    animator->SetTrigger("Attack");
    // GetBool also reads triggers: true while one is set and not yet used.
    EXPECT_TRUE(animator->GetBool("Attack"));
    host.Step();
    EXPECT_TRUE(animator->IsInState("Attack"));
    EXPECT_FALSE(animator->GetBool("Attack")) << "the transition that fired consumes the trigger";
    EXPECT_GT(StepUntilIdle(), 0);
    // 120 frames of 1/60 s are 2 s, over three times the 0.6 s attack, so a trigger left set would
    // have started a second play and raised the count below.
    host.Step(120);
    EXPECT_TRUE(animator->IsInState("Idle")) << "a consumed trigger does not fire again";
    EXPECT_EQ(probe->Count("AttackComplete"), 1);
}

// Only Idle and Run have a transition on Attack, and anyState leads to Death alone. A trigger that
// no transition reads must not be dropped at the end of the frame.
TEST_F(CreatureModel, TriggerWaitsUntilATransitionCanUseIt) {
    animator->SetTrigger("Death");
    host.Step();
    ASSERT_TRUE(animator->IsInState("Death"));
    animator->SetTrigger("Attack");  // Death has no way out: the trigger stays set
    host.Step(30);
    EXPECT_TRUE(animator->IsInState("Death"));
    EXPECT_TRUE(animator->GetBool("Attack"));
}

TEST_F(CreatureModel, BoolHoldsTheLoopingStateUntilCleared) {
    animator->SetBool("Run", true);
    host.Step();
    ASSERT_TRUE(animator->IsInState("Run"));
    float minAngle = 0, maxAngle = 0;
    // 150 frames of 1/60 s are 2.5 s, five times the 0.5 s clip.
    for (int i = 0; i < 150; ++i) {  // five run cycles
        host.Step();
        ASSERT_TRUE(animator->IsInState("Run")) << "frame " << i;
        float x = legL->LocalEulerAngles().x;
        // Brings the angle into -180 to 180, so a backward swing read as 330 counts as -30.
        if (x > 180) x -= 360;
        minAngle = std::min(minAngle, x);
        maxAngle = std::max(maxAngle, x);
    }
    // Normalized time keeps counting past 1 on a looping clip, one whole unit for each cycle.
    EXPECT_GT(animator->NormalizedTime(), 4.0f);
    EXPECT_NEAR(maxAngle, 30.0f, 2.0f);
    EXPECT_NEAR(minAngle, -30.0f, 2.0f);
    animator->SetBool("Run", false);
    host.Step();
    EXPECT_TRUE(animator->IsInState("Idle"));
    // IsInState already names the target while the fade runs. The fade of 0.1 s is six frames, so
    // the seven that follow are enough to end it.
    EXPECT_TRUE(animator->InTransition()) << "Run to Idle cross-fades over 0.1 s";
    host.Step(7);
    EXPECT_FALSE(animator->InTransition());
}

TEST_F(CreatureModel, ParameterNamesAndClipLengths) {
    EXPECT_EQ(animator->ParameterNames(), (std::vector<std::string>{"Run", "Attack", "Death"}));
    EXPECT_TRUE(animator->HasParameter("Attack"));
    EXPECT_FALSE(animator->HasParameter("Jump"));
    EXPECT_FLOAT_EQ(animator->ClipLength("Attack"), 0.6f);
    // kCreature gives Death no length, so this value comes from the DeathFall builder.
    EXPECT_FLOAT_EQ(animator->ClipLength("Death"), 0.8f);
    EXPECT_FLOAT_EQ(animator->ClipLength("Jump"), 0.0f);
}

TEST_F(CreatureModel, UnknownParameterIsReportedOnceAndIgnored) {
    LogCapture log;
    for (int i = 0; i < 5; ++i) animator->SetBool("Jump", true);
    // Counted before the GetBool below, so only the five SetBool calls are measured. The text
    // carries the node's name and the file name passed to Parse.
    EXPECT_EQ(log.Count("Animator on \"Model\": no parameter \"Jump\" in controller \"animation/creature.json\""), 1);
    EXPECT_FALSE(animator->GetBool("Jump"));
}

TEST_F(CreatureModel, SpeedZeroPausesClockTransitionsAndEvents) {
    animator->SetTrigger("Attack");
    host.Step();
    ASSERT_TRUE(animator->IsInState("Attack"));
    animator->speed = 0.0f;
    glm::vec3 pose = body->LocalPosition();
    float t = animator->NormalizedTime();
    // Two seconds would finish the 0.6 s attack several times over if any part of the clock still
    // ran.
    host.Step(120);
    EXPECT_TRUE(animator->IsInState("Attack"));
    // Exact equality on purpose: a paused clock must not drift even by rounding.
    EXPECT_EQ(animator->NormalizedTime(), t);
    EXPECT_EQ(body->LocalPosition(), pose);
    EXPECT_EQ(probe->Count("AttackComplete"), 0);
    animator->speed = 1.0f;
    EXPECT_GT(StepUntilIdle(), 0);
    EXPECT_EQ(probe->Count("AttackComplete"), 1);
}

TEST_F(CreatureModel, DisabledAnimatorStandsStillAndRestartsWhenEnabled) {
    animator->SetBool("Run", true);
    host.Step(10);
    ASSERT_TRUE(animator->IsInState("Run"));
    animator->SetEnabled(false);
    glm::quat leg = legL->LocalRotation();
    host.Step(10);
    EXPECT_EQ(legL->LocalRotation(), leg);
    animator->SetEnabled(true);
    // Checked before the next Step, because enabling alone has to reset the parameters and the
    // pose. With Run cleared, the following frame stays in Idle.
    EXPECT_FALSE(animator->GetBool("Run")) << "parameters return to their defaults";
    EXPECT_EQ(legL->LocalRotation(), glm::quat(1, 0, 0, 0)) << "driven nodes return to their bound pose";
    host.Step();
    EXPECT_TRUE(animator->IsInState("Idle"));
}

TEST_F(CreatureModel, AttackLungesFromTheBoundPoseAndReturns) {
    animator->SetTrigger("Attack");
    host.Step();
    host.Step(18);  // 0.3 s in: the hit frame, the deepest point
    EXPECT_NEAR(body->LocalPosition().z, 0.3f, 0.02f);
    EXPECT_FLOAT_EQ(body->LocalPosition().y, 1.0f) << "relative tracks keep the authored offset";
    StepUntilIdle();
    host.Step();
    EXPECT_NEAR(body->LocalPosition().z, 0.0f, 1e-4f);
}

// The hit frame fires once per play however the play is cut into frames.
struct HitFrameCase {
    // Multiplies the clock, while frameDelta is the seconds in one host step; their product is how
    // far a frame moves through the clip.
    float speed;
    float frameDelta;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// HitFrameCase; failures then print the numbers instead of raw bytes.
void PrintTo(const HitFrameCase& c, std::ostream* os) { *os << "speed " << c.speed << ", step " << c.frameDelta; }
class HitFrame : public ::testing::TestWithParam<HitFrameCase> {};

TEST_P(HitFrame, FiresExactlyOncePerPlay) {
    // The frame length is a constructor argument that depends on the test parameter, so the
    // creature is made here and not used as the test's fixture. TestBody is pure virtual in
    // testing::Test and needs a body before the class can be instantiated.
    struct Fixture : CreatureModel {
        explicit Fixture(float d) : CreatureModel(d) {}
        void TestBody() override {}
    } f(GetParam().frameDelta);
    f.animator->speed = GetParam().speed;
    for (int play = 1; play <= 3; ++play) {
        f.animator->SetTrigger("Attack");
        ASSERT_GT(f.StepUntilIdle(), 0);
        // Two extra frames give a late duplicate the chance to show before the count is compared.
        f.host.Step(2);
        EXPECT_EQ(f.probe->Count("AttackComplete"), play);
    }
}

// The hit lies at 0.3 s of a 0.6 s clip. Steps of 1/60 s bring a frame boundary onto or right
// beside it, where it could fire twice or be missed. Steps of 2 s jump the whole clip at once.
// Speed 0.5 with 0.29 s moves 0.145 s a frame, so the hit falls between 0.29 and 0.435.
INSTANTIATE_TEST_SUITE_P(SpeedsAndSteps, HitFrame,
                         ::testing::Values(HitFrameCase{1.0f, 1.0f / 60}, HitFrameCase{0.5f, 1.0f / 60},
                                           HitFrameCase{3.0f, 1.0f / 60}, HitFrameCase{1.0f, 2.0f},
                                           HitFrameCase{3.0f, 2.0f}, HitFrameCase{0.5f, 0.29f}));

TEST(AnimatorEvents, LoopingClipFiresOncePerLoopPassedInOneFrame) {
    testing_support::HeadlessApp host(2.05f);
    AnimationSystem animation(host.app);
    Node* n = host.Scene().CreateNode("Beacon");
    auto* a = n->AddComponent<Animator>();
    a->SetController(Parse(R"({
      "clips": [ {"name": "Blink", "length": 0.5, "events": [ {"time": 0, "name": "On"}, {"time": 0.25, "name": "Off"} ]} ],
      "states": [ {"name": "Blink", "clip": "Blink", "loop": true} ] })"));
    auto* probe = n->AddComponent<EventProbe>();
    host.Step();  // 0 .. 2.05: passes at 0, 0.5, 1, 1.5, 2
    EXPECT_EQ(probe->Count("On"), 5);
    // Off passes at 0.25, 0.75, 1.25 and 1.75; the next, at 2.25, lies beyond this frame.
    EXPECT_EQ(probe->Count("Off"), 4);
    host.Step();  // 2.05 .. 4.1
    // Four more, at 2.5, 3, 3.5 and 4. The one at 2 belonged to the frame before and is not
    // repeated.
    EXPECT_EQ(probe->Count("On"), 9);
    EXPECT_EQ(probe->Count("Off"), 8);
}

TEST(AnimatorEvents, HandlerThatSwitchesTheNodeOffEndsTheAdvance) {
    // Static because a member function of a local class cannot use the enclosing function's
    // automatic variables.
    static int calls = 0;
    struct Switcher : Component {
        void OnAnimationEvent(std::string_view) override {
            ++calls;
            GetNode()->SetActive(false);
        }
    };
    testing_support::HeadlessApp host(1.0f);
    AnimationSystem animation(host.app);
    Node* n = host.Scene().CreateNode("Victim");
    auto* a = n->AddComponent<Animator>();
    a->SetController(Parse(R"({
      "clips": [ {"name": "Tick", "length": 0.1, "events": [ {"time": 0.05, "name": "Tick"} ]} ],
      "states": [ {"name": "Tick", "clip": "Tick", "loop": true} ] })"));
    n->AddComponent<Switcher>();
    // The second handler on the same node shows that delivery stops between components too, not
    // just between loops.
    n->AddComponent<Switcher>();
    host.Step();  // ten loops due, but the first handler stops the animator
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Animator::LiveCount(), 0u);
    host.Scene().Destroy(n);
    host.Step();
}

TEST(AnimatorEvents, AnAnimatorDestroyedByAnEarlierOnesHandlerDoesNotAdvance) {
    struct Killer : Component {
        Node* victim = nullptr;
        void OnAnimationEvent(std::string_view) override {
            if (victim) GetNode()->GetScene().DestroyImmediate(victim);
            victim = nullptr;
        }
    };
    testing_support::HeadlessApp host(0.1f);
    AnimationSystem animation(host.app);
    auto controller = Parse(R"({
      "clips": [ {"name": "Tick", "length": 1, "events": [ {"time": 0.05, "name": "Tick"} ]} ],
      "states": [ {"name": "Tick", "clip": "Tick", "loop": true} ] })");
    Node* first = host.Scene().CreateNode("First");
    first->AddComponent<Animator>()->SetController(controller);
    auto* killer = first->AddComponent<Killer>();
    Node* second = host.Scene().CreateNode("Second");
    second->AddComponent<Animator>()->SetController(controller);
    auto* probe = second->AddComponent<EventProbe>();
    probe->events.reserve(4);
    killer->victim = second;  // destroyed in the middle of the walk, before its turn
    // The step destroys second along with its probe, so the checks after it read only LiveCount
    // and leave those pointers alone.
    host.Step();
    EXPECT_EQ(Animator::LiveCount(), 1u);
    host.Step(3);
    EXPECT_EQ(Animator::LiveCount(), 1u);
}

namespace {

// A node whose animator drives the values and active flag of a cover below it.
struct CoverModel : ::testing::Test {
    // At 0.05 s a frame, a fade of 0.5 s takes ten frames. The members initialise in the order
    // written, so the app, the system and the parent node exist before what is built on them.
    testing_support::HeadlessApp host{0.05f};
    AnimationSystem animation{host.app};
    Node* fading = host.Scene().CreateNode("Fading");
    Node* coverNode = host.Scene().CreateNode("Cover", fading);
    Animator* a = fading->AddComponent<Animator>();
};

}  // namespace

// A component switched on by a pose, or handed a value, may give the animator
// another controller (or none): the advance ends there.
TEST_F(CoverModel, AHandlerThatTakesTheControllerAwayEndsThePose) {
    struct Taker : Component {
        Animator* animator = nullptr;
        int calls = 0;
        void OnAnimationValue(std::string_view, float) override {
            ++calls;
            animator->SetController(nullptr);
        }
    };
    auto* taker = coverNode->AddComponent<Taker>();
    taker->animator = a;
    a->SetController(Parse(R"({
      "clips": [ {"name": "In", "builder": "FadeIn", "target": "Cover", "length": 0.5} ],
      "states": [ {"name": "In", "clip": "In"} ] })"));
    // The first frame hands over a value and loses its controller in the middle of the pose; the
    // two after it must bring no further call.
    host.Step(3);
    EXPECT_EQ(taker->calls, 1);
    EXPECT_EQ(a->Controller(), nullptr);
}

TEST_F(CoverModel, FadeCoverSwitchesOnFadesAndSwitchesOff) {
    struct Cover : Component {
        // Equal to neither expected value, so a cover that was never handed an alpha fails the
        // checks.
        float alpha = -1;
        void OnAnimationValue(std::string_view channel, float v) override {
            if (channel == "Alpha") alpha = v;
        }
    };
    auto* cover = coverNode->AddComponent<Cover>();
    a->SetController(Parse(R"({
      "parameters": [ {"name": "FadeIn", "type": "trigger"}, {"name": "FadeOut", "type": "trigger"} ],
      "clips": [ {"name": "In", "builder": "FadeIn", "target": "Cover", "length": 0.5},
                 {"name": "Out", "builder": "FadeOut", "target": "Cover", "length": 0.5} ],
      "states": [ {"name": "Covered", "clip": "In"}, {"name": "In", "clip": "In"}, {"name": "Out", "clip": "Out"} ],
      "defaultState": "Covered",
      "anyState": [ {"to": "In", "conditions": [ {"parameter": "FadeIn"} ]},
                    {"to": "Out", "conditions": [ {"parameter": "FadeOut"} ]} ] })"));
    // Set before the first frame, so the default state Covered is left at once through anyState.
    a->SetTrigger("FadeOut");
    host.Step(5);
    // Five frames are 0.25 s, half of the clip, so the frame that takes the transition already
    // counts in full.
    EXPECT_NEAR(cover->alpha, 0.5f, 1e-4f);
    EXPECT_TRUE(coverNode->ActiveSelf());
    // Eleven frames in all make 0.55 s, past the end of the clip.
    host.Step(6);
    EXPECT_FALSE(coverNode->ActiveSelf()) << "the cover goes away when uncovered";
    // The animator sits on the parent, so switching the cover off does not stop it and it can
    // switch the cover on again.
    a->SetTrigger("FadeIn");
    host.Step();
    EXPECT_TRUE(coverNode->ActiveSelf());
    host.Step(10);
    EXPECT_NEAR(cover->alpha, 1.0f, 1e-4f);
}

// A node that the next state does not animate goes back to its bound pose:
// legs stop swinging when the creature stops, they do not freeze mid-stride.
TEST_F(CreatureModel, NodesTheNextStateLeavesAloneReturnToTheirBoundPose) {
    // The fixture has already set the controller, so this passes only if the bound pose is taken
    // after that call.
    legL->SetLocalEulerAngles({0, 15, 0});  // authored pose, kept under the run swing
    const glm::quat rest = legL->LocalRotation();
    // Angle in radians between the leg's present rotation and its rest, whatever the axis.
    auto offRest = [&] { return glm::angle(legL->LocalRotation() * glm::inverse(rest)); };
    animator->SetBool("Run", true);
    // Eight frames are about 0.133 s, just past a quarter of the 0.5 s cycle and beyond the 0.1 s
    // fade into Run.
    host.Step(8);  // mid-stride
    ASSERT_GT(offRest(), glm::radians(10.0f));
    animator->SetBool("Run", false);  // Idle drives only the body; cross-fade 0.1 s
    host.Step(10);
    ASSERT_TRUE(animator->IsInState("Idle"));
    EXPECT_LT(offRest(), 1e-3f) << "the cross-fade ends on the bound pose";

    animator->SetBool("Run", true);
    host.Step(8);
    ASSERT_GT(offRest(), glm::radians(10.0f));
    // The anyState transition to Death has no duration, and its clip targets only the body, so the
    // leg must be back at rest after a single frame.
    animator->SetTrigger("Death");  // a cut: no cross-fade
    host.Step();
    EXPECT_LT(offRest(), 1e-3f) << "a cut puts it back at once";
}
