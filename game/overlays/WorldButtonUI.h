#pragma once
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {
class FieldVisitor;
}

namespace Ostrel {

class ScriptableTheme;

// One world of the menu's list: the world's locked picture on the button's
// own image, its unlocked picture over it filled by the player's progress in
// that world, a caption, and a tap answer (a hop when the world starts, a
// shake when it is locked).
class WorldButtonUI : public engine::Component {
public:
    static constexpr float kFeedbackSeconds = 0.6f;

    int worldNumber = 0;
    ScriptableTheme* world = nullptr;
    engine::Ref<engine::Image> fillerImage;
    engine::Ref<engine::Button> fillerButton;

    void Fields(engine::FieldVisitor& v);
    // Finds the caption (first text in the subtree) and the main image.
    void OnCreate() override;

    int GetWorldNumber() const { return worldNumber; }
    engine::Button* GetButton() const { return fillerButton.Get(); }
    engine::Text* GetMainText() const { return mainText.Get(); }
    engine::Image* GetMainImage() const { return mainImage.Get(); }
    ScriptableTheme* GetWorld() const { return world; }

    void SetWorldNumber(int newNumber) { worldNumber = newNumber; }
    // The locked picture on the main image, the unlocked one on the filler.
    void SetWorld(ScriptableTheme* newWorld);
    void SetFiller(float newFillAmount);
    // Nothing when the button has no caption.
    void SetMainText(const std::string& newText);
    // Back to rest first, so quick taps never add up; then a hop (positive)
    // or a shake.
    void ButtonFeedback(bool isPositive);

private:
    void FindParts();
    engine::Ref<engine::Image> mainImage;
    engine::Ref<engine::Text> mainText;
};

}  // namespace Ostrel
