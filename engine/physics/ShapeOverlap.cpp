/*
 * Decides whether two placed shapes overlap and computes their bounds along the world axes.
 * Spheres and capsules are reduced to a core segment with a radius, so their tests compare a
 * squared distance with a squared reach and need no square root; two boxes go through a separating
 * axis test instead. The comparisons are strict, so shapes that only touch do not overlap.
 */
#include "engine/physics/ShapeOverlap.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

glm::vec3 AxisOf(const glm::quat& q, int i) {
    glm::vec3 e(0.0f);
    e[i] = 1.0f;
    return q * e;
}

// A capsule as its core segment from `a` to `a + d` and its radius; a sphere
// is a capsule with an empty segment.
struct Segment {
    glm::vec3 a{0.0f}, d{0.0f};
    float radius = 0.0f;
};

Segment CoreOf(const PlacedShape& s) {
    Segment seg;
    // For spheres and capsules halfExtents.x is the radius; for a capsule halfExtents.y is half
    // the core segment, caps not counted.
    seg.radius = s.size.halfExtents.x;
    if (s.size.shape == ColliderShape::Capsule) {
        glm::vec3 half = AxisOf(s.rotation, s.size.axis) * s.size.halfExtents.y;
        seg.a = s.center - half;
        seg.d = 2.0f * half;
    } else {
        seg.a = s.center;
    }
    return seg;
}

float PointSegment2(const glm::vec3& p, const Segment& s) {
    float len2 = glm::dot(s.d, s.d);
    // The projection is clamped to the segment's ends; an empty segment uses its start, which
    // avoids dividing by zero.
    float t = len2 > 0.0f ? std::clamp(glm::dot(p - s.a, s.d) / len2, 0.0f, 1.0f) : 0.0f;
    glm::vec3 q = s.a + s.d * t - p;
    return glm::dot(q, q);
}

// Squared distance between the closest points of two segments.
float SegmentSegment2(const Segment& s1, const Segment& s2) {
    const float eps = 1e-12f;
    glm::vec3 r = s1.a - s2.a;
    float a = glm::dot(s1.d, s1.d), e = glm::dot(s2.d, s2.d), f = glm::dot(s2.d, r);
    float s = 0.0f, t = 0.0f;
    if (a <= eps && e <= eps) return glm::dot(r, r);
    if (a <= eps) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        float c = glm::dot(s1.d, r);
        if (e <= eps) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            float b = glm::dot(s1.d, s2.d);
            float denom = a * e - b * b;
            // Parallel segments make denom vanish. Any s serves as a start then, and the steps
            // below fit t to it.
            s = denom > eps ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            // The best t lies off the second segment, so it is clamped and s is solved again for
            // that end. From (0,0,0) to (2,0,0) against (1,1,0) to (1,2,0): s = 0.5 and t = -1, so
            // t becomes 0, s stays 0.5 and the squared distance is 1.
            if (t < 0.0f) {
                t = 0.0f;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    glm::vec3 q = (s1.a + s1.d * s) - (s2.a + s2.d * t);
    return glm::dot(q, q);
}

// Squared distance from a segment to a box. The distance to a convex set is
// convex along the segment, so a golden-section search finds its least value.
float SegmentBox2(const Segment& s, const PlacedShape& box) {
    auto at = [&](float t) { return PointBox2(s.a + s.d * t, box); };
    if (glm::dot(s.d, s.d) <= 1e-12f) return at(0.0f);
    // With this ratio one inner sample of each interval is also an inner sample of the next, so a
    // round costs one new distance. 48 rounds shrink the interval to about 1e-10 of the segment.
    const float ratio = 0.6180339887f;
    float lo = 0.0f, hi = 1.0f;
    float m1 = hi - ratio * (hi - lo), m2 = lo + ratio * (hi - lo);
    float f1 = at(m1), f2 = at(m2);
    // A sample at distance zero ends the search, as no lower value exists.
    for (int i = 0; i < 48 && f1 > 0.0f && f2 > 0.0f; ++i) {
        // By convexity the least value cannot lie only beyond the higher sample, so that end is
        // cut off.
        if (f1 <= f2) {
            hi = m2;
            m2 = m1;
            f2 = f1;
            m1 = hi - ratio * (hi - lo);
            f1 = at(m1);
        } else {
            lo = m1;
            m1 = m2;
            f1 = f2;
            m2 = lo + ratio * (hi - lo);
            f2 = at(m2);
        }
    }
    // The inner samples only approach the ends, so both ends are measured too.
    return std::min({f1, f2, at(0.0f), at(1.0f)});
}

// Separating axis test of two boxes; touching faces do not overlap.
bool BoxBox(const PlacedShape& a, const PlacedShape& b) {
    glm::vec3 ax[3], bx[3];
    for (int i = 0; i < 3; ++i) {
        ax[i] = AxisOf(a.rotation, i);
        bx[i] = AxisOf(b.rotation, i);
    }
    const glm::vec3& ha = a.size.halfExtents;
    const glm::vec3& hb = b.size.halfExtents;
    glm::vec3 d = b.center - a.center;
    float r[3][3], absR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            r[i][j] = glm::dot(ax[i], bx[j]);
            absR[i][j] = std::abs(r[i][j]);
        }
    // The offset between centres in a's frame; with r, the cosines between the two sets of axes,
    // it lets all the tests below work without world coordinates.
    glm::vec3 t(glm::dot(d, ax[0]), glm::dot(d, ax[1]), glm::dot(d, ax[2]));
    for (int i = 0; i < 3; ++i) {
        float rb = hb[0] * absR[i][0] + hb[1] * absR[i][1] + hb[2] * absR[i][2];
        // Two unrotated boxes with half extents of 1 and centres 2 apart along x give 2 >= 1 + 1:
        // they touch, and count as separate.
        if (std::abs(t[i]) >= ha[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        float ra = ha[0] * absR[0][j] + ha[1] * absR[1][j] + ha[2] * absR[2][j];
        if (std::abs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]) >= ra + hb[j]) return false;
    }
    // The cross products of an edge of each box. They are not normalised: both sides of the
    // comparison carry the same length factor.
    for (int i = 0; i < 3; ++i) {
        int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            // Parallel edges span no axis of their own; the face axes cover them.
            if (absR[i][j] > 1.0f - 1e-6f) continue;
            int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            float ra = ha[i1] * absR[i2][j] + ha[i2] * absR[i1][j];
            float rb = hb[j1] * absR[i][j2] + hb[j2] * absR[i][j1];
            float dist = std::abs(t[i2] * r[i1][j] - t[i1] * r[i2][j]);
            if (dist >= ra + rb) return false;
        }
    }
    return true;
}

}  // namespace

