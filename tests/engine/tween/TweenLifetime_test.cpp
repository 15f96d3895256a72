/*
 * Checks when tweens end without completing and what their handles may still do afterwards. Tweens
 * stop when their node or component is destroyed, when the scene is reloaded, or when they have no
 * node at all. Handles are exercised after their tween has finished, after its slot has been
 * reused and after its manager is gone. One test drives the tweens through a whole headless app
 * instead of stepping the manager by hand.
 */
#include <vector>

#include "TweenFixture.h"
#include "engine/app/App.h"

namespace {
using engine::Ease;
using engine::Node;
using engine::Tween;
using engine::TweenHandle;

TEST_F(TweenTest, TweenOnADestroyedNodeStopsSilently) {
    Node* n = MakeNode();
    bool completed = false;
    TweenHandle h = Tween::MoveLocal(n, {1, 0, 0}, 1.0f).OnComplete([&] { completed = true; });
    Tween::PunchScale(n, glm::vec3(1.0f), 1.0f).SetDelay(0.5f);
    // By now the move is running while the punch still waits out its delay, so the destroy has to
    // stop a tween in each state.
    Run(0.2f);
    scene.Destroy(n);  // deferred: the node is gone at the end of the frame
    Run(0.1f);
    // Checked before the flush: a node marked for destruction already ends its tweens, although
    // its memory is still there.
    EXPECT_FALSE(h.IsActive());
    scene.FlushDestroyed();
    Run(1.0f);
    EXPECT_FALSE(completed);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

struct Gauge : engine::Component {
    float fill = 1.0f;
};

TEST_F(TweenTest, ValueTweenTiedToAComponentStopsWithIt) {
    Node* n = MakeNode();
    Gauge* gauge = n->AddComponent<Gauge>();
    bool completed = false;
    // The getter and setter are opaque lambdas, so SetTarget is what ties the tween to the life of
    // the component.
    Tween::Float([gauge] { return gauge->fill; }, [gauge](float v) { gauge->fill = v; }, 0.0f, 1.0f)
        .SetTarget(gauge)
        .OnComplete([&] { completed = true; });
    Run(0.3f);
    scene.Destroy(gauge);
    scene.FlushDestroyed();
    Run(1.0f);  // the setter would write into a freed component if the tween went on
    EXPECT_FALSE(completed);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, SceneReloadStopsTweensMadeBeforeIt) {
    engine::Scene::RegisterBuilder(41, [](engine::Scene&) {});
    float value = 0.0f;
    bool completed = false;
    Tween::Float([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f).OnComplete([&] { completed = true; });
    Run(0.2f);
    float before = value;
    scene.LoadScene(41);
    scene.ApplyPendingLoad();
    Tween::Float([&] { return value; }, [&](float v) { value = v; }, 5.0f, 0.5f);  // made in the new scene
    // Had the old tween survived, it would have ended 0.8 s into this run and left the value at 1,
    // after the new one had reached 5 at 0.5 s.
    Run(1.0f);
    EXPECT_GT(before, 0.0f);
    EXPECT_FALSE(completed);
    EXPECT_EQ(value, 5.0f);
}

TEST_F(TweenTest, HandlesOfFinishedTweensDoNothing) {
    Node* n = MakeNode();
    TweenHandle old = Tween::MoveLocal(n, {1, 0, 0}, 0.1f);
    Run(0.2f);
    EXPECT_FALSE(old.IsActive());
    // The next tween reuses the freed slot; the old handle must not reach it.
    TweenHandle fresh = Tween::MoveLocal(n, {0, 0, 0}, 1.0f).SetEase(Ease::Linear);
    // Proves that the slot was reused, without which the stale calls below would show nothing.
    EXPECT_EQ(fresh.Id().index, old.Id().index);
    old.SetDelay(5.0f).SetEase(Ease::OutBack).OnComplete([] { FAIL() << "stale handle reached a new tween"; });
    old.Kill();
    EXPECT_TRUE(fresh.IsActive());
    // Halfway from 1 to 0 gives 0.5. Had the stale SetDelay got through, the node would still be
    // at 1.
    Run(0.5f);
    EXPECT_NEAR(n->LocalPosition().x, 0.5f, 1e-3f);
}

TEST_F(TweenTest, CompletionCallbacksMayStartAndStopTweens) {
    Node* button = MakeNode();
    Node* other = MakeNode();
    button->SetLocalScale(glm::vec3(0.0f));
    TweenHandle otherMove = Tween::MoveLocal(other, {1, 0, 0}, 1.0f);
    bool punched = false;
    Tween::ScaleLocal(button, 1.0f, 0.3f).OnComplete([&] {
        otherMove.Kill();
        Tween::Kill(button);  // nothing left to kill: the finishing tween is already done
        Tween::PunchScale(button, glm::vec3(0.15f), 0.6f, 6, 1.0f).OnComplete([&] { punched = true; });
    });
    // One frame past the 0.3 s scale, so the one tween counted on the button is the punch made
    // inside the callback.
    Run(0.31f);
    EXPECT_EQ(Tween::CountOn(button), 1);
    EXPECT_FALSE(otherMove.IsActive());
    Run(0.7f);
    EXPECT_TRUE(punched);
    EXPECT_EQ(button->LocalScale(), glm::vec3(1.0f));
}

TEST(TweenInApp, AdvancesInTheTweenPhaseOnTheScaledGameClock) {
    engine::AppOptions options;
    options.headless = true;
    options.seedGiven = true;
    engine::App app(options);
    engine::TweenManager tweens(app);
    Node* n = app.GetScene().CreateNode("n");
    Tween::MoveLocal(n, {1, 0, 0}, 1.0f).SetEase(Ease::Linear);
    for (int i = 0; i < 25; ++i) app.Frame(0.01f);
    EXPECT_NEAR(n->LocalPosition().x, 0.25f, 1e-3f);
    engine::Time::SetTimeScale(0.5f);
    // Twenty frames of 0.01 s at half speed add 0.1 s of game time, taking x from 0.25 to 0.35. At
    // scale 0 even a 0.5 s frame adds nothing.
    for (int i = 0; i < 20; ++i) app.Frame(0.01f);
    EXPECT_NEAR(n->LocalPosition().x, 0.35f, 1e-3f);
    engine::Time::SetTimeScale(0.0f);
    app.Frame(0.5f);
    EXPECT_NEAR(n->LocalPosition().x, 0.35f, 1e-3f);
    // The time scale is static state that outlives this app, so it is put back for the tests that
    // follow.
    engine::Time::SetTimeScale(1.0f);
}

}  // namespace

namespace {

TEST_F(TweenTest, NodeTweenOnNoNodeStopsAtOnce) {
    bool completed = false;
    // Creation still returns a handle that accepts OnComplete; the tween ends without calling it.
    engine::Tween::MoveLocal(nullptr, {1, 0, 0}, 0.1f).OnComplete([&] { completed = true; });
    Run(0.2f);
    EXPECT_FALSE(completed);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST(TweenManagers, HandleFromAnEarlierManagerNamesNothingInTheNext) {
    engine::Scene scene;
    engine::Node* n = scene.CreateNode("n");
    engine::TweenHandle old;
    {
        // The inner scope destroys this manager before the next one is made, while the handle
        // declared outside lives on. Tween calls take no manager argument, so the second move goes
        // to the second manager.
        engine::TweenManager first;
        old = engine::Tween::MoveLocal(n, {1, 0, 0}, 1.0f);
    }
    engine::TweenManager second;
    engine::TweenHandle fresh = engine::Tween::MoveLocal(n, {2, 0, 0}, 1.0f);
    EXPECT_EQ(fresh.Id().index, old.Id().index);
    EXPECT_FALSE(old.IsActive());
    old.Kill();
    EXPECT_TRUE(fresh.IsActive());
}

}  // namespace
