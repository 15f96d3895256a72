/*
 * Casts a ray at one collider shape by turning the ray into the shape's own frame, where the shape
 * is centred on the origin and lies along the axes. RayShape then picks the solver for the shape
 * and turns the normal back into the world; turning keeps lengths, so the distance needs no
 * conversion. The solvers look for entry points and refuse a ray that starts inside the shape or
 * on its surface.
 */
#include "engine/physics/RayShapes.h"

#include <cmath>

namespace engine {
namespace {

// Entry distance of a ray into a sphere at the origin of the local frame.
bool RaySphere(const glm::vec3& o, const glm::vec3& d, float r, float& t) {
    float b = glm::dot(o, d);
    if (glm::dot(o, o) <= r * r) return false;  // starts inside
    if (b > 0.0f) return false;                 // moving away
    // From the closest point of the line, which keeps far spheres precise.
    glm::vec3 closest = o - d * b;
    // Half the chord, squared. With r = 1, o = (0, 0, -5) and d = (0, 0, 1), b is -5, closest is
    // the origin, disc is 1 and t = 5 - 1 = 4. No division by dot(d, d) is made, so d must be unit
    // length.
    float disc = r * r - glm::dot(closest, closest);
    if (disc < 0.0f) return false;
    t = -b - std::sqrt(disc);
    return true;
}

bool RayBox(const glm::vec3& o, const glm::vec3& d, const glm::vec3& h, float& t, glm::vec3& n) {
    float tNear = -INFINITY, tFar = INFINITY;
    int axis = 0;
    float sign = 1.0f;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to a pair of faces must already lie between them; dividing by its
        // component could give infinity or NaN.
        if (std::abs(d[i]) < 1e-12f) {
            if (o[i] < -h[i] || o[i] > h[i]) return false;
            continue;
        }
        float inv = 1.0f / d[i];
        float t0 = (-h[i] - o[i]) * inv;
        float t1 = (h[i] - o[i]) * inv;
        float s = -1.0f;  // entering through the -h face
        if (t0 > t1) {
            std::swap(t0, t1);
            s = 1.0f;
        }
        // The ray is inside once it has passed the last of the entry faces, so that face gives the
        // normal. On a tie, at an edge, the lower axis stays.
        if (t0 > tNear) {
            tNear = t0;
            axis = i;
            sign = s;
        }
        tFar = std::min(tFar, t1);
        if (tNear > tFar) return false;
    }
    if (tNear <= 0.0f) return false;  // starts inside or behind
    t = tNear;
    n = glm::vec3(0.0f);
    n[axis] = sign;
    return true;
}

// Capsule along local `axis`: segment from -hh to +hh, radius r.
bool RayCapsule(const glm::vec3& o, const glm::vec3& d, int axis, float r, float hh, float& t, glm::vec3& n) {
    int u = (axis + 1) % 3, v = (axis + 2) % 3;
    // Inside test: distance from the segment.
    glm::vec3 onAxis(0.0f);
    onAxis[axis] = glm::clamp(o[axis], -hh, hh);
    if (glm::dot(o - onAxis, o - onAxis) <= r * r) return false;

    float best = INFINITY;
    // The side of the cylinder.
    float a = d[u] * d[u] + d[v] * d[v];
    if (a > 1e-12f) {
        float b = o[u] * d[u] + o[v] * d[v];
        float c = o[u] * o[u] + o[v] * o[v] - r * r;
        float disc = b * b - a * c;
        if (disc >= 0.0f) {
            float tc = (-b - std::sqrt(disc)) / a;
            float along = o[axis] + tc * d[axis];
            // An entry beyond the segment's ends is on the endless cylinder but not on the
            // capsule; the caps decide then.
            if (tc > 0.0f && along >= -hh && along <= hh) {
                best = tc;
                n = o + d * tc;
                n[axis] = 0.0f;
            }
        }
    }
    // The two caps.
    for (float end : {-hh, hh}) {
        glm::vec3 cap(0.0f);
        cap[axis] = end;
        float tc;
        // Whole spheres will do: their inner halves lie within the capsule, so the ray cannot
        // enter them before it enters the capsule.
        if (RaySphere(o - cap, d, r, tc) && tc < best) {
            best = tc;
            n = o + d * tc - cap;
        }
    }
    if (!(best < INFINITY)) return false;
    t = best;
    n = glm::normalize(n);
    return true;
}

}  // namespace

bool RayShape(const ColliderSize& shape, const glm::vec3& center, const glm::quat& rotation,
              const glm::vec3& origin, const glm::vec3& dir, float maxT, float& t, glm::vec3& normal) {
    // The conjugate is the inverse only for a unit quaternion.
    glm::quat inv = glm::conjugate(rotation);
    glm::vec3 o = inv * (origin - center);
    glm::vec3 d = inv * dir;
    glm::vec3 n(0.0f);
    float hitT = 0.0f;
    bool hit = false;
    switch (shape.shape) {
        case ColliderShape::Sphere:
            hit = RaySphere(o, d, shape.halfExtents.x, hitT);
            if (hit) n = glm::normalize(o + d * hitT);
            break;
        case ColliderShape::Capsule:
            hit = RayCapsule(o, d, shape.axis, shape.halfExtents.x, shape.halfExtents.y, hitT, n);
            break;
        case ColliderShape::Box:
        case ColliderShape::FlatBox: hit = RayBox(o, d, shape.halfExtents, hitT, n); break;
    }
    if (!hit || hitT > maxT) return false;
    t = hitT;
    normal = rotation * n;
    return true;
}

}  // namespace engine
