#include "game/overlays/HealthbarComponent.h"

#include "engine/scene/Node.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "game/creatures/HealthComponent.h"

namespace Ostrel {

void HealthbarComponent::SetupHealth(HealthComponent* health) {
    healthListener = health->OnHealthChanged.Subscribe([this](float amount) { UpdateHealthbar(amount); });
    GetNode()->SetActive(false);
}

void HealthbarComponent::UpdateHealthbar(float amount) {
    engine::Image* filler = fillerImage.Get();
    if (!filler) return;
    // Against where a running fill is heading: a heal back to full during a
    // fall's first swing (the fill is then at 1) must still turn it round.
    if (amount == (fillTween.IsActive() ? fillTarget : filler->FillAmount())) return;
    fillTarget = amount;
    GetNode()->SetActive(true);
    // One fill tween at a time: an earlier one still running would fight this
    // one, and its end could hide a bar whose health has just dropped again.
    fillTween.Kill();
    engine::Ref<engine::Image> image(filler);
    fillTween = engine::Tween::Float([image] { return image ? image->FillAmount() : 1.0f; },
                                     [image](float f) {
                                         if (image) image->SetFillAmount(f);
                                     },
                                     amount, kFillSeconds)
                    .SetEase(engine::Ease::InOutBack)
                    .SetTarget(static_cast<engine::Component*>(this))
                    .OnComplete([this] {
                        engine::Image* f = fillerImage.Get();
                        if (f && f->FillAmount() >= 1.0f) GetNode()->SetActive(false);
                    });
}

}  // namespace Ostrel
