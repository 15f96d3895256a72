/*
 * Runs each kind of tween against a real target and checks where it ends and, for some, the path
 * it takes. Node tweens are checked through the local or world transform, value tweens through
 * variables captured by their getter and setter, and anchored tweens through a small component.
 * Most expectations are taken shortly after the nominal duration, so that the final frame has
 * certainly been applied.
 */
#include <functional>
#include <string>
#include <vector>

#include "TweenFixture.h"

namespace {
using engine::Ease;
using engine::Node;
using engine::Tween;
using engine::TweenHandle;

// Each node tween lands exactly on its end value after its duration and
// reports completion once.
struct EndCase {
    const char* name;
    // Returns the handle so that the shared loop can attach its own completion counter to any kind
    // of tween.
    std::function<TweenHandle(Node*)> make;
    std::function<void(Node*)> check;
};

TEST_F(TweenTest, NodeTweensLandOnTheirEndValues) {
    const std::vector<EndCase> cases = {
        {"MoveLocal", [](Node* n) { return Tween::MoveLocal(n, {1, 2, 3}, 0.5f); },
         [](Node* n) { ExpectNear(n->LocalPosition(), {1, 2, 3}); }},
        {"MoveLocalY keeps x and z", [](Node* n) { return Tween::MoveLocalY(n, 4.0f, 0.5f); },
         [](Node* n) { ExpectNear(n->LocalPosition(), {5, 4, -1}); }},
        {"ScaleLocal", [](Node* n) { return Tween::ScaleLocal(n, 2.5f, 0.5f); },
         [](Node* n) { ExpectNear(n->LocalScale(), glm::vec3(2.5f)); }},
        {"RotateLocal", [](Node* n) { return Tween::RotateLocal(n, {0, 90, 0}, 0.5f); },
         [](Node* n) { EXPECT_LT(AngleBetween(n->LocalRotation(), engine::QuatFromEuler({0, 90, 0})), 0.01f); }},
        {"JumpLocal", [](Node* n) { return Tween::JumpLocal(n, {0, 0, 4}, 1.5f, 2, 0.5f).SetEase(Ease::OutBack); },
         [](Node* n) { ExpectNear(n->LocalPosition(), {0, 0, 4}); }},
        {"PunchScale", [](Node* n) { return Tween::PunchScale(n, glm::vec3(0.3f), 0.5f, 6, 1.0f); },
         [](Node* n) { EXPECT_EQ(n->LocalScale(), glm::vec3(1.0f)); }},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = MakeNode();
        // The nonzero x and z let the MoveLocalY case show that it leaves the other axes alone:
        // only y changes, giving (5, 4, -1).
        n->SetLocalPosition({5, 0, -1});
        int completions = 0;
        c.make(n).OnComplete([&] { ++completions; });
        Run(0.25f);
        EXPECT_EQ(completions, 0);
        // The total is now 0.55 s, just past the 0.5 s that every case lasts.
        Run(0.3f);
        c.check(n);
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(Tween::CountOn(n), 0);
    }
}

TEST_F(TweenTest, WorldMoveUnderAMovedParentReachesTheWorldPoint) {
    Node* parent = MakeNode("parent");
    parent->SetLocalPosition({10, 0, 0});
    parent->SetLocalScale(glm::vec3(2.0f));
    Node* child = scene.CreateNode("child", parent);
    Tween::Move(child, {1, 1, 1}, 0.2f);
    Run(0.3f);
    ExpectNear(child->Position(), {1, 1, 1});
    // The parent sits at x = 10 with scale 2, so local x is (1 - 10) / 2 = -4.5, and y and z are 1
    // / 2 = 0.5.
    ExpectNear(child->LocalPosition(), {-4.5f, 0.5f, 0.5f});
}

TEST_F(TweenTest, StartValuesAreTakenWhenTheTweenStartsNotWhenItIsMade) {
    Node* n = MakeNode();
    Tween::MoveLocal(n, {10, 0, 0}, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    n->SetLocalPosition({2, 0, 0});  // set up after creating the tween, as game code does
    Run(0.3f);
    ExpectNear(n->LocalPosition(), {2, 0, 0});  // untouched during the delay
    n->SetLocalPosition({4, 0, 0});
    Run(0.7f);  // 0.5 s into the move from 4
    // Starting from 4, half of the 6 units to 10 gives 7. One frame covers 0.06 units, so the
    // tolerance of 0.05 does not hide a slip of a whole frame.
    ExpectNear(n->LocalPosition(), {7, 0, 0}, 0.05f);
}

TEST_F(TweenTest, RotationTakesTheShortestRoute) {
    Node* n = MakeNode();
    n->SetLocalEulerAngles({0, 30, 0});
    // (360, 360, 0) is no turn at all: the node turns back 30 degrees, not round the long way.
    Tween::RotateLocal(n, {360, 360, 0}, 0.5f);
    float last = AngleBetween(n->LocalRotation(), glm::quat(1, 0, 0, 0));
    // Sixty frames are 0.6 s, past the end of the turn. The angle to the identity may never grow
    // on the way, which a turn the long way round would break; the small slack absorbs rounding in
    // the angle.
    for (int i = 0; i < 60; ++i) {
        tweens.Advance(kStep);
        float now = AngleBetween(n->LocalRotation(), glm::quat(1, 0, 0, 0));
        EXPECT_LE(now, last + 1e-3f);
        last = now;
    }
    EXPECT_LT(last, 0.01f);
}

TEST_F(TweenTest, LookAtTurnsForwardTowardThePoint) {
    Node* n = MakeNode();
    Tween::LookAt(n, {0, 5, 5}, 0.2f);
    Run(0.3f);
    ExpectNear(n->Forward(), glm::normalize(glm::vec3(0, 5, 5)));
}

TEST_F(TweenTest, VerticalOnlyLookAtKeepsTheTilt) {
    Node* n = MakeNode();
    n->SetLocalEulerAngles({20, 0, 0});
    // Seen from above, the point lies straight along +x, hence the expected yaw of 90 degrees. Its
    // height of 8 would change the pitch if it were not ignored, so the tilt of 20 must survive.
    Tween::LookAt(n, {10, 8, 0}, 0.2f, true);
    Run(0.3f);
    glm::vec3 euler = n->LocalEulerAngles();
    EXPECT_NEAR(euler.x, 20.0f, 0.01f);
    EXPECT_NEAR(euler.y, 90.0f, 0.01f);
    EXPECT_NEAR(euler.z, 0.0f, 0.01f);
}

TEST_F(TweenTest, JumpHopsTheGivenHeightAndLandsBetweenHops) {
    Node* n = MakeNode();
    // Two hops share the 4 units and the 1 s, so each covers 2 units in 0.5 s. The linear ease
    // makes time and distance match: the apexes fall at 0.25 s and 0.75 s, the first landing at
    // 0.5 s.
    Tween::JumpLocal(n, {4, 0, 0}, 1.5f, 2, 1.0f).SetEase(Ease::Linear);
    Run(0.25f);  // apex of the first hop
    ExpectNear(n->LocalPosition(), {1.0f, 1.5f, 0}, 1e-3f);
    Run(0.25f);  // first landing
    ExpectNear(n->LocalPosition(), {2.0f, 0.0f, 0}, 1e-3f);
    Run(0.25f);
    EXPECT_NEAR(n->LocalPosition().y, 1.5f, 1e-3f);
}

TEST_F(TweenTest, ValueTweensThroughGetterAndSetter) {
    float fov = 60.0f;
    int level = 0;
    std::vector<int> levels;
    glm::vec4 colour(1, 0, 0, 1);
    Tween::Float([&] { return fov; }, [&](float v) { fov = v; }, 25.0f, 0.5f).SetEase(Ease::Linear);
    // The setter records every value written, not just the last, so the range check at the end
    // covers the whole run.
    Tween::Int([&] { return level; }, [&](int v) { levels.push_back(level = v); }, 3, 0.5f).SetEase(Ease::Linear);
    Tween::Color([&] { return colour; }, [&](glm::vec4 c) { colour = c; }, {0, 0, 1, 0}, 0.5f).SetEase(Ease::Linear);
    // Halfway, the first value is 60 - 35 / 2 = 42.5. Red and alpha both go from 1 to 0 and stand
    // at 0.5.
    Run(0.25f);
    EXPECT_NEAR(fov, 42.5f, 1e-3f);
    EXPECT_NEAR(colour.x, 0.5f, 1e-3f);
    EXPECT_NEAR(colour.w, 0.5f, 1e-3f);
    Run(0.3f);
    EXPECT_EQ(fov, 25.0f);
    EXPECT_EQ(colour, glm::vec4(0, 0, 1, 0));
    EXPECT_EQ(level, 3);
    for (int v : levels) EXPECT_TRUE(v >= 0 && v <= 3) << v;  // whole numbers, rounded on the way
}

// A stand-in for the UI rect: anything with an anchored position.
struct FakeRect : engine::Component {
    glm::vec2 anchored{0.0f};
    // The anchored tweens read and write the position through this getter and the setter below, so
    // both names are part of what they need from a rect.
    glm::vec2 AnchoredPosition() const { return anchored; }
    void SetAnchoredPosition(glm::vec2 p) { anchored = p; }
};

TEST_F(TweenTest, AnchoredPositionTweensTargetTheRectsNode) {
    Node* n = MakeNode();
    FakeRect* rect = n->AddComponent<FakeRect>();
    rect->anchored = {5, 5};
    Tween::AnchorPos(rect, {100, 50}, 0.3f);
    // The tween was given the component, yet it is counted on the node that owns it, so node
    // lookups reach it too.
    EXPECT_EQ(Tween::CountOn(n), 1);
    Run(0.4f);
    EXPECT_EQ(rect->anchored, glm::vec2(100, 50));

    Tween::PunchAnchorPos(rect, {0, 16}, 0.6f, 8, 2.0f);
    // A third of the way through the punch the rect must be off its rest position. At 0.7 s the
    // 0.6 s punch is over and the position must match exactly, not nearly.
    Run(0.2f);
    EXPECT_NE(rect->anchored, glm::vec2(100, 50));
    Run(0.5f);
    EXPECT_EQ(rect->anchored, glm::vec2(100, 50));
}

}  // namespace
