#pragma once
#include "engine/draw2d/Sprite.h"
#include "engine/ui/UiGraphic.h"

namespace engine {

class FieldVisitor;

// A sprite (or a flat colour when there is none) stretched over the node's
// rect. With a fill, only `fillAmount` of it shows: horizontal from the left
// (from the right with fillFromEnd), vertical from the bottom (from the top),
// radial clockwise from the top (counter-clockwise).
class Image : public UiGraphic {
public:
    SpritePtr sprite;
    UiFill fill = UiFill::None;
    bool fillFromEnd = false;
    // Corner size in canvas units for a sliced sprite (rounded panels and
    // buttons): the sprite's quarters keep this size at every rect size.
    // 0 stretches the sprite. A horizontal or vertical fill shortens the
    // sliced shape (a progress bar keeps its round end); a radial one ignores it.
    float slice = 0.0f;

    // The sprite is set by code (generated or snapshot sprites); the rest is authored.
    void Fields(FieldVisitor& v);
    void OnCreate() override;

    const SpritePtr& GetSprite() const { return sprite; }
    void SetSprite(SpritePtr s) { sprite = std::move(s); }
    // 0..1; values outside are clamped. Getter and setter pair for tweens.
    float FillAmount() const { return fillAmount; }
    void SetFillAmount(float amount);

    bool FillItem(UiDrawItem& item, const UiPlacement& at) const override;

private:
    float fillAmount = 1.0f;
};

}  // namespace engine
