#pragma once
#include "engine/assets/Asset.h"

namespace Ostrel {

// The configuration asset referenced by Bootstrap and injected into every
// system's `config`. It declares no settings.
class GameConfig : public engine::Asset {};

}  // namespace Ostrel
