#pragma once
#include "engine/assets/Reflection.h"

namespace Ostrel {

// The persisted player record: one per scene load, injected into every
// system's `player`. Its members and their save text come with the save code.
class PlayerData : public engine::Reflected {
public:
    void Fields(engine::FieldVisitor&) override {}
};

}  // namespace Ostrel
