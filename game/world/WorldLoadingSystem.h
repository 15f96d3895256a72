#pragma once
#include "engine/scene/Object.h"
#include "game/framework/GameSystem.h"
#include "game/framework/GameSystemCapabilities.h"

namespace engine {
class Node;
class Template;
}  // namespace engine

namespace Ostrel {

class ScriptableTheme;

// First of the loaders in Loading: settles the current world and makes the
// callers object (one per loaded scene), named "Callers" whatever its
// template is called, so the player's "Callers/Object Caller" is found.
class WorldLoadingSystem : public GameSystem, public IIniting {
public:
    ScriptableTheme* defaultWorld = nullptr;    // when the player has no world yet
    ScriptableTheme* debuggingWorld = nullptr;  // when set, always the world
    engine::Template* callersTemplate = nullptr;

    void Fields(engine::FieldVisitor& v) override;
    void OnInit() override;

    // The callers object this scene made (absent before loading or without a template).
    engine::Node* Callers() const { return callers.Get(); }

private:
    engine::Ref<engine::Node> callers;
};

}  // namespace Ostrel
