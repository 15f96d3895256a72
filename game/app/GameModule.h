#pragma once

namespace Ostrel {

// Registers everything the game adds to the engine: scene builders,
// component types and content asset types. Called once per process.
void RegisterGame();

}  // namespace Ostrel
