#include <string>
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

}  // namespace
