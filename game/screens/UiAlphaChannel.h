#pragma once
#include <string>
#include <string_view>

#include "engine/scene/Component.h"

namespace engine {
class FieldVisitor;
}

namespace Ostrel {

// Lets an animation clip drive the opacity of the UI graphic on its node: a
// value track on `channel` ("Alpha" by default) becomes the graphic's colour
// alpha, clamped to 0..1; red, green and blue stay.
class UiAlphaChannel : public engine::Component {
public:
    std::string channel = "Alpha";

    void Fields(engine::FieldVisitor& v);
    void OnAnimationValue(std::string_view name, float value) override;
};

}  // namespace Ostrel
