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

namespace {

// Value tweens keep the caller's getter and setter as they are: once the
// pool has room, making one whose callbacks fit a function's inline buffer
// takes nothing from the heap (a wrapper around them would take two blocks).
TEST_F(TweenTest, ValueTweensTakeNoHeapBlockForTheirCallbacks) {
    float f = 0.0f;
    int i = 0;
    glm::vec2 v2(0.0f);
    glm::vec4 v4(0.0f);
    auto makeAll = [&] {
        Tween::Float([&f] { return f; }, [&f](float x) { f = x; }, 1.0f, 0.2f);
        Tween::Int([&i] { return i; }, [&i](int x) { i = x; }, 7, 0.2f);
        Tween::Vec2([&v2] { return v2; }, [&v2](glm::vec2 x) { v2 = x; }, glm::vec2(2.0f), 0.2f);
        Tween::Color([&v4] { return v4; }, [&v4](glm::vec4 x) { v4 = x; }, glm::vec4(1.0f), 0.2f);
        Tween::PunchVec2([&v2] { return v2; }, [&v2](glm::vec2 x) { v2 = x; }, glm::vec2(1.0f), 0.2f);
    };
    makeAll();
    Run(0.5f);  // all done: their slots are free for the next ones
    const long before = AllocationCount();
    makeAll();
    EXPECT_EQ(AllocationCount() - before, 0);
    Run(0.5f);
    EXPECT_EQ(f, 1.0f);
    EXPECT_EQ(i, 7);
    EXPECT_EQ(v4, glm::vec4(1.0f));
}

}  // namespace
