#include "game/creatures/PlayerComponent.h"

#include "engine/core/Time.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/creatures/DemolishComponent.h"

namespace Ostrel {

void PlayerComponent::OnStart() { GetNode()->SetLayer(kPlayerLayer); }

void PlayerComponent::OnFrame() {
    double now = engine::Time::GameTime();
    if (!(now > nextCleanup)) return;
    glm::vec3 here = GetNode()->Position();
    engine::Scene& scene = GetScene();
    scene.FindAll(demolishers);
    for (DemolishComponent* demolisher : demolishers) {
        engine::Node* n = demolisher->GetNode();
        if (glm::distance(n->Position(), here) > cleanupDistance) scene.Destroy(n);
    }
    nextCleanup = now + cleanupCooldown;
}

}  // namespace Ostrel
