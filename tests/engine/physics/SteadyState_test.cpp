// Steady physics steps allocate nothing: moving triggers, pairs coming and
// going, contacts delivered. Counted with a replaced global allocator, which
// the address sanitizer build keeps for itself.
#include "PhysicsFixture.h"

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define OSTREL_COUNT_ALLOCATIONS 0
#else
#define OSTREL_COUNT_ALLOCATIONS 1
#endif

namespace {
std::atomic<long> allocations{0};
}

#if OSTREL_COUNT_ALLOCATIONS
// The replacement pairs malloc with free; GCC cannot see that through inlining.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#endif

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
    if (!OSTREL_COUNT_ALLOCATIONS) GTEST_SKIP() << "allocations are not counted under the address sanitizer";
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
    };
    int step = 0;
    for (; step < 400; ++step) {  // one full turn and more: buffers reach their size
        place(step);
        world.Step(0.02f);
    }
    long before = allocations.load();
    long callsBefore = 0;
    for (Counter* c : counters) callsBefore += c->calls;
    for (; step < 600; ++step) {
        place(step);
        world.Step(0.02f);
    }
    long after = allocations.load();
    long calls = -callsBefore;
    for (Counter* c : counters) calls += c->calls;
    EXPECT_GT(calls, 1000);  // contacts did happen
    EXPECT_EQ(after - before, 0);
}
