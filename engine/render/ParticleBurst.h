#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/assets/Reflection.h"
#include "engine/render/RendererList.h"
#include "engine/scene/Component.h"

namespace engine {

// A puff of particles thrown out from the node when played (hits, bursts,
// a form vanishing). Play() starts a new burst, replacing one still running.
// Particles fly in random directions at `speed`, fall with `gravity`, and
// fade out over `lifetime` seconds of game time. Their random directions come
// from the burst's own generator, so effects never shift the game's numbers.
class ParticleBurst : public Component {
public:
    glm::vec4 color{1.0f, 0.9f, 0.4f, 1.0f};
    int count = 24;          // 0 to kMaxCount
    static constexpr int kMaxCount = 4096;
    float speed = 3.0f;      // world units per second
    float lifetime = 0.8f;   // seconds
    float size = 0.2f;       // world units
    float gravity = 4.0f;    // downward acceleration, world units per second squared

    void Fields(FieldVisitor& v) {
        v.Colour("color", color);
        v.Field("count", count);
        v.Field("speed", speed);
        v.Field("lifetime", lifetime);
        v.Field("size", size);
        v.Field("gravity", gravity);
    }

    struct Particle {
        glm::vec3 position;
        glm::vec3 velocity;
    };

    void Play();
    void Stop() { age = -1.0f; }
    bool IsPlaying() const { return age >= 0.0f && age < lifetime; }
    // Seconds since the burst started; negative when not playing.
    float Age() const { return age; }
    const std::vector<Particle>& Particles() const { return particles; }

    void OnFrame() override;
    void OnEnable() override { RendererList<ParticleBurst>::Add(this); }
    void OnDisable() override { RendererList<ParticleBurst>::Remove(this); }

private:
    friend class RendererList<ParticleBurst>;
    int listSlot = -1;
    float age = -1.0f;
    uint32_t rng = 0x9e3779b9u;
    std::vector<Particle> particles;
};

}  // namespace engine
