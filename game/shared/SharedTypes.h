#pragma once

namespace Ostrel {

// Makes the shared systems (death reset, haptics, the fade) known to scene content.
void RegisterSharedTypes();

}  // namespace Ostrel
