#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {

class Node;
class FieldVisitor;

// A camera placement the CameraBrain can take over. It counts while it is
// enabled on an active node; the brain follows the counting camera of the
// highest priority. Its node's rotation is never touched: the view direction
// is the node's local rotation as authored (or as the game sets it).
//
// The body that moves the node, chosen by what is set:
//   - tracked dolly (path has points): the node sits on the path at
//     `pathPosition`, counted in points (1.5 is half way from point 1 to 2),
//     clamped to the path's ends; points are in the space of `pathNode`
//     (world space without one);
//   - follow (a follow target is set): the node keeps `followOffset` (world
//     space) from the target;
//   - neither: the node stays where it is put (parented, tweened, ...).
// Movement is damped per axis by `damping` (seconds of the exponential
// approach; 0 moves at once). A camera that starts counting, or was told
// TargetJumped, takes its place without damping on its next placement.
// Placement runs for every counting camera in FramePhase::Camera, before the
// brain (VirtualCameraSystem).
class VirtualCamera : public Component {
public:
    int priority = 10;
    float fieldOfView = 60.0f;  // lens, vertical degrees

    Ref<Node> follow;
    glm::vec3 followOffset{0.0f, 10.0f, -10.0f};
    glm::vec3 damping{0.0f};

    std::vector<glm::vec3> path;
    Ref<Node> pathNode;
    float pathPosition = 0.0f;

    void Fields(FieldVisitor& v);

    // World position on the path at a path position (clamped to its ends).
    glm::vec3 PathPoint(float position) const;
    // The followed target (or the path) jumped: the camera moves by `delta`
    // at once and does not glide on its next placement.
    void TargetJumped(const glm::vec3& delta);

    // One placement by the body (VirtualCameraSystem calls it).
    void Place(float deltaTime);

    void OnEnable() override;
    void OnDisable() override;

    // Enabled cameras, in the order they last started counting (test
    // IsActiveAndEnabled for whether one counts now).
    static const std::vector<Ref<VirtualCamera>>& Enabled();

private:
    bool snap = true;
};

}  // namespace engine
