// Steady physics steps allocate nothing: moving triggers, pairs coming and
// going, contacts delivered, triggers leaving the world and coming back.
#include "PhysicsFixture.h"

#include <cmath>

#include "support/AllocationCounter.h"

using namespace engine;

namespace {
struct Counter : Component {
    long calls = 0;
    void OnContactEnter(Collider&) override { ++calls; }
    void OnContactStay(Collider&) override { ++calls; }
    void OnContactExit(Collider&) override { ++calls; }
};
}  // namespace

TEST_F(PhysicsTest, SteadyStepsAllocateNothing) {
    std::vector<engine::Node*> movers;
    std::vector<Counter*> counters;
    for (int i = 0; i < 300; ++i) {
        engine::Node* n = MakeNode("t", {float(i % 20) * 3.0f, 0, float(i / 20) * 3.0f});
        auto* s = n->AddComponent<SphereCollider>();
        s->isTrigger = i % 3 != 0;
        s->radius = 0.8f;
        counters.push_back(n->AddComponent<Counter>());
        movers.push_back(n);
    }
    // Every volume swings on its own circle through its neighbours'.
    auto place = [&](int step) {
        for (size_t i = 0; i < movers.size(); ++i) {
            float a = float(step) * 0.05f + float(i);
            glm::vec3 home(float(i % 20) * 3.0f, 0, float(i / 20) * 3.0f);
            movers[i]->SetPosition(home + glm::vec3(std::cos(a), 0, std::sin(a)) * 1.5f);
        }
        // A few triggers leave while overlapping, and those of the step
        // before come back, as pooled creatures do.
        for (size_t i = size_t(step % 7) + 1; i < movers.size(); i += 7)
            if (i % 3 != 0) {
                auto* s = movers[i]->GetComponent<SphereCollider>();
                s->SetEnabled(!s->Enabled());
            }
    };
    int step = 0;
    for (; step < 400; ++step) {  // one full turn and more: buffers reach their size
        place(step);
        world.Step(0.02f);
    }
    long before = AllAllocationCount();
    long callsBefore = 0;
    for (Counter* c : counters) callsBefore += c->calls;
    for (; step < 600; ++step) {
        place(step);
        world.Step(0.02f);
    }
    long after = AllAllocationCount();
    long calls = -callsBefore;
    for (Counter* c : counters) calls += c->calls;
    EXPECT_GT(calls, 1000);  // contacts did happen
    EXPECT_EQ(after - before, 0);
}

// Solids that rest for a while and then move again, as idle creatures do,
// allocate nothing either, while no simulated body is in the world.
TEST_F(PhysicsTest, SolidsMovingAgainAfterRestAllocateNothing) {
    std::vector<engine::Node*> solids;
    for (int i = 0; i < 200; ++i) {
        engine::Node* n = MakeNode("s", {float(i % 20) * 3.0f, 0, float(i / 20) * 3.0f});
        n->AddComponent<BoxCollider>();
        solids.push_back(n);
    }
    // Each step a different tenth of them takes a long stride; the rest stay.
    auto place = [&](int step) {
        for (size_t i = size_t(step % 10); i < solids.size(); i += 10) {
            glm::vec3 p = solids[i]->Position();
            solids[i]->SetPosition({p.x, 0, p.z + (step % 20 < 10 ? 2.0f : -2.0f)});
        }
    };
    int step = 0;
    for (; step < 100; ++step) {
        place(step);
        world.Step(0.02f);
    }
    long before = AllAllocationCount();
    for (; step < 200; ++step) {
        place(step);
        world.Step(0.02f);
    }
    EXPECT_EQ(AllAllocationCount() - before, 0);
    RaycastHit hit;  // rays still see where they went
    ASSERT_TRUE(world.RayCast({solids[5]->Position() + glm::vec3(0, 5, 0), {0, -1, 0}}, hit));
    EXPECT_EQ(hit.collider->GetNode(), solids[5]);
}

// Standing solids that set off one after another, each leaving the box the
// world first held for it, allocate nothing while no body is in the world.
TEST_F(PhysicsTest, SolidsSettingOffOneByOneAllocateNothing) {
    std::vector<engine::Node*> solids;
    for (int i = 0; i < 200; ++i) {
        engine::Node* n = MakeNode("s", {float(i % 20) * 3.0f, 0, float(i / 20) * 3.0f}, i % 2 ? 4 : 6);
        n->AddComponent<SphereCollider>();
        solids.push_back(n);
    }
    for (int step = 0; step < 10; ++step) world.Step(0.02f);
    long before = AllAllocationCount();
    for (int step = 0; step < 100; ++step) {
        for (int i = 0; i <= step * 2 && i < int(solids.size()); ++i)
            solids[size_t(i)]->SetPosition(solids[size_t(i)]->Position() + glm::vec3(0.3f, 0, 0));
        world.Step(0.02f);
    }
    EXPECT_EQ(AllAllocationCount() - before, 0);
}
