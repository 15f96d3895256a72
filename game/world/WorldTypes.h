#pragma once

namespace Ostrel {

// Makes the world systems and components known to scene content.
void RegisterWorldTypes();

}  // namespace Ostrel
