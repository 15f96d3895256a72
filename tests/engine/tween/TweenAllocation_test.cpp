// Steady tween frames must not allocate: counts every operator new of this
// test binary while frames of live tweens advance.
#include "TweenFixture.h"
#include "support/AllocationCounter.h"

namespace {
using engine::Ease;
using engine::LoopType;
using engine::Tween;

TEST_F(TweenTest, LiveTweenFramesAllocateNothing) {
    float value = 0.0f;
    for (int i = 0; i < 300; ++i) {
        engine::Node* n = MakeNode();
        Tween::MoveLocal(n, {1, 0, 0}, 1.0f).SetLoops(-1, LoopType::Yoyo);
        Tween::PunchScale(n, glm::vec3(0.2f), 0.7f, 6).SetLoops(-1);
        Tween::RotateLocal(n, {0, 180, 0}, 0.9f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
        Tween::Sequence()
            .Append(Tween::JumpLocal(n, {0, 0, 2}, 1.0f, 2, 0.5f))
            .AppendInterval(0.2f)
            .AppendCallback([&value] { value += 1.0f; })
            .SetLoops(-1, LoopType::Yoyo);
    }
    Tween::Float([&] { return value; }, [&](float v) { value = v; }, 10.0f, 0.3f);  // completes and is freed
    Run(0.5f);  // everything has started and taken its start values
    ASSERT_GT(AllocationCount(), 0);  // the counter sees the set-up above
    long before = AllocationCount();
    Run(3.0f);
    EXPECT_EQ(AllocationCount() - before, 0);
    EXPECT_EQ(tweens.ActiveCount(), 1200u);
}

}  // namespace
