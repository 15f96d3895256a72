// Taps on colliders in the world: a press and a release on the same collider,
// not over a control and not a drag, reach the node's tap handlers.
#include <gtest/gtest.h>

#include "engine/physics/FlatBoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/WorldTaps.h"
#include "UiFixture.h"

using namespace engine;

namespace {

struct Counter : Component, TapHandler {
    int taps = 0;
    void OnTapped() override { ++taps; }
};

struct WorldTapsTest : UiFixture {
    PhysicsWorld physics;
    Counter* near = nullptr;
    Counter* far = nullptr;

    WorldTapsTest() {
        // The camera at the origin looks along +z at two flat boxes 10 units away.
        h.Scene().CreateNode("Camera")->AddComponent<Camera>();
        near = Tappable("Near", {0, 0, 10});
        far = Tappable("Far", {3, 0, 10});
        h.Step();
    }
    Counter* Tappable(const char* name, glm::vec3 at) {
        Node* n = h.Scene().CreateNode(name);
        n->SetPosition(at);
        n->AddComponent<FlatBoxCollider>()->size = {1.0f, 1.0f};
        return n->AddComponent<Counter>();
    }
    glm::vec2 ScreenOf(Counter* c) {
        glm::vec3 p = Camera::Main()->WorldToScreenPoint(c->GetNode()->Position());
        return {p.x, p.y};
    }
    static std::string Point(glm::vec2 p) {
        return R"("x": )" + std::to_string(p.x) + R"(, "y": )" + std::to_string(p.y);
    }
    // Down at `from`, moved to `to` half way, up at `to`.
    void Press(glm::vec2 from, glm::vec2 to) {
        Play(R"({"events": [{"time": 0, "type": "pointerDown", )" + Point(from) +
             R"(}, {"time": 0.25, "type": "pointerMove", )" + Point(to) + R"(}, {"time": 0.5, "type": "pointerUp", )" +
             Point(to) + "}]}");
        h.Step(8);
    }
};

TEST_F(WorldTapsTest, OnlyAPressAndReleaseOnTheSameColliderIsATap) {
    struct Case {
        const char* name;
        glm::vec2 from, to;
        int nearTaps, farTaps;
    };
    glm::vec2 onNear = ScreenOf(near), onFar = ScreenOf(far);
    const Case cases[] = {
        {"a tap", onNear, onNear, 1, 0},
        {"a small wobble", onNear, onNear + glm::vec2(4, 3), 1, 0},
        {"released on another collider", onNear, onFar, 0, 0},
        {"released on nothing", onNear, onNear + glm::vec2(0, 300), 0, 0},
        {"pressed on nothing", onNear + glm::vec2(0, 300), onNear, 0, 0},
    };
    for (const Case& c : cases) {
        near->taps = far->taps = 0;
        Press(c.from, c.to);
        EXPECT_EQ(near->taps, c.nearTaps) << c.name;
        EXPECT_EQ(far->taps, c.farTaps) << c.name;
    }
}

// A press that travels past the drag threshold is a drag, even if it ends
// where it started (a view drag over the map is not a choice).
TEST_F(WorldTapsTest, ADragOverTheColliderIsNoTap) {
    glm::vec2 at = ScreenOf(near);
    Play(R"({"events": [{"time": 0, "type": "pointerDown", )" + Point(at) +
         R"(}, {"time": 0.25, "type": "pointerMove", )" + Point(at + glm::vec2(60, 0)) +
         R"(}, {"time": 0.5, "type": "pointerMove", )" + Point(at) + R"(}, {"time": 0.75, "type": "pointerUp", )" +
         Point(at) + "}]}");
    h.Step(10);
    EXPECT_EQ(near->taps, 0);
}

// A control over the collider takes the press; a switched-off handler hears nothing.
TEST_F(WorldTapsTest, ControlsAndSwitchedOffHandlersTakeNoTap) {
    glm::vec2 at = ScreenOf(near);
    UiRect* button = AddRect(canvasNode, "Cover", {0, 0}, {0, 0}, {0.5f, 0.5f}, at, {80, 80});
    button->GetNode()->AddComponent<Image>()->raycastTarget = true;
    h.Step();
    Press(at, at);
    EXPECT_EQ(near->taps, 0) << "over a control";
    button->GetNode()->SetActive(false);
    h.Step();
    near->SetEnabled(false);
    Press(at, at);
    EXPECT_EQ(near->taps, 0) << "switched off";
    near->SetEnabled(true);
    Press(at, at);
    EXPECT_EQ(near->taps, 1);
}

}  // namespace
