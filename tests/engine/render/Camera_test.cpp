/*
 * Checks the camera's mapping between world and screen, for perspective and orthographic views and
 * for rays cast back from the screen. The fixture fixes a screen of 1000 by 500 and a vertical
 * field of view of 90 degrees, so expected pixels can be worked out by hand. Screen points carry
 * the depth along the view direction as their z.
 */
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

class CameraMaths : public RenderFixture {
protected:
    CameraMaths() : RenderFixture(1000, 500) {
        node = GetScene().CreateNode("Camera");
        camera = node->AddComponent<Camera>();
        camera->fieldOfView = 90.0f;
    }
    Node* node;
    Camera* camera;
};

void ExpectNear(glm::vec3 got, glm::vec3 want, float tolerance = 1e-2f) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.z, want.z, tolerance);
}

}  // namespace

TEST_F(CameraMaths, HeadlessKeepsTheScreenSizeOfTheRun) {
    EXPECT_EQ(Screen::Width(), 1000);
    EXPECT_EQ(Screen::Height(), 500);
    EXPECT_EQ(Camera::Main(), camera);
}

TEST_F(CameraMaths, PerspectivePointsLandWhereTheFieldOfViewPutsThem) {
    // 90 degrees vertical: at depth 10 the screen spans y in [-10, 10] and,
    // at aspect 2, x in [-20, 20]. The camera sits at the origin facing +z.
    struct Case {
        glm::vec3 world, screen;
    };
    // Half the view's height equals the depth, as tan 45 is 1, so a point lands at x = 500 + 250 *
    // x / depth and y = 250 + 250 * y / depth. For (-10, -5, 10) that gives 250 and 125.
    const Case cases[] = {
        {{0, 0, 10}, {500, 250, 10}},
        {{20, 10, 10}, {1000, 500, 10}},
        {{-10, -5, 10}, {250, 125, 10}},
        {{5, 0, 5}, {750, 250, 5}},
        {{0, 0, -4}, {500, 250, -4}},  // behind: negative depth
    };
    for (const Case& c : cases) ExpectNear(camera->WorldToScreenPoint(c.world), c.screen);

    // Turned to face +x (a positive angle about y turns +z toward +x) and raised.
    node->SetPosition({0, 3, 0});
    node->SetEulerAngles({0, 90, 0});
    ExpectNear(camera->WorldToScreenPoint({10, 3, 0}), {500, 250, 10});
    ExpectNear(camera->WorldToScreenPoint({10, 3, -10}), {750, 250, 10});  // -z is on the right when facing +x
    // The point is 5 above the raised camera at depth 10, so y is 250 + 125 = 375.
    ExpectNear(camera->WorldToScreenPoint({10, 8, 0}), {500, 375, 10});
}

TEST_F(CameraMaths, OrthographicSizeIsHalfTheVerticalExtent) {
    camera->orthographic = true;
    camera->orthographicSize = 5.0f;
    ExpectNear(camera->WorldToScreenPoint({0, 0, 7}), {500, 250, 7});
    ExpectNear(camera->WorldToScreenPoint({10, 5, 3}), {1000, 500, 3});
    // Depth does not shrink anything here: a unit is 50 pixels at any distance, so -5 and -2.5
    // land at 250 and 125 even at depth 30.
    ExpectNear(camera->WorldToScreenPoint({-5, -2.5f, 30}), {250, 125, 30});
}

TEST_F(CameraMaths, ScreenPointRaysPassThroughWhatProjectsThere) {
    node->SetPosition({1, 2, -3});
    node->SetEulerAngles({20, 30, 0});
    for (glm::vec3 p : {glm::vec3(0, 0, 5), glm::vec3(4, -1, 8), glm::vec3(-3, 2, 2)}) {
        glm::vec3 s = camera->WorldToScreenPoint(p);
        Ray ray = camera->ScreenPointToRay(glm::vec2(s));
        glm::vec3 toPoint = p - ray.origin;
        // The dot product is the distance along the ray only for a unit direction, which is
        // checked below. What remains after removing that part is the point's distance from the
        // ray.
        float along = glm::dot(toPoint, ray.direction);
        EXPECT_GT(along, 0.0f);
        EXPECT_NEAR(glm::length(toPoint - ray.direction * along), 0.0f, 1e-3f);
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
    }
}
