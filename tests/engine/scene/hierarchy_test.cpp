/*
 * Checks the node tree: lookups and child order, world poses, the active state of components,
 * refused requests and tags. Tests build small trees in a headless app's scene, change them and
 * compare what nodes and components report. The active state is the most tangled part, as it
 * depends on the component's own flag and on its node and ancestors, so one test repeats the same
 * check after a long chain of changes. Refused requests are checked twice, by the logged text and
 * by the state left behind.
 */
#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/epsilon.hpp>
#include <string>
#include <vector>

#include "support/HeadlessApp.h"
#include "support/VectorExpect.h"

using namespace engine;

namespace {

// The id tells a test which of several components a lookup returned.
struct Marker : Component {
    int id = 0;
};

using testing_support::ExpectNear;

struct Hierarchy : ::testing::Test {
    testing_support::HeadlessApp host;
    Scene& scene = host.Scene();
};

}  // namespace

TEST_F(Hierarchy, PathsSiblingOrderAndLookups) {
    Node* creature = scene.CreateNode("Creature");
    Node* food = scene.CreateNode("Food", creature);
    Node* model = scene.CreateNode("Model", food);
    Node* loot = scene.CreateNode("Loot", food);
    EXPECT_EQ(creature->Find("Food/Model"), model);
    EXPECT_EQ(creature->Find("Food/Nothing"), nullptr);
    EXPECT_EQ(food->ChildCount(), 2);
    EXPECT_EQ(loot->SiblingIndex(), 1);
    // Moving Loot to the front pushes Model back to index 1, which changes the search order used
    // below.
    loot->SetSiblingIndex(0);
    EXPECT_EQ(food->GetChild(0), loot);

    model->AddComponent<Marker>()->id = 1;
    loot->AddComponent<Marker>()->id = 2;
    // Depth first in child order: Loot now comes first.
    EXPECT_EQ(creature->GetComponentInChildren<Marker>()->id, 2);
    loot->SetActive(false);
    EXPECT_EQ(creature->GetComponentInChildren<Marker>()->id, 1);
    // Passing true includes inactive nodes, so Loot, still first in order, is found again.
    EXPECT_EQ(creature->GetComponentInChildren<Marker>(true)->id, 2);
    // The search upward begins at the node itself: Model has its own marker and returns it. Food
    // has none, so the later call climbs to Creature.
    EXPECT_EQ(model->GetComponentInParent<Marker>()->id, 1);
    creature->AddComponent<Marker>()->id = 3;
    EXPECT_EQ(food->GetComponentInParent<Marker>()->id, 3);
    // The two found are those on Model and Creature. Loot has one as well, but its node is
    // inactive.
    EXPECT_EQ(scene.FindAll<Marker>().size(), 2u) << "inactive nodes are not found";
    EXPECT_EQ(scene.FindNode("Loot"), nullptr);
    EXPECT_EQ(scene.FindNode("Model"), model);
}

TEST_F(Hierarchy, WorldPoseComposesAndReparentingCanKeepIt) {
    Node* parent = scene.CreateNode("parent");
    parent->SetLocalPosition({10, 0, 0});
    parent->SetLocalEulerAngles({0, 90, 0});
    parent->SetLocalScale(glm::vec3(2.0f));
    Node* child = scene.CreateNode("child", parent);
    // In the world this is (0, 0, 1) scaled to (0, 0, 2), turned to (2, 0, 0) and moved by the
    // parent's (10, 0, 0), giving (12, 0, 0).
    child->SetLocalPosition({0, 0, 1});
    // +90 about y turns +z toward +x; scaled by 2.
    ExpectNear(child->Position(), {12, 0, 0});
    ExpectNear(child->Forward(), {1, 0, 0});

    Node* other = scene.CreateNode("other");
    other->SetLocalPosition({0, 5, 0});
    // Passing true keeps the world pose and rewrites the local one. Under a parent at (0, 5, 0)
    // the local position becomes (12, -5, 0), and the scale of 2 that came from the old parent
    // moves into the child.
    child->SetParent(other, true);
    ExpectNear(child->Position(), {12, 0, 0});
    ExpectNear(child->LocalPosition(), {12, -5, 0});
    ExpectNear(child->LossyScale(), {2, 2, 2});
    // Passing false does the opposite: the local values stay and the world position follows from
    // the new parent.
    child->SetParent(parent, false);
    ExpectNear(child->Position(), parent->TransformPoint(child->LocalPosition()));
}

