#pragma once

namespace Ostrel {

// The full restart behind the end-of-world controls: a new playthrough is
// counted and the game returns to the menu through the fade.
void RestartToMenu();

}  // namespace Ostrel
