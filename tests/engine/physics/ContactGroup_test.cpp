#include "PhysicsFixture.h"
#include <algorithm>

using namespace engine;

// A creature-shaped group: a root, a body box under "Food" and a mouth
// trigger under it, overlapping the body; a stranger's body overlaps the mouth.
class ContactGroupTest : public PhysicsTest {
protected:
    Node* root = MakeNode("root", {0, 0, 0});
    Node* food = Child(root, "Food", false);
    Node* mouth = Child(food, "Mouth", true);

    Node* Child(Node* parent, const char* name, bool trigger) {
        Node* n = scene.CreateNode(name, parent);
        n->AddComponent<BoxCollider>()->isTrigger = trigger;
        n->AddComponent<ContactLog>()->lines = &lines;
        return n;
    }
};

TEST_F(ContactGroupTest, VolumesOfOneGroupNeverMeetButStrangersDo) {
    root->SetContactGroup(true);
    Ball("stranger", {0.3f, 0, 0}, false);
    Lines got = StepAndTake();
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (Lines{"Mouth enter stranger", "stranger enter Mouth"}));
}

// The group is taken up at the next step, whether the root is marked after
// its colliders joined the world or a volume leaves the group.
TEST_F(ContactGroupTest, MarkingAndLeavingTakeEffectAtTheNextStep) {
    EXPECT_EQ(StepAndTake(), (Lines{"Food enter Mouth", "Mouth enter Food"}));
    root->SetContactGroup(true);
    EXPECT_EQ(StepAndTake(), (Lines{"Food exit Mouth", "Mouth exit Food"}));
    EXPECT_EQ(StepAndTake(), Lines{});
    mouth->SetParent(nullptr, true);  // dropped out of the creature, e.g. loot
    EXPECT_EQ(StepAndTake(), (Lines{"Food enter Mouth", "Mouth enter Food"}));
}

// The nearest group root decides: a creature held inside another (a catch)
// is its own group and still meets its holder.
TEST_F(ContactGroupTest, NestedGroupRootStartsItsOwnGroup) {
    root->SetContactGroup(true);
    Node* held = Child(mouth, "held", false);
    held->SetContactGroup(true);
    Lines got = StepAndTake();
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (Lines{"Mouth enter held", "held enter Mouth"}));
}
