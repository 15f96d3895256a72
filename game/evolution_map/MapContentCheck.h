#pragma once
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/assets/Template.h"

namespace Ostrel {

// Mistakes in the evolution map's content that would leave a player without
// a map, a choice or a cutscene, found before the game starts: a map builder
// without its map template, columns or chart; a column template without its
// stage component or with an icon that is not a direct child of its root; a
// chart with two rows for one diet; a stage whose map point lies beyond the
// cutscene's path; a tutorial hand on a column or slot its stage's world
// does not have. Each problem is one line naming the file and what to fix.
// The layout and the columns are built dormant, as the layout check does.
std::vector<std::string> FindMapProblems(const engine::Assets& assets, const engine::Template& layout);

}  // namespace Ostrel
