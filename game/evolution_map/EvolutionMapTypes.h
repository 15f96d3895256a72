#pragma once

namespace Ostrel {

// Makes the evolution map's components and systems known to scene content.
void RegisterEvolutionMapTypes();

}  // namespace Ostrel
