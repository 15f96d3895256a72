#pragma once

namespace Ostrel {

// The full restart behind the completed screen's control: back to the menu
// through the fade. Until the run loop's reset (which also counts the
// playthrough) is in the scene, this is where that call goes.
void RestartToMenu();

}  // namespace Ostrel
