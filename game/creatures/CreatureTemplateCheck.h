#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/assets/Template.h"

namespace Ostrel {

// The folder of the creature templates, as ids start.
inline constexpr std::string_view kCreatureTemplateFolder = "templates/creatures/";

// The mistakes of one creature template against the creature contract
// (content/README.md, "A creature template"), each one line naming the
// template's file and the node: a missing "Food", "Food/Model" or "Mouth",
// a brain without its own foodPart, a food node without food, health, box or
// edible tag, a maximum health below 1, loot switched on with no loot piece
// (or a piece that is not dormant food), a model whose animation controller
// lacks "Run", "Attack" or "Death" (or the death clip), no root collider, and
// a player form that is not marked as one on root and health or carries a
// unit. The template is built dormant in a scene of its own, so none of its
// components runs.
std::vector<std::string> FindCreatureProblems(const engine::Template& creature);

// The same for every template under templates/creatures/ in `assets`, in id order.
std::vector<std::string> FindCreatureTemplateProblems(const engine::Assets& assets);

}  // namespace Ostrel
