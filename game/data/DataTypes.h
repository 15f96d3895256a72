#pragma once

namespace Ostrel {

// Makes the game's content asset classes known by the "type" names their
// files give (ScriptableStage, ScriptableCreature, ...) and the data
// installer known to scene content, and maps the resource path "Stages".
// Safe to call more than once.
void RegisterDataTypes();

}  // namespace Ostrel
