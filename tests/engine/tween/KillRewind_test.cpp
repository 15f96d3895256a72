#include <string>
#include <utility>
#include <vector>

#include "TweenFixture.h"

namespace {
using engine::Ease;
using engine::LoopType;
using engine::Node;
using engine::Tween;

TEST_F(TweenTest, KillStopsWhereItIsAndNeverCompletes) {
    Node* n = MakeNode();
    Node* bystander = MakeNode();
    int killedCompletions = 0, completions = 0;
    Tween::MoveLocal(n, {1, 0, 0}, 1.0f).OnComplete([&] { ++killedCompletions; });
    Tween::ScaleLocal(n, 3.0f, 1.0f).OnComplete([&] { ++killedCompletions; });
    Tween::MoveLocal(bystander, {1, 0, 0}, 1.0f).OnComplete([&] { ++completions; });
    Run(0.5f);
    glm::vec3 frozen = n->LocalPosition();
    EXPECT_EQ(Tween::Kill(n), 2);
    EXPECT_EQ(Tween::CountOn(n), 0);
    Run(1.0f);
    EXPECT_EQ(n->LocalPosition(), frozen);
    EXPECT_EQ(killedCompletions, 0);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(bystander->LocalPosition(), glm::vec3(1, 0, 0));
}

TEST_F(TweenTest, KillLeavesSequencesWithoutThatTargetAlone) {
    Node* n = MakeNode();
    auto seq = Tween::Sequence().Append(Tween::MoveLocal(n, {1, 0, 0}, 1.0f));
    auto owned = Tween::Sequence().Append(Tween::MoveLocal(MakeNode(), {1, 0, 0}, 1.0f)).SetTarget(n);
    Tween::PunchScale(n, glm::vec3(0.2f), 0.3f);
    EXPECT_EQ(Tween::Kill(n), 2);  // the punch, and the sequence given the node as target
    EXPECT_TRUE(seq.IsActive());
    EXPECT_FALSE(owned.IsActive());
    Run(1.1f);
    EXPECT_EQ(n->LocalPosition(), glm::vec3(1, 0, 0));
}

TEST_F(TweenTest, RewindPutsBackTheEarliestStartValues) {
    Node* n = MakeNode();
    n->SetLocalScale(glm::vec3(1.0f));
    int completions = 0;
    Tween::ScaleLocal(n, 2.0f, 1.0f).OnComplete([&] { ++completions; });
    Run(0.5f);
    Tween::PunchScale(n, glm::vec3(0.5f), 1.0f).OnComplete([&] { ++completions; });  // stacked on the same scale
    Run(0.3f);
    EXPECT_EQ(Tween::Rewind(n), 2);
    EXPECT_EQ(n->LocalScale(), glm::vec3(1.0f));
    Run(1.0f);
    EXPECT_EQ(n->LocalScale(), glm::vec3(1.0f));
    EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, RewindDuringAPendingDelayCancelsTheTween) {
    Node* n = MakeNode();
    n->SetLocalScale(glm::vec3(1.0f));
    Tween::ScaleLocal(n, 0.15f, 0.4f).SetDelay(0.4f);
    Run(0.2f);
    EXPECT_EQ(Tween::Rewind(n), 1);
    n->SetLocalScale(glm::vec3(2.0f));  // what the caller does next is not undone later
    Run(1.0f);
    EXPECT_EQ(n->LocalScale(), glm::vec3(2.0f));
}

TEST_F(TweenTest, RewindInALaterYoyoPlayGoesBackToTheFirstStart) {
    Node* n = MakeNode();
    n->SetLocalPosition({0, 1, 0});
    Tween::MoveLocal(n, {0, 3, 0}, 0.5f).SetLoops(-1, LoopType::Yoyo);
    Run(1.3f);
    Tween::Rewind(n);
    EXPECT_EQ(n->LocalPosition(), glm::vec3(0, 1, 0));
}

TEST_F(TweenTest, RewindOfATargetedSequenceRestoresEveryChild) {
    Node* n = MakeNode();
    Node* part = scene.CreateNode("part", n);
    Tween::Sequence()
        .Append(Tween::MoveLocal(n, {4, 0, 0}, 0.2f))
        .Append(Tween::RotateLocal(part, {0, 90, 0}, 0.2f))
        .Append(Tween::MoveLocal(n, {8, 0, 0}, 0.2f))
        .SetTarget(n);
    Run(0.5f);
    EXPECT_EQ(Tween::Rewind(n), 1);
    EXPECT_EQ(n->LocalPosition(), glm::vec3(0.0f));
    EXPECT_LT(AngleBetween(part->LocalRotation(), glm::quat(1, 0, 0, 0)), 0.01f);
}

// Kill, Rewind and CountOn find a tween by the node it was last seen moving
// unless told its target changed: a target pointed elsewhere at any point of
// the frame is found under the new node and no longer under the old one.
TEST_F(TweenTest, LookupsByNodeFollowATargetPointedElsewhere) {
    enum class When { BeforeItsFirstPass, AfterOthersWereMade, AfterAPass, InACallbackOfAPass };
    struct Case {
        const char* name;
        When when;
    };
    const Case cases[] = {
        {"made and pointed elsewhere before any pass", When::BeforeItsFirstPass},
        {"pointed elsewhere after later tweens were made", When::AfterOthersWereMade},
        {"pointed elsewhere between passes", When::AfterAPass},
        {"pointed elsewhere by a completion callback of a pass", When::InACallbackOfAPass},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* first = MakeNode("first");
        Node* second = MakeNode("second");
        Node* bystander = MakeNode("bystander");
        Tween::MoveLocal(bystander, {1, 0, 0}, 5.0f);
        // Tweens on the first node and on the second, as the lookups count them.
        auto counts = [&] { return std::pair(Tween::CountOn(first), Tween::CountOn(second)); };
        auto moved = Tween::ScaleLocal(first, 2.0f, 5.0f);
        if (c.when == When::BeforeItsFirstPass) moved.SetTarget(second);
        Tween::MoveLocal(first, {0, 1, 0}, 5.0f);  // stays on the first node
        if (c.when == When::AfterOthersWereMade) moved.SetTarget(second);
        if (c.when == When::BeforeItsFirstPass || c.when == When::AfterOthersWereMade) {
            EXPECT_EQ(counts(), std::pair(1, 1));
        }
        Run(0.1f);
        if (c.when == When::AfterAPass) moved.SetTarget(second);
        if (c.when == When::InACallbackOfAPass) {
            Tween::MoveLocal(bystander, {0, 0, 1}, kStep).OnComplete([&] { moved.SetTarget(second); });
            tweens.Advance(kStep);  // ends it: the callback runs after the moved tween was seen in this pass
        }
        EXPECT_EQ(counts(), std::pair(1, 1));
        Run(0.1f);  // a pass lists the new node beside the tween
        EXPECT_EQ(counts(), std::pair(1, 1));
        EXPECT_EQ(Tween::Kill(second), 1);
        EXPECT_FALSE(moved.IsActive());
        EXPECT_EQ(Tween::Rewind(first), 1);
        EXPECT_EQ(first->LocalPosition(), glm::vec3(0.0f));
        EXPECT_EQ(Tween::Kill(bystander), 1);
        Run(0.02f);
        EXPECT_EQ(tweens.ActiveCount(), 0u);
    }
}

}  // namespace
