#pragma once
#include "engine/scene/Component.h"
#include "game/framework/ImageAsset.h"
#include "game/screens/UiStyle.h"

namespace engine {
class FieldVisitor;
}

namespace Ostrel {

// Gives the UI node it sits on the shared look: the palette colour of its
// role, the font size of its step of the ladder, the shape of its image
// (rounded, pill, disc; or an icon image), and for a button the pressed tint.
// Applied once at creation; code may change the node's look afterwards.
class UiLook : public engine::Component {
public:
    EUiColour colour = EUiColour::Keep;
    EUiFont font = EUiFont::Keep;
    EUiShape shape = EUiShape::Keep;
    // An icon image instead of a shape (lock, star, play ...).
    ImageAsset* icon = nullptr;
    // Another style than content's ui/style (tests, previews).
    const UiStyle* style = nullptr;

    void Fields(engine::FieldVisitor& v);
    void OnCreate() override;
    void Apply();
};

}  // namespace Ostrel
