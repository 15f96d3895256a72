/*
 * Plays sequences of tweens, intervals, callbacks and nested sequences, and checks values and
 * event order at points along their timeline. Callbacks append to a log or bump a counter, so
 * order and repetition can be compared as well as positions. Run calls accumulate, and the
 * expected values follow from adding up the lengths of the children.
 */
#include <string>
#include <vector>

#include "TweenFixture.h"

namespace {
using engine::Ease;
using engine::LoopType;
using engine::Node;
using engine::Tween;

TEST_F(TweenTest, SequencePlaysTweensIntervalsAndCallbacksInOrder) {
    Node* n = MakeNode();
    std::vector<std::string> log;
    // The returned callback holds the log by reference and the text as a bare pointer, so the log
    // must outlive the sequence and the text should be a string literal.
    auto mark = [&](const char* what) { return [&log, what] { log.push_back(what); }; };
    Tween::Sequence()
        .AppendCallback(mark("begin"))
        .Append(Tween::MoveLocal(n, {1, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete(mark("first")))
        .AppendInterval(0.5f)
        .AppendCallback(mark("between"))
        .Append(Tween::MoveLocal(n, {3, 0, 0}, 1.0f).SetEase(Ease::Linear))
        .OnComplete(mark("done"));
    EXPECT_EQ(Tween::CountOn(n), 0);  // the moves belong to the sequence

    // The timeline is a move from 0 to 1.0 s, an interval to 1.5 s and a second move to 2.5 s. The
    // last Run reaches 2.6 s.
    Run(0.5f);
    EXPECT_NEAR(n->LocalPosition().x, 0.5f, 1e-3f);
    EXPECT_EQ(log, (std::vector<std::string>{"begin"}));
    Run(0.9f);  // 1.4 s: in the interval
    EXPECT_EQ(n->LocalPosition().x, 1.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"begin", "first"}));
    Run(0.6f);  // 2.0 s: second move half done, from where the first ended
    EXPECT_NEAR(n->LocalPosition().x, 2.0f, 1e-3f);
    EXPECT_EQ(log, (std::vector<std::string>{"begin", "first", "between"}));
    Run(0.6f);
    EXPECT_EQ(n->LocalPosition().x, 3.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"begin", "first", "between", "done"}));
}

TEST_F(TweenTest, SequenceStepsOverAWholeChildInOneLongFrame) {
    Node* n = MakeNode();
    std::vector<std::string> log;
    Tween::Sequence()
        .Append(Tween::ScaleLocal(n, 2.0f, 0.1f).OnComplete([&] { log.push_back("grown"); }))
        .AppendCallback([&] { log.push_back("called"); })
        .Append(Tween::MoveLocal(n, {0, 1, 0}, 0.1f));
    // One direct Advance is essential here, since Run would cut the second into 100 small steps.
    // This single step covers both 0.1 s tweens and the callback between them.
    tweens.Advance(1.0f);
    EXPECT_EQ(n->LocalScale(), glm::vec3(2.0f));
    EXPECT_EQ(n->LocalPosition(), glm::vec3(0, 1, 0));
    EXPECT_EQ(log, (std::vector<std::string>{"grown", "called"}));
}

TEST_F(TweenTest, EasedYoyoSequenceDriftsThereAndBack) {
    Node* n = MakeNode();
    n->SetLocalPosition({1, 1, 0});
    auto seq = Tween::Sequence()
                   .Append(Tween::Move(n, {1.5f, 0.5f, 0}, 2.0f).SetEase(Ease::Linear))
                   .SetEase(Ease::InOutSine)
                   .SetLoops(-1, LoopType::Yoyo);
    Run(0.5f);  // a quarter of the way in time, 14.6 % in distance (sine in-out)
    EXPECT_NEAR(n->Position().x, 1.0f + 0.5f * 0.146447f, 1e-3f);
    // At 2.0 s the first play is at its far end, and at 4.0 s the second has brought the node
    // back. At 5.0 s the third is halfway, where the sine ease gives 0.5, so x is 1 + 0.5 * 0.5 =
    // 1.25.
    Run(1.5f);
    ExpectNear(n->Position(), {1.5f, 0.5f, 0}, 1e-3f);
    Run(2.0f);
    ExpectNear(n->Position(), {1, 1, 0}, 1e-3f);
    Run(1.0f);
    EXPECT_NEAR(n->Position().x, 1.25f, 1e-3f);
    EXPECT_TRUE(seq.IsActive());
}

TEST_F(TweenTest, RestartLoopedSequenceReplaysCallbacksFromTheStartValues) {
    Node* n = MakeNode();
    int calls = 0;
    Tween::Sequence()
        .Append(Tween::MoveLocal(n, {2, 0, 0}, 1.0f).SetEase(Ease::Linear))
        .AppendCallback([&] { ++calls; })
        .SetLoops(3);
    // Each play lasts 1 s with the callback at its very end. At 1.5 s one play is complete and the
    // second is halfway from 0 to 2; at 3.5 s all three are over and x stays at 2.
    Run(1.5f);
    EXPECT_NEAR(n->LocalPosition().x, 1.0f, 1e-3f);
    EXPECT_EQ(calls, 1);
    Run(1.0f);
    EXPECT_NEAR(n->LocalPosition().x, 1.0f, 1e-3f);
    EXPECT_EQ(calls, 2);
    Run(1.0f);
    EXPECT_EQ(n->LocalPosition().x, 2.0f);
    EXPECT_EQ(calls, 3);
}

TEST_F(TweenTest, NestedSequenceAndChildDelaysTakeTheirPlaceInTheTimeline) {
    Node* n = MakeNode();
    std::vector<std::string> log;
    // The inner timeline is an interval to 0.5 s, the callback, a delay to 0.9 s and the shrink to
    // 1.0 s. The child's delay therefore counts towards the length of the sequence.
    auto inner = Tween::Sequence()
                     .AppendInterval(0.5f)
                     .AppendCallback([&] { log.push_back("inner"); })
                     .Append(Tween::ScaleLocal(n, 0.5f, 0.1f).SetDelay(0.4f));  // waits 0.4 s, then shrinks
    Tween::Sequence()
        .Append(inner)
        .AppendCallback([&] { log.push_back("outer"); })
        .OnComplete([&] { log.push_back("done"); });
    Run(0.55f);
    EXPECT_EQ(log, (std::vector<std::string>{"inner"}));
    Run(0.3f);  // 0.85 s: still in the child's delay
    EXPECT_EQ(n->LocalScale(), glm::vec3(1.0f));
    Run(0.2f);  // 1.05 s: past the inner sequence's end at 1.0 s
    EXPECT_EQ(n->LocalScale(), glm::vec3(0.5f));
    EXPECT_EQ(log, (std::vector<std::string>{"inner", "outer", "done"}));
}

TEST_F(TweenTest, SequenceGoesOnWhenAChildsNodeIsDestroyed) {
    Node* doomed = MakeNode("doomed");
    Node* other = MakeNode("other");
    bool done = false;
    Tween::Sequence()
        .Append(Tween::MoveLocal(doomed, {1, 0, 0}, 0.5f))
        .Append(Tween::MoveLocal(other, {1, 0, 0}, 0.5f))
        .OnComplete([&] { done = true; });
    Run(0.2f);
    scene.Destroy(doomed);
    scene.FlushDestroyed();
    // Makes 1.1 s in all, enough for both 0.5 s moves even if the time of the dead child is still
    // waited out.
    Run(0.9f);
    EXPECT_EQ(other->LocalPosition(), glm::vec3(1, 0, 0));
    EXPECT_TRUE(done);
}

}  // namespace
