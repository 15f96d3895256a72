#pragma once
#include "engine/scene/Component.h"

namespace engine {

class Canvas;
class PointerHandler;
class UiGraphic;
class UiLayouter;
class UiRect;
class WorldAnchor;

// Base of every UI component. The UI walk visits thousands of nodes a frame
// (a health bar and a level label per creature); it sorts a node's
// components with one cast each and these calls, instead of a cast per
// role. A component that takes pointer input or lays out children must
// derive from UiElement (the engine's controls do) as well as implement
// PointerHandler or UiLayouter.
class UiElement : public Component {
public:
    virtual UiRect* AsRect() { return nullptr; }
    virtual UiGraphic* AsGraphic() { return nullptr; }
    virtual Canvas* AsCanvas() { return nullptr; }
    virtual PointerHandler* AsPointerHandler() { return nullptr; }
    virtual UiLayouter* AsLayouter() { return nullptr; }
    virtual WorldAnchor* AsWorldAnchor() { return nullptr; }
};

}  // namespace engine
