// Off screen an animator leaves out the poses of parts that only draw, and
// nothing else: two twins, one seen and one not, must agree on everything
// gameplay can read, frame by frame.
#include <gtest/gtest.h>

#include <cstring>
#include <typeindex>

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorControllerJson.h"
#include "CreatureController.h"
#include "support/HeadlessApp.h"

using namespace engine;

namespace {


// Stands for a mesh: counted as picture-only below.
struct Drawn : Component {};
// Stands for a trigger volume gameplay reads.
struct Volume : Component {};
struct EventLog : Component {
    std::vector<std::string> events;
    void OnAnimationEvent(std::string_view name) override { events.emplace_back(name); }
};

struct Twin {
    Node *root, *model, *body, *legL, *foot, *legR;
    Animator* animator;
    EventLog* log;
};

bool SamePose(const Node* a, const Node* b) {
    return std::memcmp(&a->LocalPosition(), &b->LocalPosition(), sizeof(glm::vec3)) == 0 &&
           std::memcmp(&a->LocalRotation(), &b->LocalRotation(), sizeof(glm::quat)) == 0 &&
           std::memcmp(&a->LocalScale(), &b->LocalScale(), sizeof(glm::vec3)) == 0;
}

class OffScreen : public ::testing::Test {
protected:
    OffScreen() {
        Animator::CountAsPicture(typeid(Drawn));
        std::string error;
        controller = ParseAnimatorController(kCreature, "animation/creature.json", error);
        EXPECT_TRUE(controller) << error;
        seen = Make("Seen");
        unseen = Make("Unseen");
        unseen.root->SetSeen(false);
    }
    Twin Make(const char* name) {
        Scene& s = host.Scene();
        Twin t;
        t.root = s.CreateNode(name);
        t.root->SetBoundsRoot(true);
        t.model = s.CreateNode("Model", t.root);
        t.body = s.CreateNode("Body", t.model);  // a bare joint holding a part that only draws: may stay unposed
        t.body->SetLocalPosition({0, 1, 0});
        s.CreateNode("Belly", t.body)->AddComponent<Drawn>();
        t.legL = s.CreateNode("LegL", t.model);  // draws, but a bare point hangs below it
        t.legL->AddComponent<Drawn>();
        t.foot = s.CreateNode("Foot", t.legL);
        t.legR = s.CreateNode("LegR", t.model);  // draws and carries a volume
        t.legR->AddComponent<Drawn>();
        t.legR->AddComponent<Volume>();
        t.animator = t.model->AddComponent<Animator>();
        t.animator->SetController(controller);
        t.log = t.model->AddComponent<EventLog>();
        return t;
    }
    void Both(void (*act)(Animator&)) {
        act(*seen.animator);
        act(*unseen.animator);
    }

    testing_support::HeadlessApp host;
    AnimationSystem animation{host.app};
    std::shared_ptr<AnimatorController> controller;
    Twin seen, unseen;
};

}  // namespace

TEST_F(OffScreen, OnlyPartsThatOnlyDrawGoUnposedAndGameplayAgreesFrameByFrame) {
    const glm::vec3 bodyRest = unseen.body->LocalPosition();
    size_t skipped = 0;
    for (int frame = 0; frame < 240; ++frame) {
        if (frame == 20) Both([](Animator& a) { a.SetBool("Run", true); });
        if (frame == 90) Both([](Animator& a) { a.SetTrigger("Attack"); });
        if (frame == 150) Both([](Animator& a) { a.SetBool("Run", false); });
        host.Step();
        SCOPED_TRACE(frame);
        ASSERT_EQ(seen.animator->CurrentStateName(), unseen.animator->CurrentStateName());
        ASSERT_EQ(seen.animator->NormalizedTime(), unseen.animator->NormalizedTime());
        ASSERT_EQ(seen.animator->InTransition(), unseen.animator->InTransition());
        ASSERT_TRUE(SamePose(seen.legL, unseen.legL)) << "a bare leaf below it: an anchor gameplay may read";
        ASSERT_TRUE(SamePose(seen.legR, unseen.legR)) << "it carries a volume";
        ASSERT_EQ(seen.animator->SkippedPoses(), 0u);
        skipped += unseen.animator->SkippedPoses();
    }
    EXPECT_EQ(seen.log->events, unseen.log->events);
    EXPECT_FALSE(seen.log->events.empty()) << "the attack's hit fired";
    EXPECT_GT(skipped, 100u);
    EXPECT_EQ(unseen.body->LocalPosition(), bodyRest) << "the body only draws: left where it was bound";
    EXPECT_FALSE(SamePose(seen.body, unseen.body));

    // The picture asks for the owed poses before it draws the twin again.
    Animator::WriteOwedPoses(*unseen.root);
    EXPECT_TRUE(SamePose(seen.body, unseen.body));
    EXPECT_TRUE(SamePose(seen.legL, unseen.legL));
}

TEST_F(OffScreen, SeenAgainItPosesEverythingAndAnAnimatorOutsideAnyBoundsRootAlwaysDoes) {
    for (int frame = 0; frame < 30; ++frame) host.Step();
    EXPECT_FALSE(SamePose(seen.body, unseen.body));
    unseen.root->SetSeen(true);
    host.Step();
    EXPECT_TRUE(SamePose(seen.body, unseen.body));
    EXPECT_EQ(unseen.animator->SkippedPoses(), 0u);

    // Without a bounds root above there is no picture to ask: always posed.
    unseen.root->SetSeen(false);
    unseen.root->SetBoundsRoot(false);
    for (int frame = 0; frame < 30; ++frame) host.Step();
    EXPECT_TRUE(SamePose(seen.body, unseen.body));
    EXPECT_EQ(unseen.animator->SkippedPoses(), 0u);
}

TEST_F(OffScreen, AVolumeAttachedBelowAJointLaterHasTheJointPosedAgain) {
    for (int frame = 0; frame < 10; ++frame) host.Step();
    ASSERT_GT(unseen.animator->SkippedPoses(), 0u);
    Node* belly = unseen.body->Find("Belly");
    belly->AddComponent<Volume>();  // a trigger carried by the body now: gameplay reads where it is
    for (int frame = 0; frame < 10; ++frame) host.Step();
    EXPECT_EQ(unseen.animator->SkippedPoses(), 0u);
    EXPECT_TRUE(SamePose(seen.body, unseen.body));
}

// The bounds root is remembered between advances; moving out from under it,
// the old root going away, or a nearer root marked between must all be seen.
TEST_F(OffScreen, MovedUnderAnotherRootItFollowsThatRootsPicture) {
    for (int frame = 0; frame < 10; ++frame) host.Step();
    ASSERT_GT(unseen.animator->SkippedPoses(), 0u);
    Node* lonely = host.Scene().CreateNode("Lonely");  // seen, and a bounds root of its own
    lonely->SetBoundsRoot(true);
    unseen.model->SetParent(lonely, false);
    host.Scene().DestroyImmediate(unseen.root);  // the root it was found under is gone
    host.Step();
    EXPECT_EQ(unseen.animator->SkippedPoses(), 0u);
    EXPECT_TRUE(SamePose(seen.body, unseen.body));

    // A root marked between the animator and the one it knows takes over.
    seen.model->SetBoundsRoot(true);
    seen.model->SetSeen(false);
    host.Step();
    EXPECT_GT(seen.animator->SkippedPoses(), 0u);
    seen.model->SetBoundsRoot(false);
    host.Step();
    EXPECT_EQ(seen.animator->SkippedPoses(), 0u) << "the root above it, seen, counts again";
}
