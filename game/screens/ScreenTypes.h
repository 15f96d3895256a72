#pragma once

namespace Ostrel {

// Makes the screens, the shared UI look, the world buttons and the fade known
// to content, by their class names. Called once per process before content loads.
void RegisterScreenTypes();

}  // namespace Ostrel
