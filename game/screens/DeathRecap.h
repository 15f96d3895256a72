#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/assets/Reflection.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "game/screens/RecapBuffer.h"

namespace engine {
class Node;
}

namespace Ostrel {

class DefeatedScreenUI;
class HealthComponent;

// The recap of a death. During gameplay it records, at the buffer's fixed
// rate, the poses of the camera, of the player's creature and of every
// creature within `radius` of it, and remembers which creature last dealt the player
// damage. On defeat it keeps the last seconds and offers them on the defeat
// screen; asked, it plays them back `slowdown` times slower by moving the
// recorded creatures and the camera to where they were (nothing is
// simulated again), marks the
// creature that dealt the death, and at the end, or on skip, gives the
// defeat screen back. One per scene; it finds the defeat screen by kind.
class DeathRecap : public engine::Component {
public:
    float radius = 30.0f;
    float slowdown = 2.0f;
    // Above a creature without a level label, from its root in world units.
    glm::vec3 killerMarkOffset{0.0f, 2.0f, 0.0f};

    void Fields(engine::FieldVisitor& v);
    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;

    // One overlay phase: a frame recorded during gameplay, or one step of the recap.
    void Step();
    void Play();
    void Stop();

    bool Playing() const { return playing; }
    const RecapBuffer& Buffer() const { return buffer; }
    // The creature root that dealt the death, when it is known.
    engine::Node* Killer() const { return killer.Get(); }
    // The game time the recap shows now.
    double Clock() const { return clock; }

private:
    void Record(double time);
    void Defeated();
    void Apply();
    glm::vec3 MarkPoint(const engine::Node& creature) const;

    RecapBuffer buffer;
    engine::Ref<DefeatedScreenUI> screen;
    engine::Ref<engine::Node> lastHitter, killer;
    double lastHitTime = -1.0e9;
    double nextSample = 0.0;
    double clock = 0.0;
    bool playing = false;
    bool frozen = false;
    engine::Ref<engine::Node> cameraNode;
    glm::vec3 cameraFrom{0.0f};
    glm::quat cameraRotation{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Subscription placing, damaged, stateSeen, recapClick, skipClick;
};

}  // namespace Ostrel
