#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/FlatBoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

// Writes every contact call as "<node> enter|stay|exit <other node>".
struct ContactLog : engine::Component {
    std::vector<std::string>* lines = nullptr;
    void Write(const char* what, engine::Collider& other) {
        lines->push_back(GetNode()->Name() + " " + what + " " + other.GetNode()->Name());
    }
    void OnContactEnter(engine::Collider& other) override { Write("enter", other); }
    void OnContactStay(engine::Collider& other) override { Write("stay", other); }
    void OnContactExit(engine::Collider& other) override { Write("exit", other); }
};

// A scene without an app and a physics world stepped by hand. The world goes
// before the scene, as in the game, where it is made after the app.
struct PhysicsStage {
    engine::Scene scene;
    engine::PhysicsWorld world;
    std::vector<std::string> lines;

    PhysicsStage() {
        engine::Scene::SetCurrent(&scene);
        engine::Time::Reset();
    }

    engine::Node* MakeNode(const std::string& name, glm::vec3 position, int layer = 0) {
        engine::Node* n = scene.CreateNode(name);
        n->SetPosition(position);
        n->SetLayer(layer);
        return n;
    }
    // A sphere trigger (or solid) with a contact log.
    engine::Node* Ball(const std::string& name, glm::vec3 position, bool trigger = true, int layer = 0,
                       float radius = 0.5f) {
        engine::Node* n = MakeNode(name, position, layer);
        auto* s = n->AddComponent<engine::SphereCollider>();
        s->isTrigger = trigger;
        s->radius = radius;
        n->AddComponent<ContactLog>()->lines = &lines;
        return n;
    }
    // The log since the last call.
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        out.swap(lines);
        return out;
    }
    std::vector<std::string> StepAndTake(float dt = 0.02f) {
        world.Step(dt);
        return Take();
    }
};

class PhysicsTest : public ::testing::Test, public PhysicsStage {};

using Lines = std::vector<std::string>;
