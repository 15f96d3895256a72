#pragma once
#include "engine/draw2d/Sprite.h"
#include "game/overlays/EdibilityMark.h"

namespace Ostrel {

// The shape of each edibility mark, white with a dark rim and a dark sign,
// to be tinted by the marker's colour; each mark reads by its shape alone:
// a disc with a fork (edible), a square with a bar (not yet), a triangle
// with an exclamation mark (danger), a diamond with a plus (joins the team).
// Made once and shared; None has no sprite.
const engine::SpritePtr& MarkerSprite(EdibilityMark mark);

}  // namespace Ostrel
