// Switching parts of a creature off and on, and bringing new copies to life
// and destroying them, are everyday events of a frame: once the scene has
// seen them, they allocate nothing beyond the nodes and components themselves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "support/AllocationCounter.h"
#include "support/HeadlessApp.h"

using namespace engine;

namespace {

// Counts its hooks; on enable it may switch another node on or off, so a
// change of activity starts a nested one from inside the walk.
struct Toggler : Component {
    Node* alsoSwitch = nullptr;
    int enables = 0, disables = 0;
    void OnEnable() override {
        ++enables;
        if (alsoSwitch) alsoSwitch->SetActive(!alsoSwitch->ActiveSelf());
    }
    void OnDisable() override { ++disables; }
};

struct SteadyLifecycle : ::testing::Test {
    testing_support::HeadlessApp host;
    Scene& scene = host.Scene();

    // A root with two levels of children, a counting component on each node.
    Node* Creature(const char* name) {
        Node* root = scene.CreateNode(name);
        root->AddComponent<Toggler>();
        for (int i = 0; i < 3; ++i) {
            Node* part = scene.CreateNode("Part", root);
            part->AddComponent<Toggler>();
            scene.CreateNode("Tip", part)->AddComponent<Toggler>();
        }
        return root;
    }
};

}  // namespace

TEST_F(SteadyLifecycle, SwitchingSubtreesOffAndOnAllocatesNothing) {
    Node* creature = Creature("Creature");
    Node* other = Creature("Other");
    creature->GetComponent<Toggler>()->alsoSwitch = other;  // a nested switch on every enable
    host.Step(2);
    auto cycle = [&] {
        creature->SetActive(false);
        host.Step(1);
        creature->SetActive(true);
        host.Step(1);
    };
    cycle();  // the first cycle may size the working lists

    const long before = AllocationCount();
    for (int i = 0; i < 10; ++i) cycle();
    EXPECT_EQ(AllocationCount() - before, 0);
    auto* root = creature->GetComponent<Toggler>();
    EXPECT_EQ(root->enables, 12) << "created enabled, then once per cycle";
    EXPECT_EQ(root->disables, 11);
    EXPECT_EQ(other->ActiveSelf(), (root->enables - 1) % 2 == 0) << "each enable switched the other creature";
}

TEST_F(SteadyLifecycle, DestroyingACopyAllocatesNothingOfItsOwn) {
    // Nodes and components are allocated when made; taking them down and
    // the end-of-frame sweep must not add to that once a sweep of the same
    // size has run (two: the sweep's lists trade buffers with the scene's).
    Node* doomed[10];
    auto make = [&] {
        for (Node*& n : doomed) n = Creature("Doomed");
        host.Step(1);
    };
    auto destroy = [&] {
        for (Node* n : doomed) scene.Destroy(n);
        host.Step(1);
    };
    for (int i = 0; i < 2; ++i) {
        make();
        destroy();
    }
    make();
    const long before = AllocationCount();
    destroy();
    EXPECT_EQ(AllocationCount() - before, 0);
    EXPECT_EQ(scene.FindNode("Doomed"), nullptr);
}

// The counts above say nothing unless the node's own block is counted: a node
// is over-aligned, so its allocation takes the aligned form of operator new.
namespace {
unsigned long largestSeen = 0;
void NoteSize(unsigned long size) { largestSeen = std::max(largestSeen, size); }
}  // namespace

TEST_F(SteadyLifecycle, MakingANodeCountsTheNodesOwnBlock) {
    largestSeen = 0;
    const long before = AllocationCount();
    SetAllocationHook(NoteSize);
    Node* made = scene.CreateNode("Counted");
    SetAllocationHook(nullptr);
    EXPECT_GT(AllocationCount() - before, 0);
    EXPECT_GE(largestSeen, sizeof(Node));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(made) % alignof(Node), 0u);
}
