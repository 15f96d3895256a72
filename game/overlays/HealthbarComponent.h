#pragma once
#include "engine/assets/Reflection.h"
#include "engine/core/Event.h"
#include "engine/scene/Object.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Image.h"
#include "game/creatures/BodyComponent.h"

namespace Ostrel {

class HealthComponent;

// The root of one health bar: shows its creature's health share in the fill
// of `fillerImage`. Hidden until the health first changes; eases to each new
// share and hides again once the health is back to full.
class HealthbarComponent : public BodyComponent {
public:
    static constexpr float kFillSeconds = 0.3f;

    engine::Ref<engine::Image> fillerImage;

    void Fields(engine::FieldVisitor& v) { v.Field("fillerImage", fillerImage); }

    // Listens to the health's changes (until this bar goes) and hides the bar.
    void SetupHealth(HealthComponent* health);
    // Shows the bar and eases the fill to `amount` (health / maximum).
    void UpdateHealthbar(float amount);

private:
    engine::Subscription healthListener;
    engine::TweenHandle fillTween;
    float fillTarget = 1.0f;
};

}  // namespace Ostrel
