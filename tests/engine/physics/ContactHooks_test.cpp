// Contact calls go only to the hooks a component overrides, and a pair no
// side of which hears a kind of call skips it without changing what the
// other kinds see.
#include "PhysicsFixture.h"

using namespace engine;

namespace {

// Hears only the kinds it overrides: enter and exit, exit alone, or stay alone.
struct PartLog : Component {
    std::vector<std::string>* lines = nullptr;
    void Write(const char* what, Collider& other) {
        lines->push_back(GetNode()->Name() + " " + what + " " + other.GetNode()->Name());
    }
};
struct EnterExitLog : PartLog {
    void OnContactEnter(Collider& other) override { Write("enter", other); }
    void OnContactExit(Collider& other) override { Write("exit", other); }
};
struct ExitLog : PartLog {
    void OnContactExit(Collider& other) override { Write("exit", other); }
};
struct StayLog : PartLog {
    void OnContactStay(Collider& other) override { Write("stay", other); }
};

// On its first stay, gives another node a stay listener.
struct GivesStay : Component {
    Node* target = nullptr;
    std::vector<std::string>* lines = nullptr;
    void OnContactStay(Collider&) override {
        if (!target) return;
        target->AddComponent<StayLog>()->lines = lines;
        target = nullptr;
    }
};

// On its first stay, gives each of some nodes a stay listener.
struct GivesStayToAll : Component {
    std::vector<Node*> targets;
    std::vector<std::string>* lines = nullptr;
    void OnContactStay(Collider&) override {
        for (Node* n : targets) n->AddComponent<StayLog>()->lines = lines;
        targets.clear();
    }
};

class ContactHooksTest : public PhysicsTest {
protected:
    Node* Volume(const std::string& name, glm::vec3 position) {
        Node* n = MakeNode(name, position);
        n->AddComponent<SphereCollider>()->isTrigger = true;
        return n;
    }
};

}  // namespace

TEST_F(ContactHooksTest, EachSideHearsOnlyTheKindsItOverrides) {
    Volume("sight", {0, 0, 0})->AddComponent<EnterExitLog>()->lines = &lines;
    Node* body = Volume("body", {0.5f, 0, 0});
    body->AddComponent<StayLog>()->lines = &lines;
    EXPECT_EQ(StepAndTake(), Lines{"sight enter body"});
    EXPECT_EQ(StepAndTake(), Lines{"body stay sight"});
    body->SetPosition({5, 0, 0});
    EXPECT_EQ(StepAndTake(), Lines{"sight exit body"});
}

// A pair whose enter nobody heard still counts as begun: its exit reaches a
// side that listens only for exits, and only once.
TEST_F(ContactHooksTest, AnUnheardEnterStillLeadsToTheExit) {
    Volume("zone", {0, 0, 0})->AddComponent<ExitLog>()->lines = &lines;
    Node* mover = Volume("mover", {0.5f, 0, 0});
    EXPECT_EQ(StepAndTake(), Lines{});
    EXPECT_EQ(StepAndTake(), Lines{});
    EXPECT_EQ(world.ContactCount(), 1u);
    mover->SetPosition({5, 0, 0});
    EXPECT_EQ(StepAndTake(), Lines{"zone exit mover"});
    EXPECT_EQ(StepAndTake(), Lines{});

    // Leaving the world while overlapping ends it the same way.
    mover->SetPosition({0.5f, 0, 0});
    EXPECT_EQ(StepAndTake(), Lines{});
    mover->GetComponent<SphereCollider>()->SetEnabled(false);
    EXPECT_EQ(Take(), Lines{"zone exit mover"});
}

// A listener given to a node during the walk hears the pairs that come after
// in the same step, though that node heard no stays when the pairs were found.
TEST_F(ContactHooksTest, AListenerAddedDuringTheWalkHearsTheRestOfTheStep) {
    Node* first = Volume("first", {0, 0, 0});
    Volume("second", {0.5f, 0, 0});
    Node* late = Volume("late", {20, 0, 0});
    Volume("other", {20.5f, 0, 0});
    auto* giver = first->AddComponent<GivesStay>();
    giver->lines = &lines;
    EXPECT_EQ(StepAndTake(), Lines{});
    giver->target = late;
    EXPECT_EQ(StepAndTake(), Lines{"late stay other"});
    EXPECT_EQ(StepAndTake(), Lines{"late stay other"});
    // Destroyed, it hears no more.
    scene.Destroy(late->GetComponent<StayLog>());
    scene.FlushDestroyed();
    EXPECT_EQ(StepAndTake(), Lines{});
}

// Stays nobody heard when the pairs were found come back into the walk once a
// listener is given, each in its pair's place: before and after an exit that
// falls between them.
TEST_F(ContactHooksTest, StaysHeardLateKeepTheirPlaceAroundExits) {
    Node* first = Volume("first", {0, 0, 0});
    Volume("second", {0.5f, 0, 0});
    Node* b1 = Volume("b1", {20, 0, 0});
    Volume("b2", {20.5f, 0, 0});
    Volume("c1", {40, 0, 0})->AddComponent<ExitLog>()->lines = &lines;
    Node* c2 = Volume("c2", {40.5f, 0, 0});
    Node* d1 = Volume("d1", {60, 0, 0});
    Volume("d2", {60.5f, 0, 0});
    auto* giver = first->AddComponent<GivesStayToAll>();
    giver->lines = &lines;
    EXPECT_EQ(StepAndTake(), Lines{});
    giver->targets = {b1, d1};
    c2->SetPosition({45, 0, 0});
    EXPECT_EQ(StepAndTake(), (Lines{"b1 stay b2", "c1 exit c2", "d1 stay d2"}));
    EXPECT_EQ(StepAndTake(), (Lines{"b1 stay b2", "d1 stay d2"}));
}
