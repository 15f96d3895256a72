#pragma once
#include <memory>

#include "engine/animation/AnimatorController.h"
#include "engine/assets/Asset.h"

namespace engine {

// A controller as a content asset: a file with "type": "AnimatorController"
// and the members ReadAnimatorController takes (AnimatorControllerJson.h).
// An Animator's authored "controller" field names it by id.
class AnimatorControllerAsset : public Asset {
public:
    // Null when the file was broken (its errors are in the content report).
    std::shared_ptr<const AnimatorController> controller;

protected:
    void Load(const Json& json, AssetLoader& loader) override;
};

}  // namespace engine
