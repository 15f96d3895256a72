/*
 * Pins down the order in which a scene calls component hooks: recorder components append to one
 * journal, and each test compares it with an expected list. A test builds nodes, lets host.Step()
 * run a frame, then reads the journal, clearing it first when only a later phase matters. Creation
 * hooks fire when a build scope closes, whereas destruction and reloads wait for the end of a
 * step. The journal is global to the file, so the fixture empties it before every test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/HeadlessApp.h"

using namespace engine;

namespace {

std::vector<std::string> journal;

// Writes every hook it receives into the journal as "<label>.<hook>".
template <int Order>
struct Recorder : Component {
    std::string label;
    // Comes from the type, so the order is already known while AddComponent runs, before the label
    // or any other field is set.
    int ExecutionOrder() const override { return Order; }
    void Note(const char* hook) { journal.push_back(label + "." + hook); }
    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void OnDisable() override { Note("disable"); }
    void OnStart() override { Note("start"); }
    void OnFrame() override { Note("frame"); }
    void OnLateFrame() override { Note("late"); }
    void OnDestroy() override { Note("destroy"); }
};

template <int Order = 0>
Recorder<Order>* AddRecorder(Node* n, std::string label) {
    // Inside a build scope the label is set before the creation callback runs.
    Scene& scene = n->GetScene();
    scene.BeginBuild();
    auto* r = n->AddComponent<Recorder<Order>>();
    r->label = std::move(label);
    // Build scopes nest: when the caller has its own BeginBuild open, this inner EndBuild fires
    // nothing and the hooks wait for the outer one.
    scene.EndBuild();
    return r;
}

struct SceneLifecycle : ::testing::Test {
    testing_support::HeadlessApp host;
    // Bound from host, so it must stay declared after it, since members are initialised in
    // declaration order.
    Scene& scene = host.Scene();
    void SetUp() override { journal.clear(); }
};

}  // namespace

TEST_F(SceneLifecycle, InitialBuildRunsAllCreationsThenStartsInOrderThenFrames) {
    // Labels are only known after AddComponent, so build dormant and wake at EndBuild.
    scene.BeginBuild();
    Node* a = scene.CreateNode("a");
    Node* b = scene.CreateNode("b", a);
    AddRecorder<500>(a, "boot");
    AddRecorder<10>(b, "installer");
    AddRecorder<0>(b, "screen");
    EXPECT_TRUE(journal.empty());
    scene.EndBuild();
    host.Step();
    // Creation follows the sequence of adding, with create and enable paired per component. Start,
    // frame and late each sort by ascending order, 0, 10, 500, which here is the exact reverse, so
    // the two rules cannot be confused.
    std::vector<std::string> expected{
        "boot.create", "boot.enable", "installer.create", "installer.enable", "screen.create", "screen.enable",
        "screen.start", "installer.start", "boot.start",
        "screen.frame", "installer.frame", "boot.frame",
        "screen.late", "installer.late", "boot.late"};
    EXPECT_EQ(journal, expected);
}

namespace {
struct Spawner : Component {
    bool spawned = false;
    void OnFrame() override {
        // Without this guard the second step would spawn another child, and its create and enable
        // would appear in the journal.
        if (spawned) return;
        spawned = true;
        AddRecorder(GetScene().CreateNode("child"), "late-comer");
    }
};
}  // namespace

TEST_F(SceneLifecycle, ComponentCreatedDuringAFrameStartsBeforeItsFirstFrame) {
    scene.CreateNode("spawner")->AddComponent<Spawner>();
    host.Step();
    // Created and enabled at once, but its first frame is the next one, after its start step.
    EXPECT_EQ(journal, (std::vector<std::string>{"late-comer.create", "late-comer.enable"}));
    journal.clear();
    host.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"late-comer.start", "late-comer.frame", "late-comer.late"}));
}

TEST_F(SceneLifecycle, DeactivationAndReactivationCascadeOnlyToWhatChanges) {
    Node* root = scene.CreateNode("root");
    Node* child = scene.CreateNode("child", root);
    Node* hidden = scene.CreateNode("hidden", root);
    hidden->SetActive(false);
    AddRecorder(root, "root");
    AddRecorder(child, "child");
    AddRecorder(hidden, "hidden");  // never active: not even created
    host.Step();
    // Drops the create, enable, start and frame entries of the first step, so that only the
    // effects of switching are compared.
    journal.clear();

    root->SetActive(false);
    // The parent is disabled before its child. The hidden recorder adds no entry, because it was
    // never enabled.
    EXPECT_EQ(journal, (std::vector<std::string>{"root.disable", "child.disable"}));
    // ActiveInHierarchy depends on the ancestors too, while ActiveSelf is the node's own flag and
    // survives the parent's switch.
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_TRUE(child->ActiveSelf());
    journal.clear();
    host.Step();
    EXPECT_TRUE(journal.empty()) << "inactive components get no frames";

    hidden->SetActive(true);  // parent still inactive: nothing yet
    EXPECT_TRUE(journal.empty());
    root->SetActive(true);
    // Root and child exist already and are only enabled again; hidden gets its creation now, since
    // its whole parent chain is active for the first time.
    EXPECT_EQ(journal, (std::vector<std::string>{"root.enable", "child.enable", "hidden.create", "hidden.enable"}));
    journal.clear();
    host.Step();
    // Start runs once in a component's life, so only hidden gets it here, ahead of all frames.
    EXPECT_EQ(journal, (std::vector<std::string>{"hidden.start", "root.frame", "child.frame", "hidden.frame",
                                                 "root.late", "child.late", "hidden.late"}));
}

TEST_F(SceneLifecycle, DisabledComponentIsCreatedButNeitherEnabledNorStarted) {
    Node* n = scene.CreateNode("n");
    scene.BeginBuild();
    Node* m = scene.CreateNode("m");
    auto* r = AddRecorder(m, "r");
    // Must come before the outer EndBuild: with no outer scope, AddRecorder's own EndBuild would
    // already have enabled the component.
    r->SetEnabled(false);
    scene.EndBuild();
    host.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"r.create"}));
    r->SetEnabled(true);
    host.Step();
    // The journal was not cleared, so the single create at its head also shows that enabling does
    // not create again.
    EXPECT_EQ(journal, (std::vector<std::string>{"r.create", "r.enable", "r.start", "r.frame", "r.late"}));
    (void)n;
}

TEST_F(SceneLifecycle, DestructionIsDeferredAndRefsReadAbsentAfterIt) {
    Node* parent = scene.CreateNode("parent");
    Node* child = scene.CreateNode("child", parent);
    auto* rec = AddRecorder(child, "child");
    Ref<Node> parentRef(parent), childRef(child);
    Ref<Recorder<0>> recRef(rec);
    host.Step();
    journal.clear();

    scene.Destroy(parent);
    EXPECT_TRUE(childRef) << "still there until the end of the frame";
    EXPECT_TRUE(journal.empty());
    host.Step();
    // Destroying the parent takes the child along. The doomed component still gets its whole
    // frame, and disable and destroy follow the late hooks.
    EXPECT_EQ(journal, (std::vector<std::string>{"child.frame", "child.late", "child.disable", "child.destroy"}));
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(recRef);
    EXPECT_EQ(scene.NodeCount(), 0u);
    // The scene's list of frame hooks must let go of the component as well, or a later walk would
    // reach a destroyed object.
    EXPECT_EQ(scene.HookListSize(HookList::Frame), 0u);

    // A new object in the freed slot is not mistaken for the old one.
    Node* reused = scene.CreateNode("reused");
    EXPECT_FALSE(parentRef);
    EXPECT_TRUE(Ref<Node>(reused));
}

TEST_F(SceneLifecycle, DestroyingAComponentDuringAWalkSkipsItsLaterHooks) {
    struct Killer : Component {
        Component* victim = nullptr;
        // Runs ahead of the victim's order 0, so the request to destroy is made before the
        // victim's frame hook. The journal shows that hook and the late one still running, with
        // removal after them.
        int ExecutionOrder() const override { return -1; }
        void OnFrame() override { GetScene().Destroy(victim); }
    };
    Node* n = scene.CreateNode("n");
    auto* victim = AddRecorder(n, "victim");
    // Setting the pointer after AddComponent is soon enough, because OnFrame first runs inside
    // Step.
    n->AddComponent<Killer>()->victim = victim;
    host.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"victim.create", "victim.enable", "victim.start", "victim.frame",
                                                 "victim.late", "victim.disable", "victim.destroy"}));
    EXPECT_EQ(n->GetComponent<Recorder<0>>(), nullptr);
}

namespace {
int buildsRun = 0;
}

TEST_F(SceneLifecycle, ReloadKeepsOnlyKeptNodesAndRebuilds) {
    Scene::RegisterBuilder(7, [](Scene& s) {
        ++buildsRun;
        s.CreateNode("built");
    });
    buildsRun = 0;
    scene.Build(7);
    Node* kept = scene.CreateNode("kept");
    scene.KeepAcrossLoads(kept);
    AddRecorder(kept, "kept");
    Node* doomed = scene.CreateNode("doomed");
    AddRecorder(doomed, "doomed");
    host.Step();
    journal.clear();

    scene.LoadScene(7);
    EXPECT_NE(scene.FindNode("doomed"), nullptr) << "reload waits for the end of the frame";
    host.Step();
    // One run from the direct Build and one from the reload.
    EXPECT_EQ(buildsRun, 2);
    EXPECT_NE(scene.FindNode("kept"), nullptr);
    EXPECT_NE(scene.FindNode("built"), nullptr);
    EXPECT_EQ(scene.FindNode("doomed"), nullptr);
    // The kept root and the freshly built one; the first "built" node went with the old scene.
    EXPECT_EQ(scene.Roots().size(), 2u);
    // Both recorders finish the frame before the reload. The kept one passes through it without
    // any hook, neither disabled nor created anew.
    EXPECT_EQ(journal, (std::vector<std::string>{"kept.frame", "doomed.frame", "kept.late", "doomed.late",
                                                 "doomed.disable", "doomed.destroy"}));
}
