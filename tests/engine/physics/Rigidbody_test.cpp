#include "PhysicsFixture.h"

using namespace engine;

class RigidbodyTest : public PhysicsTest {
protected:
    engine::Node* Crate(glm::vec3 position, float mass = 1.0f) {
        engine::Node* n = MakeNode("crate", position);
        n->AddComponent<BoxCollider>();
        n->AddComponent<Rigidbody>()->mass = mass;
        return n;
    }
    void Steps(int count) {
        for (int i = 0; i < count; ++i) world.Step(0.02f);
    }
};

TEST_F(RigidbodyTest, FallsUnderGravity) {
    engine::Node* crate = Crate({0, 100, 0});
    Steps(25);
    // Semi-implicit steps: after n steps of dt the drop is g dt^2 n (n + 1) / 2.
    float drop = 9.81f * 0.02f * 0.02f * 25 * 26 / 2;
    EXPECT_NEAR(crate->Position().y, 100.0f - drop, 0.01f);
    EXPECT_NEAR(crate->GetComponent<Rigidbody>()->Velocity().y, -9.81f * 0.5f, 0.01f);
    EXPECT_TRUE(crate->GetComponent<Rigidbody>()->Simulated());
}

TEST_F(RigidbodyTest, ComesToRestOnAStaticFloor) {
    engine::Node* floor = MakeNode("floor", {0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->size = {20, 1, 20};
    engine::Node* crate = Crate({0, 3, 0});
    Steps(150);
    EXPECT_NEAR(crate->Position().y, 0.5f, 0.03f);
    EXPECT_NEAR(glm::length(crate->GetComponent<Rigidbody>()->Velocity()), 0.0f, 0.05f);
    EXPECT_NEAR(floor->Position().y, -0.5f, 1e-6f);  // the floor is not pushed
}

TEST_F(RigidbodyTest, KinematicAndDisabledBodiesFollowTheNode) {
    engine::Node* crate = Crate({0, 10, 0});
    auto* body = crate->GetComponent<Rigidbody>();
    body->isKinematic = true;
    Steps(10);
    EXPECT_EQ(crate->Position(), glm::vec3(0, 10, 0));
    EXPECT_FALSE(body->Simulated());
    body->isKinematic = false;
    Steps(1);
    EXPECT_LT(crate->Position().y, 10.0f);
    body->SetEnabled(false);
    crate->SetPosition({0, 50, 0});
    Steps(5);
    EXPECT_EQ(crate->Position(), glm::vec3(0, 50, 0));
    RaycastHit hit;
    ASSERT_TRUE(world.RayCast({{0, 60, 0}, {0, -1, 0}}, hit));
    EXPECT_NEAR(hit.distance, 9.5f, 0.01f);
}

TEST_F(RigidbodyTest, MovingASimulatedNodeTeleportsItKeepingVelocity) {
    engine::Node* crate = Crate({0, 0, 0});
    auto* body = crate->GetComponent<Rigidbody>();
    body->useGravity = false;
    body->SetVelocity({1, 0, 0});
    Steps(1);
    crate->SetPosition({100, 0, 0});
    Steps(1);
    EXPECT_NEAR(crate->Position().x, 100.02f, 1e-3f);
    EXPECT_NEAR(body->Velocity().x, 1.0f, 1e-4f);
}

// Pushes by mode on a body of mass 2 without gravity: forces act over the
// next step, impulses at once; the acceleration and velocity modes ignore mass.
struct PushCase {
    const char* name;
    ForceMode mode;
    float speedAfterOneStep;
};
void PrintTo(const PushCase& c, std::ostream* os) { *os << c.name; }

class Pushes : public RigidbodyTest, public ::testing::WithParamInterface<PushCase> {};

TEST_P(Pushes, SpeedAfterOneStep) {
    engine::Node* crate = Crate({0, 0, 0}, 2.0f);
    auto* body = crate->GetComponent<Rigidbody>();
    body->useGravity = false;
    body->AddForce({10, 0, 0}, GetParam().mode);
    Steps(1);
    EXPECT_NEAR(body->Velocity().x, GetParam().speedAfterOneStep, 1e-4f);
    Steps(1);  // pushes are used up by the step
    EXPECT_NEAR(body->Velocity().x, GetParam().speedAfterOneStep, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Physics, Pushes,
                         ::testing::Values(PushCase{"Force", ForceMode::Force, 10.0f / 2 * 0.02f},
                                           PushCase{"Acceleration", ForceMode::Acceleration, 10.0f * 0.02f},
                                           PushCase{"Impulse", ForceMode::Impulse, 10.0f / 2},
                                           PushCase{"VelocityChange", ForceMode::VelocityChange, 10.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RigidbodyTest, BodyAddedBeforeItsColliderTakesIt) {
    engine::Node* n = MakeNode("late", {0, 10, 0});
    auto* body = n->AddComponent<Rigidbody>();
    Steps(1);
    EXPECT_EQ(n->Position().y, 10.0f);  // no collider yet: waits
    EXPECT_FALSE(body->Simulated());
    n->AddComponent<SphereCollider>();
    Steps(1);
    EXPECT_TRUE(body->Simulated());
    EXPECT_LT(n->Position().y, 10.0f);
}

TEST_F(RigidbodyTest, TriggerOnAFallingBodyReportsWhereTheBodyIs) {
    engine::Node* crate = Crate({0, 2, 0});
    crate->AddComponent<ContactLog>()->lines = &lines;
    Ball("zone", {0, -5, 0}, true, 0, 1.0f);
    int enteredAt = -1;
    for (int i = 0; i < 100 && enteredAt < 0; ++i) {
        world.Step(0.02f);
        for (auto& l : Take())
            if (l == "zone enter crate") enteredAt = i;
    }
    EXPECT_GT(enteredAt, 0);
    EXPECT_LT(crate->Position().y, -5.0f + 1.0f + 0.5f + 0.5f);  // close enough to touch
}

// A body that has come to rest still follows a change of gravity.
TEST_F(RigidbodyTest, RestingBodyTakesNewGravity) {
    MakeNode("floor", {0, -0.5f, 0})->AddComponent<BoxCollider>()->size = {20, 1, 20};
    engine::Node* crate = Crate({0, 0.5f, 0});
    Steps(300);  // long enough to fall asleep
    ASSERT_NEAR(crate->Position().y, 0.5f, 0.03f);
    world.SetGravity({0, 9.81f, 0});
    Steps(10);
    EXPECT_GT(crate->Position().y, 0.6f);
}

// Steps without simulated bodies leave the solids' pairs unsearched; a body
// that joins afterwards, sunk into a floor that moved in the meantime and
// without gravity to move it, is still pushed out of it.
TEST_F(RigidbodyTest, ABodyJoiningAfterStepsWithoutBodiesMeetsTheFloor) {
    engine::Node* floor = MakeNode("floor", {30, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->size = {20, 1, 20};
    for (int i = 0; i < 10; ++i) {
        floor->SetPosition({30.0f - 3.0f * float(i + 1), -0.5f, 0});
        world.Step(0.02f);
    }
    engine::Node* crate = Crate({0, 0.3f, 0});
    crate->GetComponent<Rigidbody>()->useGravity = false;
    Steps(50);
    EXPECT_GT(crate->Position().y, 0.4f);
    EXPECT_NEAR(floor->Position().y, -0.5f, 1e-6f);
}
