#pragma once

namespace Ostrel {

// Makes the overlay classes known to content by their class names.
void RegisterOverlayTypes();

}  // namespace Ostrel
