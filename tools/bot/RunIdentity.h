#pragma once
#include <string>

namespace Ostrel {

// What a replay must match to be played again: the content it ran on (every
// file under the content root, names and bytes, in name order) and the game
// binary that ran it. Hash texts of 16 hex digits; empty when unreadable.
std::string ContentIdentity(const std::string& contentRoot);
std::string BuildIdentity();

}  // namespace Ostrel
