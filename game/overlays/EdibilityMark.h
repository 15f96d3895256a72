#pragma once

namespace Ostrel {

class BrainComponent;

// What the marker over a creature near the player tells.
enum class EdibilityMark {
    None,    // no marker: a part is missing, it is on the player's team, or it idles unhired
    Edible,  // the player can eat it now
    NotYet,  // neither can eat the other yet
    Danger,  // it can eat the player
    Hire,    // it would join the player's team on contact
};

// The mark of `other` for `player`, from the diet rule both sides' mouths
// use (BrainComponent::CanEatFood, each brain on the other's food part).
// Joining the team comes first, then the danger: a creature that can eat
// the player warns even when the player could eat it as well.
EdibilityMark MarkFor(const BrainComponent& player, const BrainComponent& other, bool hireable);

}  // namespace Ostrel