TEST_F(Hierarchy, EulerAnglesRoundTripInZxyOrder) {
    const glm::vec3 cases[] = {{0, 0, 0}, {30, 0, 0}, {0, 45, 0}, {0, 0, 60}, {10, 20, 30}, {300, 200, 100}, {45, 270, 0}};
    for (const glm::vec3& e : cases) {
        glm::quat q = QuatFromEuler(e);
        glm::quat back = QuatFromEuler(EulerFromQuat(q));
        // The rotations are compared, not the angles, because different angle triples such as
        // those from (300, 200, 100) can mean the same rotation. The absolute value is needed
        // since q and -q are also the same rotation.
        EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, 1e-5f) << e.x << "," << e.y << "," << e.z;
    }
    // z first, then x, then y: a roll then a yaw keeps forward on the yawed axis.
    glm::quat q = QuatFromEuler({0, 90, 45});
    ExpectNear(q * glm::vec3(0, 0, 1), {1, 0, 0});
}

TEST_F(Hierarchy, ActiveAndEnabledFollowsEveryChangeOfTheComponentOrItsAncestors) {
    // The flag the scene keeps must equal its definition after every step:
    // the component's own flag and its node's activity up the parents.
    Node* top = scene.CreateNode("top");
    Node* mid = scene.CreateNode("mid", top);
    Node* leaf = scene.CreateNode("leaf", mid);
    Node* off = scene.CreateNode("off");
    off->SetActive(false);
    Marker* onLeaf = leaf->AddComponent<Marker>();
    Marker* onOff = off->AddComponent<Marker>();  // added to an inactive node
    // Stays null until the build scope step creates it, and the check skips it until then.
    Marker* built = nullptr;
    struct Step {
        const char* what;
        std::function<void()> change;
    };
    // The steps run in order on the same tree, and each starts from what the previous one left, so
    // inserting or moving one changes the meaning of those after it.
    const std::vector<Step> steps = {
        {"a grandparent goes inactive", [&] { top->SetActive(false); }},
        {"the component is disabled while its tree is inactive", [&] { onLeaf->SetEnabled(false); }},
        {"the grandparent comes back", [&] { top->SetActive(true); }},
        {"the component is enabled again", [&] { onLeaf->SetEnabled(true); }},
        {"its node goes inactive under active parents", [&] { leaf->SetActive(false); }},
        {"its node comes back", [&] { leaf->SetActive(true); }},
        {"the inactive node wakes", [&] { off->SetActive(true); }},
        {"a subtree moves under a node that goes inactive", [&] {
             // The step before woke this node, so the subtree is still active when it moves.
             // Switching the new parent off afterwards has to reach the leaf two levels down.
             mid->SetParent(off);
             off->SetActive(false);
         }},
        {"it moves back to the top", [&] { mid->SetParent(nullptr); }},
        {"a component is added inside a build scope", [&] {
             // The scope is left open when this step ends, so the flag is also checked before the
             // build is finished.
             scene.BeginBuild();
             built = leaf->AddComponent<Marker>();
         }},
        {"the build scope closes", [&] { scene.EndBuild(); }},
    };
    // Works the expected value out afresh from the component's flag and its node's state, and
    // compares it with the flag the component reports.
    auto expectDefinition = [&](const std::string& after) {
        for (Marker* m : {onLeaf, onOff, built}) {
            if (!m) continue;
            EXPECT_EQ(m->IsActiveAndEnabled(), m->Enabled() && m->GetNode()->ActiveInHierarchy())
                << after << ", on " << m->GetNode()->Name();
        }
    };
    expectDefinition("at the start");
    for (const Step& step : steps) {
        step.change();
        expectDefinition(step.what);
    }
    // The leaf's tree went back to the top level, so the new component ends active. The node it
    // was moved away from stayed inactive, so the marker there does not.
    EXPECT_TRUE(built->IsActiveAndEnabled());
    EXPECT_FALSE(onOff->IsActiveAndEnabled());
}

TEST_F(Hierarchy, ReparentingUnderAnInactiveNodeDeactivates) {
    Node* off = scene.CreateNode("off");
    off->SetActive(false);
    Node* n = scene.CreateNode("n");
    auto* m = n->AddComponent<Marker>();
    EXPECT_TRUE(m->IsActiveAndEnabled());
    n->SetParent(off);
    EXPECT_FALSE(m->IsActiveAndEnabled());
    // A null parent puts the node at the top level, where no inactive ancestor holds it back.
    n->SetParent(nullptr);
    EXPECT_TRUE(m->IsActiveAndEnabled());
}

namespace {
// Calls the frame walk from inside itself, as a confused hook might.
struct ReentrantFrame : Component {
    // Counts how often the hook really ran. If the inner walk were not skipped, the hook would
    // call itself without end.
    int calls = 0;
    void OnFrame() override {
        ++calls;
        GetScene().RunHook(HookList::Frame);
    }
};
}  // namespace

