#pragma once

namespace Ostrel {

// Makes the creature components and systems known to content by name. The
// parts added only at run time (PlayerComponent, InputComponent,
// EvolutionComponent) are left out on purpose: content must not author them.
void RegisterCreatureTypes();

}  // namespace Ostrel
