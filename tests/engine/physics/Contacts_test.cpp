#include "PhysicsFixture.h"

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/app/App.h"

using namespace engine;

// Contact reports over a crossing: no report apart, enter on the first
// overlapping step (both sides), stay on each later step, exit once apart.
TEST_F(PhysicsTest, CrossingGivesEnterStayExit) {
    Ball("zone", {0, 0, 0});
    Node* mover = Ball("mover", {-3, 0, 0}, false);
    EXPECT_EQ(StepAndTake(), Lines{});
    mover->SetPosition({-0.8f, 0, 0});
    EXPECT_EQ(StepAndTake(), (Lines{"zone enter mover", "mover enter zone"}));
    EXPECT_EQ(StepAndTake(), (Lines{"zone stay mover", "mover stay zone"}));
    mover->SetPosition({0.5f, 0, 0});
    EXPECT_EQ(StepAndTake(), (Lines{"zone stay mover", "mover stay zone"}));
    mover->SetPosition({1.2f, 0, 0});  // surfaces 0.2 apart
    EXPECT_EQ(StepAndTake(), (Lines{"zone exit mover", "mover exit zone"}));
    EXPECT_EQ(StepAndTake(), Lines{});
    EXPECT_EQ(world.ContactCount(), 0u);
}

// Stay comes once per physics step, not per frame: at 60 frames per second and
// 50 physics steps per second, one second of overlap gives 1 enter and 49 stays.
TEST(PhysicsFrames, StayFollowsPhysicsStepsNotFrames) {
    AppOptions options;
    options.headless = true;
    options.seedGiven = true;
    App app(options);
    PhysicsWorld world;
    world.Install(app);
    std::vector<std::string> lines;
    for (const char* name : {"a", "b"}) {
        Node* n = app.GetScene().CreateNode(name);
        n->AddComponent<SphereCollider>()->isTrigger = true;
        n->AddComponent<ContactLog>()->lines = &lines;
    }
    for (int frame = 0; frame < 60; ++frame) app.Frame(1.0f / 60.0f);
    EXPECT_EQ(world.StepCount(), 50);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "a enter b"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "a stay b"), 49);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "b stay a"), 49);
    EXPECT_EQ(lines.front(), "a enter b");
    // A frame shorter than a physics step brings no report.
    lines.clear();
    app.Frame(0.001f);
    EXPECT_TRUE(lines.empty());
}

// Which pairs report: at least one trigger, and layers that meet.
struct PairCase {
    const char* name;
    bool triggerA, triggerB;
    int layerA, layerB;
    bool separateLayers;  // the matrix keeps layerA and layerB apart
    bool reports;
};
void PrintTo(const PairCase& c, std::ostream* os) { *os << c.name; }

class PairFiltering : public PhysicsTest, public ::testing::WithParamInterface<PairCase> {};

TEST_P(PairFiltering, ReportsOnlyTriggerPairsOfMeetingLayers) {
    const PairCase& c = GetParam();
    if (c.separateLayers) world.SetLayersCollide(c.layerA, c.layerB, false);
    Ball("a", {0, 0, 0}, c.triggerA, c.layerA);
    Ball("b", {0.5f, 0, 0}, c.triggerB, c.layerB);
    world.Step(0.02f);
    EXPECT_EQ(world.ContactCount(), c.reports ? 1u : 0u);
    EXPECT_EQ(!Take().empty(), c.reports);
}

