#pragma once
#include <glm/glm.hpp>
#include <unordered_map>
#include <vector>

#include "engine/assets/Reflection.h"
#include "engine/core/Event.h"
#include "engine/scene/Object.h"
#include "game/data/MarkerSetting.h"
#include "game/framework/GameSystemCapabilities.h"
#include "game/framework/GameSystemWithScreen.h"
#include "game/overlays/EdibilityMark.h"
#include "game/overlays/HealthbarsScreenUI.h"

namespace engine {
class Image;
class UiRect;
}  // namespace engine

namespace Ostrel {

class BrainComponent;
class HiringSystem;
class LevelComponent;

// A small marker over every creature within `radius` of the player and on
// screen (the creatures whose level components announce themselves), telling what the diet rule says right now (EdibilityMark): edible,
// not yet, danger, joins the team. Each mark has its own shape and colour.
// Marks are worked out afresh every frame (after all updates, with this
// frame's camera), so a creature that grows or shrinks shows its new mark at
// once. The markers are a fixed set of `maxMarkers` made when the system
// starts, each hidden by a clear colour while unused (switching nodes on
// and off would cost allocations); steady frames allocate nothing. Whether they show follows the
// marker setting (MarkerSetting).
class EdibilityMarkersSystem : public GameSystemWithScreen<HealthbarsScreenUI>, public IIniting {
public:
    float radius = 30.0f;
    int maxMarkers = 24;
    float markerSize = 64.0f;                // pixels
    glm::vec2 screenOffset{0.0f, 66.0f};     // from the creature's level anchor
    glm::vec4 edibleColor{0.0f, 0.62f, 0.45f, 1.0f};
    glm::vec4 notYetColor{0.8f, 0.8f, 0.8f, 1.0f};
    glm::vec4 dangerColor{0.84f, 0.37f, 0.0f, 1.0f};
    glm::vec4 hireColor{0.34f, 0.71f, 0.91f, 1.0f};

    void Fields(engine::FieldVisitor& v) override;

    // Links the team (for the joining mark) and reads the setting.
    void OnInit() override;
    // Takes the screen and makes the markers.
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;

    void Track(LevelComponent* level);
    void Untrack(const LevelComponent* level);

    // One frame's marks and places.
    void PlaceMarkers();
    bool Showing() const;

    // What the marker of this creature's brain shows this frame (None when it has none).
    EdibilityMark MarkShownFor(const BrainComponent* brain) const;
    // The screen point of that marker's pivot.
    glm::vec2 MarkerPositionOf(const BrainComponent* brain) const;
    size_t ShownCount() const { return shown; }
    size_t MarkerCount() const { return markers.size(); }

private:
    struct Marker {
        engine::Ref<engine::Node> node;
        engine::Image* image = nullptr;
        engine::UiRect* rect = nullptr;
        const BrainComponent* of = nullptr;
        EdibilityMark mark = EdibilityMark::None;
        glm::vec2 at{0.0f};
        bool visible = false;
    };
    void MakeMarkers();
    void Show(Marker& marker, const BrainComponent& brain, EdibilityMark mark, glm::vec2 at);
    glm::vec4 ColourOf(EdibilityMark mark) const;
    BrainComponent* PlayerBrain();

    struct Tracked {
        const LevelComponent* key;  // the index key only; level says whether it still lives
        engine::Ref<LevelComponent> level;
        engine::Ref<BrainComponent> brain;
        // The node both sit on: the distance test reads it alone, so a crowd
        // beyond the radius costs one look at each creature.
        engine::Ref<const engine::Node> root;
    };

    std::vector<Tracked> creatures;
    using TrackedIndex = std::unordered_map<const LevelComponent*, size_t>;
    TrackedIndex trackedAt;  // index in creatures
    std::vector<TrackedIndex::node_type> spareSlots;
    std::vector<Marker> markers;
    size_t shown = 0;
    MarkerMode mode = MarkerMode::Auto;
    engine::Ref<BrainComponent> playerBrain;
    engine::Ref<HiringSystem> hiring;
    engine::Subscription placing, modeListener, addedListener, removedListener;
    bool reportedNoContainer = false;
};

}  // namespace Ostrel
