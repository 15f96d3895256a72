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
