#pragma once
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "game/framework/ImageAsset.h"

namespace Ostrel {

class ScriptableStage;

// One world: its stages in play order and its menu button images.
class ScriptableTheme : public engine::Asset {
public:
    std::string Name;
    ScriptableTheme* NextTheme = nullptr;
    ImageAsset* LockedSprite = nullptr;
    ImageAsset* UnlockedSprite = nullptr;
    std::vector<ScriptableStage*> Stages;
    bool IsUnlockedOnStart = false;

    void Fields(engine::FieldVisitor& v) override;
};

}  // namespace Ostrel
