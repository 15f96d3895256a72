#pragma once

namespace Ostrel {

// Makes the interaction systems and components known to scene content.
void RegisterInteractionTypes();

}  // namespace Ostrel
