/*
 * Scatters particles from the node's position, then moves them step by step until the burst runs
 * out. One age value steers this: Play zeroes it, OnFrame adds each time step, and a negative
 * value means idle.
 */
#include "engine/render/ParticleBurst.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/core/Time.h"
#include "engine/scene/Node.h"

namespace engine {
namespace {
float Next01(uint32_t& s) {
    s ^= s << 13;
    // The 24 bits kept here fit a float exactly, so the result stays below 1.
    s ^= s >> 17;
    s ^= s << 5;
    return float(s >> 8) / float(1u << 24);
}
}  // namespace

void ParticleBurst::Play() {
    // Mixing in the handle index makes components with equal state diverge. Zero is replaced
    // because Next01's shifts would return zero forever.
    rng = rng * 747796405u + 2891336453u + Handle().index;
    if (rng == 0) rng = 1;
    particles.resize(size_t(std::clamp(count, 0, kMaxCount)));  // content may ask for anything
    const glm::vec3 origin = GetNode()->Position();
    for (Particle& p : particles) {
        // Uniform on the sphere, biased a little upwards so bursts read as puffs.
        float z = Next01(rng) * 2.0f - 1.0f;
        float a = Next01(rng) * glm::two_pi<float>();
        float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        // The height runs from 0.2 to 1, so normalize never gets a zero vector.
        glm::vec3 dir{r * std::cos(a), std::abs(z) * 0.8f + 0.2f, r * std::sin(a)};
        p.position = origin;
        p.velocity = glm::normalize(dir) * speed * (0.6f + 0.4f * Next01(rng));
    }
    age = 0.0f;
}

void ParticleBurst::OnFrame() {
    if (age < 0.0f) return;
    float dt = Time::DeltaTime();
    age += dt;
    if (age >= lifetime) {
        age = -1.0f;
        return;
    }
    for (Particle& p : particles) {
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
    }
}

}  // namespace engine
