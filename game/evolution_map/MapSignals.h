#pragma once
#include "engine/signals/Signal.h"

namespace engine {
class Node;
}

namespace Ostrel {

// The map intro is over: the map camera takes over at the given icon (the
// current form's).
struct ActivateCameraScrollSignal : engine::Signal<engine::Node*> {};
// A form was chosen while the map tutorial was still showing.
struct TutorCloseSignal : engine::Signal<> {};

}  // namespace Ostrel
