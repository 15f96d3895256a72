#pragma once
#include "engine/assets/Reflection.h"

namespace Ostrel {

// The per-run shared record: made fresh by Bootstrap for every scene load and
// injected into every system's `game`. Not persisted. Its members come with
// the loading systems that fill them.
class GameData : public engine::Reflected {
public:
    void Fields(engine::FieldVisitor&) override {}
};

}  // namespace Ostrel
