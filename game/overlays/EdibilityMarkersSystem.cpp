/*
 * Shows a marker over creatures near the player, telling how each stands to the player in the diet
 * and hiring rules. Level events keep a dense array of creatures, with a map from each level to
 * its array index. OnStart makes a fixed pool of markers, and PlaceMarkers, run in the overlay
 * phase, hands them out from the front and blanks the rest. The lookups at the end read only the
 * first `shown` entries of that pool.
 */
#include "game/overlays/EdibilityMarkersSystem.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/storage/PrefStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "game/creatures/BrainComponent.h"
#include "game/creatures/FoodComponent.h"
#include "game/creatures/LevelComponent.h"
#include "game/creatures/UnitComponent.h"
#include "game/framework/GameData.h"
#include "game/framework/PlayerData.h"
#include "game/interactions/HiringSystem.h"
#include "game/overlays/MarkerSprites.h"
#include "game/overlays/OverlayPhase.h"
#include "game/overlays/ScreenProjection.h"

namespace Ostrel {

void EdibilityMarkersSystem::Fields(engine::FieldVisitor& v) {
    GameSystem::Fields(v);
    v.Field("radius", radius);
    v.Field("maxMarkers", maxMarkers);
    v.Field("markerSize", markerSize);
    v.Field("screenOffset", screenOffset);
    v.Colour("edibleColor", edibleColor);
    v.Colour("notYetColor", notYetColor);
    v.Colour("dangerColor", dangerColor);
    v.Colour("hireColor", hireColor);
}

void EdibilityMarkersSystem::OnInit() {
    hiring = GetScene().FindFirst<HiringSystem>();
    // Loaded once here; afterwards the subscription made in OnEnable keeps the mode current.
    if (engine::PrefStore* store = engine::PrefStore::Current()) mode = MarkerSetting::Load(*store);
}

void EdibilityMarkersSystem::OnStart() {
    GameSystemWithScreen::OnStart();
    MakeMarkers();
}

void EdibilityMarkersSystem::OnEnable() {
    placing = OnOverlayPhase([this] { PlaceMarkers(); });
    modeListener = MarkerSetting::OnChanged.Subscribe([this](MarkerMode m) { mode = m; });
    addedListener = LevelComponent::OnLevelAdded.Subscribe([this](LevelComponent* l) { Track(l); });
    removedListener = LevelComponent::OnLevelRemoved.Subscribe([this](LevelComponent* l) { Untrack(l); });
}

// The callbacks capture `this`, so none may stay subscribed once the system is disabled.
void EdibilityMarkersSystem::OnDisable() {
    placing.Reset();
    modeListener.Reset();
    addedListener.Reset();
    removedListener.Reset();
}

void EdibilityMarkersSystem::Track(LevelComponent* level) {
    if (!level) return;
    Untrack(level);  // announced again, or a stale entry at the same address
    BrainComponent* brain = level->GetComponent<BrainComponent>();
    if (!brain) return;
    // A creature that comes back (respawned, evolved) takes a spare index
    // node: tracking it allocates nothing once the crowd has been seen.
    if (spareSlots.empty()) {
        // The size is read before the push_back below, so it is the index the new entry will have.
        trackedAt.emplace(level, creatures.size());
        // Room for every index node made so far, so untracking the whole
        // crowd at once keeps them all without growing the spare list.
        if (spareSlots.capacity() < trackedAt.size()) spareSlots.reserve(2 * trackedAt.size());
    } else {
        // A map key may be changed only while its node is out of the map, so the spare is rekeyed
        // first and inserted last.
        auto slot = std::move(spareSlots.back());
        spareSlots.pop_back();
        slot.key() = level;
        slot.mapped() = creatures.size();
        trackedAt.insert(std::move(slot));
    }
    creatures.push_back({level, level, brain, level->GetNode()});
}

// The pointer serves only as a key and is not dereferenced, so an untracked or null level is
// simply not found.
void EdibilityMarkersSystem::Untrack(const LevelComponent* level) {
    auto it = trackedAt.find(level);
    if (it == trackedAt.end()) return;
    const size_t k = it->second;
    spareSlots.push_back(trackedAt.extract(it));
    // The last creature fills the gap: removing B from A, B, C, D leaves A, D, C, and D's index
    // goes from 3 to 1. When the removed entry is itself the last, this must be skipped, because
    // its map node is already out and operator[] would add it again.
    if (k + 1 != creatures.size()) {
        creatures[k] = creatures.back();
        trackedAt[creatures[k].key] = k;
    }
    creatures.pop_back();
}

void EdibilityMarkersSystem::MakeMarkers() {
    HealthbarsScreenUI* ui = screen.Get();
    engine::Node* container = ui ? ui->GetMarkersTransform() : nullptr;
    if (!container) {
        if (!reportedNoContainer) engine::Log::Error("Edibility markers: the overlay screen has no markersTransform");
        reportedNoContainer = true;
        return;
    }
    // A setting of -5 makes no markers and one of 1000 makes 256.
    int count = std::clamp(maxMarkers, 0, 256);
    markers.reserve(size_t(count));
    for (int k = 0; k < count; ++k) {
        engine::Node* node = GetScene().CreateNode("Marker", container);
        Marker m;
        m.node = node;
        m.rect = node->AddComponent<engine::UiRect>();
        m.rect->sizeDelta = glm::vec2(markerSize);
        m.image = node->AddComponent<engine::Image>();
        m.image->raycastTarget = false;
        // Markers are hidden by a fully transparent colour, here and in PlaceMarkers, rather than
        // by switching their nodes off.
        m.image->SetColor(glm::vec4(0.0f));
        markers.push_back(m);
    }
}

bool EdibilityMarkersSystem::Showing() const {
    // Without player data the level total counts as 0.
    return MarkerSetting::Shows(mode, player ? player->LevelsTotal : 0);
}

BrainComponent* EdibilityMarkersSystem::PlayerBrain() {
    engine::Node* root = game ? game->PlayerTransform.Get() : nullptr;
    if (!root) return nullptr;
    BrainComponent* brain = playerBrain.Get();
    // The cached brain holds only while it sits on the current player root; when the player's
    // creature is replaced, it is looked up afresh.
    if (!brain || brain->GetNode() != root) playerBrain = brain = root->GetComponent<BrainComponent>();
    return brain;
}

glm::vec4 EdibilityMarkersSystem::ColourOf(EdibilityMark mark) const {
    switch (mark) {
    case EdibilityMark::Edible: return edibleColor;
    case EdibilityMark::Danger: return dangerColor;
    case EdibilityMark::Hire: return hireColor;
    // PlaceMarkers skips None before calling Show, so in practice this colour is for NotYet.
    case EdibilityMark::NotYet:
    case EdibilityMark::None: break;
    }
    return notYetColor;
}

void EdibilityMarkersSystem::Show(Marker& marker, const BrainComponent& brain, EdibilityMark mark, glm::vec2 at) {
    engine::Node* node = marker.node.Get();
    if (!node || !marker.rect || !marker.image) return;
    // Sprite and colour are written only when they must change. A marker passing from one edible
    // creature to another just moves, while one that was blanked needs its colour back even for
    // the same mark.
    if (marker.mark != mark || !marker.visible) {
        marker.image->SetSprite(MarkerSprite(mark));
        marker.image->SetColor(ColourOf(mark));
    }
    marker.of = &brain;
    marker.mark = mark;
    marker.at = at;
    marker.visible = true;
    marker.rect->SetPosition(at);
}

void EdibilityMarkersSystem::PlaceMarkers() {
    size_t used = 0;
    // A null brain skips the whole placing block, so the loop at the end blanks every marker.
    BrainComponent* me = Showing() ? PlayerBrain() : nullptr;
    ScreenProjection projection = ScreenProjection::Of(engine::Camera::Main());
    if (me && me->GetNode()->ActiveInHierarchy() && projection.Valid()) {
        const glm::vec3 here = me->GetNode()->Position();
        // Distances are compared squared, which saves a root. With a radius of 10, a creature 6
        // and 8 away on two axes gives 36 + 64 = 100 and is still in reach.
        const float reach = radius * radius;
        const HiringSystem* team = hiring.Get();
        for (const Tracked& t : creatures) {
            // When the pool runs out, creatures later in the array get no marker, whatever their
            // distance.
            if (used == markers.size()) break;
            const engine::Node* root = t.root.Get();
            if (!root) continue;
            glm::vec3 apart = root->PositionFromParent() - here;
            if (glm::dot(apart, apart) > reach) continue;
            const LevelComponent* level = t.level.Get();
            const BrainComponent* other = t.brain.Get();
            if (!level || !other || other == me) continue;
            const UnitComponent* unit = other->unitComponent.Get();
            if (team && unit && team->IsMember(unit)) continue;  // a teammate needs no marker
            EdibilityMark mark = MarkFor(*me, *other, team && team->CanHire(unit));
            if (mark == EdibilityMark::None) continue;
            glm::vec3 point = projection.ToScreen(level->GetPosition());
            // `used` grows only after this last test, so skipped creatures take no marker from the
            // pool.
            if (!projection.OnScreen(point, markerSize)) continue;
            Show(markers[used++], *other, mark, glm::vec2(point) + screenOffset);
        }
    }
    // Markers left over from an earlier pass lose their creature, and the colour is cleared only
    // on those still visible.
    for (size_t k = used; k < markers.size(); ++k) {
        Marker& m = markers[k];
        m.of = nullptr;
        if (m.visible && m.node) m.image->SetColor(glm::vec4(0.0f));
        m.visible = false;
    }
    shown = used;
}

EdibilityMark EdibilityMarkersSystem::MarkShownFor(const BrainComponent* brain) const {
    for (size_t k = 0; k < shown; ++k)
        if (markers[k].of == brain) return markers[k].mark;
    return EdibilityMark::None;
}

// A zero result also stands for no marker, so MarkShownFor is the way to tell whether one is
// shown.
glm::vec2 EdibilityMarkersSystem::MarkerPositionOf(const BrainComponent* brain) const {
    for (size_t k = 0; k < shown; ++k)
        if (markers[k].of == brain) return markers[k].at;
    return glm::vec2(0.0f);
}

}  // namespace Ostrel
