#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "engine/assets/Reflection.h"
#include "engine/draw2d/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "game/framework/ImageAsset.h"
#include "game/framework/IUIScreen.h"

namespace Ostrel {

// Base of every screen: shows or hides one visual root node. A screen is keyed
// by the state it belongs to. Screens are never created or destroyed at run
// time; opening and closing only switch scene objects on and off.
class UIScreen : public engine::Component, public IUIScreen {
public:
    EGamestate type = EGamestate::Menu;
    // Take the visual root from the first child node at creation.
    bool getScreenFromChild = true;
    engine::Ref<engine::Node> screen;
    bool useBackground = false;
    glm::vec4 backgroundColor{1.0f};
    engine::SpritePtr backgroundSprite;
    // The background image as content names it; fills backgroundSprite at
    // creation when that is not set in code.
    const ImageAsset* backgroundImage = nullptr;
    // Authoring switches for the two lists; no effect at run time.
    bool hideElementsOnOpen = false;
    bool showElementsOnHide = false;
    std::vector<engine::Ref<engine::Node>> elementsToHideOnOpen;
    std::vector<engine::Ref<engine::Node>> elementsToShowOnHide;

    void Fields(engine::FieldVisitor& v) {
        v.Field("Type", type);  // "type" names the class in content
        v.Field("getScreenFromChild", getScreenFromChild);
        v.Field("screen", screen);
        v.Field("useBackground", useBackground);
        v.Colour("backgroundColor", backgroundColor);
        v.Field("backgroundSprite", backgroundImage);
        v.Field("hideElementsOnOpen", hideElementsOnOpen);
        v.Field("showElementsOnHide", showElementsOnHide);
        v.Field("elementsToHideOnOpen", elementsToHideOnOpen);
        v.Field("elementsToShowOnHide", elementsToShowOnHide);
    }

    EGamestate Type() const override { return type; }
    bool UseBackground() const { return useBackground; }
    const glm::vec4& BackgroundColor() const { return backgroundColor; }
    const engine::SpritePtr& BackgroundSprite() const { return backgroundSprite; }
    bool IsOpen() const { return screen && screen->ActiveSelf(); }

    // Takes the visual root and the authored background image. Throws when
    // getScreenFromChild is set and the node has no child.
    void OnCreate() override;

    // Hides elementsToHideOnOpen, then shows the visual root.
    void Open() override;
    // Shows elementsToShowOnHide, then hides the visual root.
    void Close() override;
    void Refresh() override {}
    // Connects the screen's controls and events; called once by the screen
    // manager in its start step, after this screen's OnCreate.
    virtual void Subscribe() {}
};

}  // namespace Ostrel
