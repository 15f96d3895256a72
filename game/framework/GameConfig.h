#pragma once
#include "engine/assets/Asset.h"

namespace Ostrel {

// The configuration asset every system receives as `config`. It declares no
// settings yet; designer values live on the assets and systems themselves.
class GameConfig : public engine::Asset {};

}  // namespace Ostrel
