/*
 * Keeps the visible state of one form in its nodes: switching overlays on and off is how the icon
 * is locked, taken or inspected, and callers read the inspected state back from the overlay. The
 * picture may be a sprite renderer or a UI image, and both go through SetupIcon. Status changes
 * can also punch the icon and recolour its line, which has to be attached beforehand.
 */
#include "game/evolution_map/EvolutionIcon.h"

#include "engine/animation/Animator.h"
#include "engine/core/Random.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"
#include "game/data/ScriptableCreature.h"
#include "game/evolution_map/MapTweens.h"

namespace Ostrel {

void EvolutionIcon::Fields(engine::FieldVisitor& v) {
    v.Field("icon", icon);
    v.Field("iconImage", iconImage);
    v.Field("lockedObj", lockedObj);
    v.Field("selectedObj", selectedObj);
    v.Field("clickedObj", clickedObj);
    v.Field("Type", type);  // "type" names the class in content
}

void EvolutionIcon::OnCreate() {
    // Taken-form rings of different icons do not pulse in step.
    if (engine::Node* selected = selectedObj.Get()) animator = selected->GetComponent<engine::Animator>();
    if (engine::Animator* a = animator.Get()) a->speed = engine::Random::Range(0.7f, 1.0f);
}

// The overlay node is the only record of this state, so an icon without clickedObj always reports
// false.
bool EvolutionIcon::IsClicked() const {
    engine::Node* clicked = clickedObj.Get();
    return clicked && clicked->ActiveSelf();
}

engine::Node* EvolutionIcon::PictureNode() const {
    if (engine::SpriteRenderer* r = icon.Get()) return r->GetNode();
    if (engine::Image* i = iconImage.Get()) return i->GetNode();
    return nullptr;
}

// The creature is remembered even when it has no sprite; in that case, or for null, the old
// picture stays.
void EvolutionIcon::SetupData(ScriptableCreature* creature) {
    currentCreature = creature;
    if (creature && creature->Sprite) SetupIcon(creature->Sprite->Sprite(), glm::vec4(1.0f));
}

void EvolutionIcon::SetupIcon(const engine::SpritePtr& sprite, glm::vec4 color) {
    if (engine::SpriteRenderer* r = icon.Get()) {
        r->sprite = sprite;
        r->color = color;
    }
    if (engine::Image* i = iconImage.Get()) {
        i->SetSprite(sprite);
        i->color = color;
    }
}

// Overlay and picture are switched in opposite directions, so one replaces the other.
void EvolutionIcon::LockStatusIcon(bool status) {
    if (engine::Node* locked = lockedObj.Get()) locked->SetActive(status);
    if (engine::Node* picture = PictureNode()) picture->SetActive(!status);
}

// Punches the icon whichever way the status goes, unlike ClickedStatusIcon, which punches only
// when switched on.
void EvolutionIcon::SelectStatusIcon(bool status) {
    if (engine::Node* selected = selectedObj.Get()) selected->SetActive(status);
    ShakeEffect();
}

void EvolutionIcon::ClickedStatusIcon(bool status, glm::vec4 lineColor) {
    if (engine::Node* clicked = clickedObj.Get()) clicked->SetActive(status);
    if (status) ShakeEffect();
    engine::LineRenderer* line = lineRenderer.Get();
    if (!line) return;
    // The colour tweens belong to the line, so the icon's punch (which kills
    // the tweens on the icon's node) leaves them running.
    engine::Ref<engine::LineRenderer> ref = line;
    // Getter and setter check the ref each time because the line may be gone before the fade ends.
    // The start colour gets its own tween of equal length, so both ends change together.
    auto end = engine::Tween::Color([ref] { return ref ? ref->endColor : glm::vec4(0.0f); },
                                    [ref](glm::vec4 c) { if (ref) ref->endColor = c; }, lineColor, kLineSeconds);
    end.SetTarget(static_cast<engine::Component*>(line));
    auto start = engine::Tween::Color([ref] { return ref ? ref->startColor : glm::vec4(0.0f); },
                                      [ref](glm::vec4 c) { if (ref) ref->startColor = c; }, lineColor, kLineSeconds);
    start.SetTarget(static_cast<engine::Component*>(line));
}

void EvolutionIcon::ShakeEffect() { PunchFromRest(GetNode(), kPunch, kPunchSeconds, kPunchVibrato); }

// The end point is taken from the position at the time of the call, up to 0.65 away on x and y, so
// place the icon first. One leg lasts 2.7 to 4 seconds, which makes a full swing there and back
// 5.4 to 8 seconds.
void EvolutionIcon::Animate() {
    engine::Node* n = GetNode();
    glm::vec3 offset(engine::Random::Range(-0.65f, 0.65f), engine::Random::Range(-0.65f, 0.65f), 0.0f);
    float seconds = engine::Random::Range(2.7f, 4.0f);
    // The drift is a sequence without a target node, so the punch's kill on
    // the icon's node does not stop it.
    engine::Tween::Sequence()
        .Append(engine::Tween::Move(n, n->Position() + offset, seconds))
        .SetEase(engine::Ease::InOutSine)
        .SetLoops(-1, engine::LoopType::Yoyo);
}

}  // namespace Ostrel