ShapeBounds BoundsOf(const PlacedShape& s) {
    glm::vec3 reach;
    if (IsBox(s)) {
        glm::mat3 m = glm::mat3_cast(s.rotation);
        const glm::vec3& h = s.size.halfExtents;
        // Each turned half edge adds its absolute part along every world axis. Half extents of 1
        // turned 45 degrees about y reach about 1.414 along x and z, and 1 along y.
        reach = glm::abs(m[0]) * h.x + glm::abs(m[1]) * h.y + glm::abs(m[2]) * h.z;
    } else {
        reach = glm::vec3(s.size.halfExtents.x);
        if (s.size.shape == ColliderShape::Capsule)
            reach += glm::abs(AxisOf(s.rotation, s.size.axis)) * s.size.halfExtents.y;
    }
    return {s.center - reach, s.center + reach};
}

bool OtherShapesOverlap(const PlacedShape& a, const PlacedShape& b) {
    // (Two spheres or a sphere and a box take the same sums in
    // ShapesOverlap as they would here.)
    bool boxA = IsBox(a), boxB = IsBox(b);
    if (boxA && boxB) return BoxBox(a, b);
    if (boxA || boxB) {
        const PlacedShape& box = boxA ? a : b;
        Segment core = CoreOf(boxA ? b : a);
        // The box's rounding counts as a radius of its own, so it adds to that of the core.
        float reach = core.radius + box.rounding;
        return SegmentBox2(core, box) < reach * reach;
    }
    Segment ca = CoreOf(a), cb = CoreOf(b);
    float reach = ca.radius + cb.radius;
    // CoreOf leaves a sphere's d at exactly zero, so the comparison with zero is reliable. A
    // sphere in b alone is handled by SegmentSegment2.
    float d2 = glm::dot(ca.d, ca.d) == 0.0f ? PointSegment2(ca.a, cb) : SegmentSegment2(ca, cb);
    return d2 < reach * reach;
}

}  // namespace engine
