#include "PhysicsFixture.h"

#include <functional>

#include "engine/core/Log.h"

using namespace engine;

// A collider that leaves the world while overlapping ends its contacts. A
// disabled collider or a deactivated node leaves at once: the exit is
// delivered right then, with the leaving collider still alive, to the sides
// whose components are still enabled. A destroyed one stays until the end of
// the frame; the other side gets its exit then and can still read the
// destroyed collider's node in the call. Coming back joins from the next step.
TEST(ColliderLeaving, EndsItsContactsOnceAndComingBackStartsThemAgain) {
    using engine::Node;
    struct Case {
        const char* name;
        std::function<void(PhysicsStage&, Node*)> leave;
        Lines atOnce;       // delivered by the leaving itself
        Lines nextStep;     // the step after, before the frame's flush
        Lines atFlush;      // at the end of the frame
        std::function<void(Node*)> comeBack;  // null: gone for good
    };
    const Case cases[] = {
        {"collider disabled", [](PhysicsStage&, Node* a) { a->GetComponent<engine::SphereCollider>()->SetEnabled(false); },
         {"a exit b", "b exit a"}, {}, {},
         [](Node* a) { a->GetComponent<engine::SphereCollider>()->SetEnabled(true); }},
        {"node deactivated", [](PhysicsStage&, Node* a) { a->SetActive(false); }, {"b exit a"}, {}, {},
         [](Node* a) { a->SetActive(true); }},
        {"node destroyed", [](PhysicsStage& s, Node* a) { s.scene.Destroy(a); }, {}, {"a stay b", "b stay a"},
         {"b exit a"}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsStage s;
        Node* a = s.Ball("a", {0, 0, 0});
        s.Ball("b", {0.5f, 0, 0});
        s.world.Step(0.02f);
        EXPECT_EQ(s.Take(), (Lines{"a enter b", "b enter a"}));
        c.leave(s, a);
        EXPECT_EQ(s.Take(), c.atOnce);
        EXPECT_EQ(s.StepAndTake(), c.nextStep);
        s.scene.FlushDestroyed();
        EXPECT_EQ(s.Take(), c.atFlush);
        EXPECT_EQ(s.world.ColliderCount(), 1u);
        EXPECT_EQ(s.StepAndTake(), Lines{});
        if (!c.comeBack) continue;
        c.comeBack(a);
        EXPECT_EQ(s.Take(), Lines{});  // joins now, reports from the next step
        EXPECT_EQ(s.StepAndTake(), (Lines{"a enter b", "b enter a"}));
    }
}

TEST_F(PhysicsTest, OverlapThatNeverReportedEndsSilently) {
    Node* a = Ball("a", {0, 0, 0});
    Ball("b", {0.5f, 0, 0});
    a->SetActive(false);  // before any step found the pair
    EXPECT_EQ(StepAndTake(), Lines{});
}

TEST_F(PhysicsTest, WorldGoingFirstLeavesCollidersDetached) {
    auto extra = std::make_unique<PhysicsWorld>();  // not current: the fixture's world is
    EXPECT_EQ(PhysicsWorld::Current(), &world);
    Node* a = Ball("a", {0, 0, 0});
    EXPECT_EQ(a->GetComponent<Collider>()->World(), &world);
    extra.reset();
    EXPECT_EQ(PhysicsWorld::Current(), &world);
    EXPECT_EQ(world.ColliderCount(), 1u);
}

// Callbacks that change the world while contacts are delivered.
struct Reaction : Component {
    std::function<void(Collider&)> onEnter;
    void OnContactEnter(Collider& other) override {
        if (onEnter) onEnter(other);
    }
};

TEST_F(PhysicsTest, EnterCallbackDisablingAPendingPartnerSkipsItsReports) {
    Node* x = Ball("x", {0, 0, 0});
    Ball("y", {0.6f, 0, 0});
    Node* z = Ball("z", {-0.6f, 0, 0});
    // x hears y first (lower ids first); it switches z off before z's pair is due.
    x->AddComponent<Reaction>()->onEnter = [&](Collider& other) {
        if (other.GetNode()->Name() == "y") z->GetComponent<SphereCollider>()->SetEnabled(false);
    };
    Lines got = StepAndTake();
    // The x-z pair never reported an enter, so no exit either; y-z likewise.
    EXPECT_EQ(got, (Lines{"x enter y", "y enter x"}));
    EXPECT_EQ(StepAndTake(), (Lines{"x stay y", "y stay x"}));
}

TEST_F(PhysicsTest, EnterCallbackDestroyingNodesImmediately) {
    Node* x = Ball("x", {0, 0, 0});
    Node* y = Ball("y", {0.6f, 0, 0});
    Ball("z", {-0.6f, 0, 0});
    // x eats y on contact, node and all, in the middle of the walk.
    x->AddComponent<Reaction>()->onEnter = [&](Collider& other) {
        if (other.GetNode() == y) scene.DestroyImmediate(y);
    };
    Lines got = StepAndTake();
    // x's log heard the enter before the reaction ran; y left with its exit to x;
    // the z pairs go on.
    EXPECT_EQ(got, (Lines{"x enter y", "x exit y", "x enter z", "z enter x"}));
    EXPECT_EQ(world.ColliderCount(), 2u);
    EXPECT_EQ(StepAndTake(), (Lines{"x stay z", "z stay x"}));
}

TEST_F(PhysicsTest, EnterCallbackDisablingItsOwnColliderEndsThePairOnBothSides) {
    Node* x = Ball("x", {0, 0, 0});
    Ball("y", {0.5f, 0, 0});
    x->AddComponent<Reaction>()->onEnter = [&](Collider&) { x->GetComponent<SphereCollider>()->SetEnabled(false); };
    // x's own log still hears the exit (it stays enabled); y hears the exit
    // without ever having heard the enter of a pair that ended first.
    EXPECT_EQ(StepAndTake(), (Lines{"x enter y", "x exit y", "y exit x"}));
    EXPECT_EQ(StepAndTake(), Lines{});
}

TEST_F(PhysicsTest, CollidersAddedInACallbackJoinFromTheNextStep) {
    Node* x = Ball("x", {0, 0, 0});
    Ball("y", {0.5f, 0, 0});
    int added = 0;
    x->AddComponent<Reaction>()->onEnter = [&](Collider&) {
        if (added++ == 0) Ball("spawned", {0.2f, 0, 0});
    };
    EXPECT_EQ(StepAndTake(), (Lines{"x enter y", "y enter x"}));
    Lines next = StepAndTake();
    EXPECT_NE(std::find(next.begin(), next.end(), "x enter spawned"), next.end());
    EXPECT_NE(std::find(next.begin(), next.end(), "spawned enter y"), next.end());
}

TEST_F(PhysicsTest, StepFromACallbackIsRefused) {
    Node* x = Ball("x", {0, 0, 0});
    Ball("y", {0.5f, 0, 0});
    x->AddComponent<Reaction>()->onEnter = [&](Collider&) { world.Step(0.02f); };
    LogCapture capture;
    world.Step(0.02f);
    EXPECT_EQ(world.StepCount(), 1);
    EXPECT_TRUE(capture.Contains("inside a contact callback"));
}

// A scene torn down while its colliders overlap (a reload does this): each
// pair ends once, the side still standing hears it, nothing dangles.
TEST_F(PhysicsTest, TearingDownASceneEndsItsContactsOnce) {
    auto other = std::make_unique<Scene>();
    Scene::SetCurrent(other.get());
    for (const char* name : {"a", "b", "c"}) {
        engine::Node* n = other->CreateNode(name);
        n->AddComponent<SphereCollider>()->isTrigger = true;
        n->AddComponent<ContactLog>()->lines = &lines;
    }
    world.Step(0.02f);
    EXPECT_EQ(world.ContactCount(), 3u);
    Take();
    other.reset();
    Scene::SetCurrent(&scene);
    EXPECT_EQ(Take(), (Lines{"b exit a", "c exit a", "c exit b"}));
    EXPECT_EQ(world.ColliderCount(), 0u);
    EXPECT_EQ(world.ContactCount(), 0u);
    EXPECT_EQ(StepAndTake(), Lines{});
}

// A row of volumes, each over its neighbours: colliders that leave one after
// another between steps, and one sent away from a callback, end exactly their
// own pairs, in id order, and the pairs left go on as stays.
TEST_F(PhysicsTest, LeavingOneAfterAnotherEndsOnlyTheirOwnPairs) {
    std::vector<Node*> row;
    for (const char* name : {"a", "b", "c", "d", "e"})
        row.push_back(Ball(name, {0.8f * float(row.size()), 0, 0}));
    world.Step(0.02f);
    Take();
    EXPECT_EQ(world.ContactCount(), 4u);

    auto* c = row[2]->GetComponent<SphereCollider>();
    c->SetEnabled(false);
    EXPECT_EQ(Take(), (Lines{"b exit c", "c exit b", "c exit d", "d exit c"}));
    row[3]->GetComponent<SphereCollider>()->SetEnabled(false);  // its pair with c ended already
    EXPECT_EQ(Take(), (Lines{"d exit e", "e exit d"}));
    EXPECT_EQ(world.ContactCount(), 1u);
    c->SetEnabled(true);  // back before the next step: its pairs start anew
    EXPECT_EQ(StepAndTake(), (Lines{"a stay b", "b stay a", "b enter c", "c enter b"}));
    EXPECT_EQ(world.ContactCount(), 2u);

    // b's stay sends a away (after a heard its own stay, the lower id going
    // first): the pair ends at once, and b's later pair goes on in the walk.
    struct SendAway : Component {
        Node* target = nullptr;
        void OnContactStay(Collider&) override {
            if (target) target->SetActive(false);
            target = nullptr;
        }
    };
    row[1]->AddComponent<SendAway>()->target = row[0];
    EXPECT_EQ(StepAndTake(), (Lines{"a stay b", "b stay a", "b exit a", "b stay c", "c stay b"}));
    EXPECT_EQ(world.ContactCount(), 1u);
    EXPECT_EQ(StepAndTake(), (Lines{"b stay c", "c stay b"}));
}
