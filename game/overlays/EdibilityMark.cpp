#include "game/overlays/EdibilityMark.h"

#include "game/creatures/BrainComponent.h"
#include "game/creatures/FoodComponent.h"

namespace Ostrel {

EdibilityMark MarkFor(const BrainComponent& player, const BrainComponent& other, bool hireable) {
    const FoodComponent* playerFood = player.foodPart.Get();
    const FoodComponent* otherFood = other.foodPart.Get();
    if (!playerFood || !otherFood) return EdibilityMark::None;
    if (hireable) return EdibilityMark::Hire;
    // An idle creature waiting to be hired does nothing and its body is
    // closed: it neither eats nor is eaten.
    if (!other.Enabled()) return EdibilityMark::None;
    if (other.CanEatFood(*playerFood)) return EdibilityMark::Danger;
    if (player.CanEatFood(*otherFood)) return EdibilityMark::Edible;
    return EdibilityMark::NotYet;
}

}  // namespace Ostrel
