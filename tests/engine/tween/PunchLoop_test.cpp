/*
 * Steps punches and looped tweens frame by frame and compares the values against the shape each
 * should trace. The punch tests sample the scale after every frame and look at its peaks, its
 * bounds and its resting value. The loop tests stop at chosen moments inside a play, so
 * consecutive Run calls add up and each expectation depends on the total time so far.
 */
#include <algorithm>
#include <vector>

#include "TweenFixture.h"

namespace {
using engine::Ease;
using engine::LoopType;
using engine::Node;
using engine::Tween;

struct PunchCase {
    int vibrato;
    float elasticity;
    Ease ease;
};

TEST_F(TweenTest, PunchSwingsVibratoTimesAndEndsExactlyAtTheStart) {
    const PunchCase cases[] = {
        {1, 1.0f, Ease::Linear}, {4, 0.0f, Ease::Linear}, {6, 1.0f, Ease::Linear},
        {8, 1.0f, Ease::OutQuad}, {5, 1.0f, Ease::InOutSine},
        {6, 2.0f, Ease::Linear},  // elasticity above 1 acts as 1
    };
    for (const PunchCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "vibrato " << c.vibrato << " elasticity " << c.elasticity);
        Node* n = MakeNode();
        const glm::vec3 start(1.5f, 2.0f, 0.5f);
        n->SetLocalScale(start);
        Tween::PunchScale(n, glm::vec3(0.3f), 1.0f, c.vibrato, c.elasticity).SetEase(c.ease);
        std::vector<float> xs = SampleEachFrame(1.0f, [n] { return n->LocalScale().x; });

        int forwardPeaks = 0;
        float lowest = start.x, highest = start.x;
        // The first and last samples are skipped because a peak is judged against both neighbours.
        // The strict test on the left and the loose one on the right count a flat top of two equal
        // samples once.
        for (size_t i = 1; i + 1 < xs.size(); ++i) {
            if (xs[i] > start.x && xs[i] > xs[i - 1] && xs[i] >= xs[i + 1]) ++forwardPeaks;
            lowest = std::min(lowest, xs[i]);
            highest = std::max(highest, xs[i]);
        }
        EXPECT_EQ(forwardPeaks, c.vibrato);
        // With a punch of 0.3, the highest swing must pass half of it (0.15) yet never exceed the
        // whole, apart from rounding.
        EXPECT_GT(highest, start.x + 0.15f);
        EXPECT_LE(highest, start.x + 0.3f + 1e-5f);
        if (c.elasticity <= 0.0f)
            EXPECT_GE(lowest, start.x - 1e-6f);  // never swings back past the start
        else
            EXPECT_LT(lowest, start.x - 0.05f);
        EXPECT_EQ(n->LocalScale(), start);  // exactly, not nearly
        EXPECT_EQ(Tween::CountOn(n), 0);
    }
}

// An overshooting ease runs the punch's clock past its end early: the punch
// settles before the duration is over, and still ends exactly at the start.
TEST_F(TweenTest, PunchWithABackEaseSettlesExactlyAtTheStart) {
    Node* n = MakeNode();
    n->SetLocalScale(glm::vec3(0.7f));
    Tween::PunchScale(n, glm::vec3(0.1f), 1.2f, 6, 1.0f).SetEase(Ease::OutBack);
    std::vector<float> xs = SampleEachFrame(1.2f, [n] { return n->LocalScale().x; });
    // The full punch would reach 0.8, so 0.75 asks for half of it and shows that the scale really
    // moved before settling.
    EXPECT_GT(*std::max_element(xs.begin(), xs.end()), 0.75f);
    EXPECT_EQ(n->LocalScale(), glm::vec3(0.7f));
}

TEST_F(TweenTest, RestartLoopsPlayFromTheStartEachTime) {
    Node* n = MakeNode();
    int completions = 0;
    Tween::MoveLocal(n, {1, 0, 0}, 1.0f).SetEase(Ease::Linear).SetLoops(3).OnComplete([&] { ++completions; });
    // 1.25 s is a quarter into the second play, and the next second lands at the same place in the
    // third. The last 0.8 s brings the total to 3.05 s, past the end of all three.
    Run(1.25f);
    EXPECT_NEAR(n->LocalPosition().x, 0.25f, 1e-3f);
    Run(1.0f);
    EXPECT_NEAR(n->LocalPosition().x, 0.25f, 1e-3f);
    EXPECT_EQ(completions, 0);
    Run(0.8f);
    EXPECT_EQ(n->LocalPosition().x, 1.0f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, YoyoPlaysBackAndForth) {
    struct YoyoCase {
        int plays;
        float endX;
    };
    for (YoyoCase c : {YoyoCase{2, 0.0f}, YoyoCase{3, 2.0f}}) {
        SCOPED_TRACE(c.plays);
        Node* n = MakeNode();
        int completions = 0;
        Tween::MoveLocal(n, {2, 0, 0}, 1.0f).SetEase(Ease::OutQuad).SetLoops(c.plays, LoopType::Yoyo).OnComplete([&] {
            ++completions;
        });
        Run(0.25f);
        float forward = n->LocalPosition().x;
        EXPECT_NEAR(forward, 2.0f * 0.4375f, 1e-3f);
        Run(1.5f);  // 0.75 s into the backward play: the mirror of the forward quarter
        EXPECT_NEAR(n->LocalPosition().x, forward, 1e-3f);
        // Brings the total to 0.1 s past the last play: 0.35 s more for two plays, 1.35 s for
        // three. An even count ends back at 0, an odd one at the far end, 2.
        Run(float(c.plays) - 1.75f + 0.1f);
        EXPECT_EQ(n->LocalPosition().x, c.endX);
        EXPECT_EQ(completions, 1);
    }
}

TEST_F(TweenTest, EndlessYoyoNeverCompletes) {
    Node* n = MakeNode();
    bool completed = false;
    Tween::ScaleLocal(n, 1.2f, 1.0f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo).OnComplete([&] {
        completed = true;
    });
    Run(41.0f);  // 41 plays: on the way out again, at the far end
    EXPECT_NEAR(n->LocalScale().x, 1.2f, 1e-3f);
    Run(1.0f);
    // The 42nd play runs backward, so 42 s is back at the starting scale.
    EXPECT_NEAR(n->LocalScale().x, 1.0f, 1e-3f);
    EXPECT_FALSE(completed);
    EXPECT_EQ(Tween::CountOn(n), 1);
}

}  // namespace