INSTANTIATE_TEST_SUITE_P(Physics, PairFiltering,
                         ::testing::Values(PairCase{"TriggerTrigger", true, true, 0, 0, false, true},
                                           PairCase{"TriggerSolid", true, false, 0, 0, false, true},
                                           PairCase{"SolidTrigger", false, true, 0, 0, false, true},
                                           PairCase{"SolidSolid", false, false, 0, 0, false, false},
                                           PairCase{"OtherLayersMeet", true, true, 18, 5, false, true},
                                           PairCase{"LayersApart", true, true, 18, 5, true, false},
                                           PairCase{"LayerApartFromItself", true, true, 7, 7, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, LayerMatrixChangesApplyAtTheNextStep) {
    Ball("a", {0, 0, 0}, true, 3);
    Ball("b", {0.5f, 0, 0}, true, 4);
    world.Step(0.02f);
    Take();
    world.SetLayersCollide(4, 3, false);
    EXPECT_FALSE(world.LayersCollide(3, 4));
    EXPECT_EQ(world.CollisionMask(3), kAllLayers & ~LayerBit(4));
    EXPECT_EQ(StepAndTake(), (Lines{"a exit b", "b exit a"}));
    EXPECT_EQ(StepAndTake(), Lines{});
    world.SetCollisionMask(3, kAllLayers);
    EXPECT_TRUE(world.LayersCollide(4, 3));
    EXPECT_EQ(StepAndTake(), (Lines{"a enter b", "b enter a"}));
}

TEST_F(PhysicsTest, NodeLayerChangeRefiltersItsPairs) {
    world.SetLayersCollide(0, 9, false);
    Ball("a", {0, 0, 0});
    Node* b = Ball("b", {0.5f, 0, 0});
    EXPECT_EQ(StepAndTake(), (Lines{"a enter b", "b enter a"}));
    b->SetLayer(9);
    EXPECT_EQ(StepAndTake(), (Lines{"a exit b", "b exit a"}));
    b->SetLayer(0);
    EXPECT_EQ(StepAndTake(), (Lines{"a enter b", "b enter a"}));
}

// Pairs are reported in collider creation order, whatever the positions or
// the order the broad phase finds them in; the lower-id side hears first.
TEST_F(PhysicsTest, DeliveryOrderFollowsColliderCreation) {
    Ball("c1", {1.6f, 0, 0});
    Ball("c2", {0, 0, 0});
    Ball("c3", {0.8f, 0, 0});
    Ball("c4", {-30, 0, 0});
    EXPECT_EQ(StepAndTake(), (Lines{"c1 enter c3", "c3 enter c1", "c2 enter c3", "c3 enter c2"}));
    EXPECT_EQ(StepAndTake(), (Lines{"c1 stay c3", "c3 stay c1", "c2 stay c3", "c3 stay c2"}));
}

// A crowd's pairs, many more than fit one digit of the sort, come in creation
// order too, each once, and all of them.
TEST_F(PhysicsTest, ACrowdsPairsComeInCreationOrder) {
    std::mt19937 rng(9);
    std::uniform_real_distribution<float> place(-12.0f, 12.0f);
    std::vector<glm::vec3> at;
    for (int i = 0; i < 3000; ++i) {
        at.push_back({place(rng), 0, place(rng)});
        Ball(std::to_string(i), at.back());
    }
    std::vector<std::pair<int, int>> expected, heard;
    for (int i = 0; i < int(at.size()); ++i)
        for (int j = i + 1; j < int(at.size()); ++j)
            if (glm::distance(at[i], at[j]) < 1.0f) expected.push_back({i, j});
    Lines lines = StepAndTake();
    ASSERT_EQ(lines.size(), 2 * expected.size());
    for (size_t k = 0; k < lines.size(); k += 2) {
        int a = std::stoi(lines[k]), b = std::stoi(lines[k].substr(lines[k].rfind(' ') + 1));
        EXPECT_EQ(lines[k + 1], std::to_string(b) + " enter " + std::to_string(a));
        heard.push_back({a, b});
    }
    EXPECT_EQ(heard, expected);
}

// Only components that are enabled hear contacts; every such component of the
// node does, in component order.
TEST_F(PhysicsTest, EveryEnabledComponentOfTheNodeHears) {
    Node* a = Ball("a", {0, 0, 0});
    auto* second = a->AddComponent<ContactLog>();
    second->lines = &lines;
    auto* muted = a->AddComponent<ContactLog>();
    muted->lines = &lines;
    muted->SetEnabled(false);
    Node* b = MakeNode("b", {0.5f, 0, 0});
    b->AddComponent<BoxCollider>();
    EXPECT_EQ(StepAndTake(), (Lines{"a enter b", "a enter b"}));
}

TEST_F(PhysicsTest, CollidersOnOneNodeDoNotTouchEachOther) {
    Node* a = Ball("a", {0, 0, 0});
    a->AddComponent<BoxCollider>()->isTrigger = true;
    EXPECT_EQ(StepAndTake(), Lines{});
}

// The trigger flag is read at each step: a pair of solids has nothing to
// report, so clearing the flag ends the pair and setting it again starts it.
TEST_F(PhysicsTest, TriggerFlagChangesStartAndEndPairs) {
    Node* a = Ball("a", {0, 0, 0});
    Ball("b", {0.5f, 0, 0}, false);
    auto* sphere = a->GetComponent<SphereCollider>();
    EXPECT_EQ(StepAndTake(), (Lines{"a enter b", "b enter a"}));
    sphere->isTrigger = false;
    EXPECT_EQ(StepAndTake(), (Lines{"a exit b", "b exit a"}));
    EXPECT_EQ(StepAndTake(), Lines{});
    sphere->isTrigger = true;
    EXPECT_EQ(StepAndTake(), (Lines{"a enter b", "b enter a"}));
}

// A resting pair is carried from step to step without a new look: it must
// stay through the shuffle of slots when another collider leaves, a resize
// and a change of the layer matrix, and end when either makes it apart.
TEST_F(PhysicsTest, RestingPairsStayThroughSlotShufflesAndEndOnChanges) {
    Node* gone = Ball("gone", {50, 0, 0});
    Ball("zone", {0, 0, 0});
    Node* rest = Ball("rest", {0.9f, 0, 0}, false);
    Ball("far", {-50, 0, 0});
    EXPECT_EQ(StepAndTake(), (Lines{"zone enter rest", "rest enter zone"}));
    EXPECT_EQ(StepAndTake(), (Lines{"zone stay rest", "rest stay zone"}));
    gone->GetComponent<SphereCollider>()->SetEnabled(false);  // the last collider takes its slot
    EXPECT_EQ(StepAndTake(), (Lines{"zone stay rest", "rest stay zone"}));
    rest->GetComponent<SphereCollider>()->SetEnabled(false);
    rest->GetComponent<SphereCollider>()->SetEnabled(true);  // joins again, at the end
    EXPECT_EQ(StepAndTake(), (Lines{"zone exit rest", "rest exit zone", "zone enter rest", "rest enter zone"}));
    EXPECT_EQ(StepAndTake(), (Lines{"zone stay rest", "rest stay zone"}));
    rest->GetComponent<SphereCollider>()->radius = 0.3f;  // surfaces 0.1 apart
    EXPECT_EQ(StepAndTake(), (Lines{"zone exit rest", "rest exit zone"}));
    rest->GetComponent<SphereCollider>()->radius = 0.5f;
    EXPECT_EQ(StepAndTake(), (Lines{"zone enter rest", "rest enter zone"}));
    world.SetLayersCollide(0, 0, false);
    EXPECT_EQ(StepAndTake(), (Lines{"zone exit rest", "rest exit zone"}));
    EXPECT_EQ(StepAndTake(), Lines{});
}