TEST_F(Hierarchy, RefusedOrAdjustedRequestsSayWhatHappenedAndTheFix) {
    // act makes one bad request, logged is a piece of the message it must cause, and holds checks
    // the state of the tree afterwards.
    struct Case {
        const char* name;
        std::function<void(Scene&, Node* top, Node* leaf)> act;
        std::string logged;
        std::function<bool(Node* top, Node* leaf)> holds;
    };
    std::vector<Case> cases{
        {"parent under itself", [](Scene&, Node* top, Node*) { top->SetParent(top); },
         "Node \"Top\" cannot be parented under \"Top\", which is the node itself; it stays where it is. Move \"Top\" "
         "out of its subtree first",
         [](Node* top, Node*) { return top->Parent() == nullptr; }},
        {"parent under its own grandchild", [](Scene&, Node* top, Node* leaf) { top->SetParent(leaf); },
         "Node \"Top\" cannot be parented under \"Top/Mid/Leaf\", which is inside its own subtree",
         [](Node* top, Node* leaf) { return top->Parent() == nullptr && leaf->IsChildOf(top); }},
        {"a layer above the last", [](Scene&, Node*, Node* leaf) { leaf->SetLayer(40); },
         "Node \"Top/Mid/Leaf\" was given layer 40, outside the physics layers 0..31; it is on layer 31 now",
         [](Node*, Node* leaf) { return leaf->Layer() == 31; }},
        {"a negative layer", [](Scene&, Node*, Node* leaf) { leaf->SetLayer(-2); },
         "was given layer -2, outside the physics layers 0..31; it is on layer 0 now",
         [](Node*, Node* leaf) { return leaf->Layer() == 0; }},
        {"a frame walk entered from one of its hooks",
         [](Scene& s, Node*, Node* leaf) {
             leaf->AddComponent<ReentrantFrame>();
             // The component was added just now, so its start is run by hand before the walk that
             // is meant to reach it.
             s.RunStarts();
             s.RunHook(HookList::Frame);
         },
         "Scene::RunHook(OnFrame) was called from inside the OnFrame walk and was skipped",
         [](Node*, Node* leaf) { return leaf->GetComponent<ReentrantFrame>()->calls == 1; }},
    };
    for (const Case& c : cases) {
        // A new app for each case, so a changed layer or an added component does not carry over
        // into the next.
        testing_support::HeadlessApp fresh;
        Scene& s = fresh.Scene();
        Node* top = s.CreateNode("Top");
        Node* leaf = s.CreateNode("Leaf", s.CreateNode("Mid", top));
        // Created after the tree is built, so the lines it holds come from the request alone.
        LogCapture log;
        c.act(s, top, leaf);
        ASSERT_EQ(log.Lines().size(), 1u) << c.name;
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Error) << c.name;
        EXPECT_NE(log.Lines()[0].text.find(c.logged), std::string::npos) << c.name << ": " << log.Lines()[0].text;
        EXPECT_TRUE(c.holds(top, leaf)) << c.name;
    }
}

// Tags are kept by number: a name gets the same number on every node and for
// the whole run, a retag moves the node's number with it, and the name read
// back is the one last set, also for a name first seen on a later node.
TEST_F(Hierarchy, TagsByNumberFollowEveryRetag) {
    Node* a = scene.CreateNode("A");
    Node* b = scene.CreateNode("B");
    EXPECT_EQ(a->Tag(), "Untagged");
    EXPECT_TRUE(a->HasTag(Node::TagIdOf("Untagged")));
    // Asking for the number of a name that no node here carries yet is allowed. The same number
    // must come back when asked again and once nodes take the tag.
    const Node::TagId chunk = Node::TagIdOf("HierarchyTestChunk");
    EXPECT_EQ(Node::TagIdOf("HierarchyTestChunk"), chunk);
    EXPECT_NE(chunk, Node::TagIdOf("Untagged"));
    a->SetTag("HierarchyTestChunk");
    // The tag is set here from a std::string and above from a literal, and both must lead to the
    // same number.
    b->SetTag(std::string("HierarchyTestChunk"));
    EXPECT_TRUE(a->HasTag(chunk));
    EXPECT_TRUE(b->HasTag(chunk));
    EXPECT_TRUE(a->CompareTag("HierarchyTestChunk"));

    // The reference is held while a new name is registered below, and must still read the old text
    // after that.
    const std::string& before = a->Tag();
    b->SetTag("HierarchyTestFreshName");  // a new name must not move the old ones
    EXPECT_EQ(before, "HierarchyTestChunk");
    // A retag replaces the node's number, so the old tag no longer matches by number or by name.
    EXPECT_FALSE(b->HasTag(chunk));
    EXPECT_TRUE(b->HasTag(Node::TagIdOf("HierarchyTestFreshName")));
    EXPECT_EQ(b->Tag(), "HierarchyTestFreshName");
    EXPECT_FALSE(b->CompareTag("HierarchyTestChunk"));

    // Going back to the default name works like any other retag and drops the earlier number.
    a->SetTag("Untagged");
    EXPECT_EQ(a->Tag(), "Untagged");
    EXPECT_FALSE(a->HasTag(chunk));
}
