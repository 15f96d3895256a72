#pragma once

namespace engine {

// Easing curves of tweens. Every curve maps 0 to 0 and 1 to 1; the back
// curves overshoot in between. Out-quad is the default of every tween.
enum class Ease { Linear, OutQuad, OutBack, InOutBack, InOutSine };

// The eased fraction for a linear fraction t in [0, 1].
float EaseValue(Ease ease, float t);

}  // namespace engine
