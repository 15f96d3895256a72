/*
 * Moves a virtual camera's node to its path point or follow offset, and keeps the static list of
 * enabled cameras that the brain chooses from. Place works out the desired position, then either
 * jumps there or approaches it by the damping of each axis. The snap flag, set on enabling and by
 * TargetJumped, asks for one such jump and is cleared by the next Place.
 */
#include "engine/camera/VirtualCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Reflection.h"
#include "engine/scene/Node.h"

namespace engine {
namespace {

std::vector<Ref<VirtualCamera>>& Registry() {
    static std::vector<Ref<VirtualCamera>> cameras;
    return cameras;
}

// Covers the share 1 - exp(-dt / seconds) of the gap, about 63% when dt equals seconds. Two half
// steps toward a fixed target land where one full step does, so the frame rate does not matter.
// The negated test also sends NaN to the target.
float Approach(float current, float target, float seconds, float dt) {
    if (!(seconds > 0.0f)) return target;
    return current + (target - current) * (1.0f - std::exp(-dt / seconds));
}

}  // namespace

void VirtualCamera::Fields(FieldVisitor& v) {
    v.Field("priority", priority);
    v.Field("fieldOfView", fieldOfView);
    v.Field("follow", follow);
    v.Field("followOffset", followOffset);
    v.Field("damping", damping);
    v.Field("path", path);
    v.Field("pathNode", pathNode);
    v.Field("pathPosition", pathPosition);
}

void VirtualCamera::OnEnable() {
    // Enabling again appends at the end, and the brain's tie rule relies on this order.
    Registry().push_back(this);
    snap = true;
}

void VirtualCamera::OnDisable() {
    std::erase_if(Registry(), [this](const Ref<VirtualCamera>& r) { return !r || r.Get() == this; });
}

const std::vector<Ref<VirtualCamera>>& VirtualCamera::Enabled() { return Registry(); }

glm::vec3 VirtualCamera::PathPoint(float position) const {
    if (path.empty()) return GetNode()->Position();
    float last = float(path.size() - 1);
    float p = std::isnan(position) ? 0.0f : std::clamp(position, 0.0f, last);  // NaN would index anywhere
    size_t i = size_t(std::floor(p));
    // Position 1.5 mixes points 1 and 2 evenly; the last point has no successor and is taken as it
    // is.
    glm::vec3 local = i + 1 < path.size() ? glm::mix(path[i], path[i + 1], p - float(i)) : path[i];
    const Node* space = pathNode.Get();
    return space ? space->TransformPoint(local) : local;
}

void VirtualCamera::TargetJumped(const glm::vec3& delta) {
    Node* n = GetNode();
    n->SetPosition(n->Position() + delta);
    snap = true;
}

void VirtualCamera::Place(float dt) {
    Node* n = GetNode();
    glm::vec3 desired;
    if (!path.empty()) {
        desired = PathPoint(pathPosition);
    } else if (Node* target = follow.Get()) {
        desired = target->Position() + followOffset;
    } else {
        // Clearing the flag here means a target set later is approached with damping, not jumped
        // to.
        snap = false;
        return;
    }
    glm::vec3 now = n->Position();
    if (snap) {
        now = desired;
        snap = false;
    } else {
        for (int axis = 0; axis < 3; ++axis) now[axis] = Approach(now[axis], desired[axis], damping[axis], dt);
    }
    n->SetPosition(now);
}

}  // namespace engine
