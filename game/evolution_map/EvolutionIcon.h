#pragma once
#include <glm/glm.hpp>

#include "engine/core/Event.h"
#include "engine/render/LineRenderer.h"
#include "engine/draw2d/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/WorldTaps.h"
#include "game/data/EEvolutionType.h"

namespace engine {
class Animator;
}

namespace Ostrel {

class ScriptableCreature;

// One creature form on the evolution map: its picture with three overlays
// (locked, taken, inspected), an endless drift, a punch on every status
// change, and the line that joins it to the form before it. Taps reach it
// through a flat box collider on its own node. The picture is a world sprite
// on the map; in a UI list (the results screen) the same icon drives an image.
class EvolutionIcon : public engine::Component, public engine::TapHandler {
public:
    static constexpr float kPunch = 0.25f, kPunchSeconds = 0.3f, kLineSeconds = 0.3f;
    static constexpr int kPunchVibrato = 6;

    engine::Ref<engine::SpriteRenderer> icon;  // on a child: locking switches its node
    engine::Ref<engine::Image> iconImage;      // the UI form of the picture, when there is no sprite renderer
    engine::Ref<engine::Node> lockedObj, selectedObj, clickedObj;
    EEvolutionType type = EEvolutionType::Omnivore;

    // Raised on a tap, with this icon, while anyone listens.
    engine::Event<EvolutionIcon*> clickAction;

    void Fields(engine::FieldVisitor& v);
    void OnCreate() override;
    void OnTapped() override { clickAction.Raise(this); }

    EEvolutionType Type() const { return type; }
    bool IsClicked() const;
    ScriptableCreature* GetCreature() const { return currentCreature; }
    engine::LineRenderer* GetLineRenderer() const { return lineRenderer.Get(); }
    void SetLineRenderer(engine::LineRenderer* line) { lineRenderer = line; }

    void SetupData(ScriptableCreature* creature);
    void SetupIcon(const engine::SpritePtr& sprite, glm::vec4 color);
    void LockStatusIcon(bool status);
    void SelectStatusIcon(bool status);
    void ClickedStatusIcon(bool status, glm::vec4 lineColor);
    void ShakeEffect();
    void Animate();

    // The node that shows the picture (locking switches it).
    engine::Node* PictureNode() const;

private:
    ScriptableCreature* currentCreature = nullptr;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::LineRenderer> lineRenderer;
};

}  // namespace Ostrel
