#pragma once
#include "engine/assets/Reflection.h"
#include "engine/scene/Node.h"
#include "game/framework/UIScreen.h"

namespace Ostrel {

// The overlay screen over the play field: one container for the health bars,
// one for the level labels and one for the edibility markers, drawn in that
// order (markers on top). The containers sit under the screen's visual root,
// so the overlays show only while the screen is open.
class HealthbarsScreenUI : public UIScreen {
public:
    engine::Ref<engine::Node> healthbarsTransform;
    engine::Ref<engine::Node> leveltextsTransform;
    engine::Ref<engine::Node> markersTransform;

    void Fields(engine::FieldVisitor& v) {
        UIScreen::Fields(v);
        v.Field("healthbarsTransform", healthbarsTransform);
        v.Field("leveltextsTransform", leveltextsTransform);
        v.Field("markersTransform", markersTransform);
    }

    engine::Node* GetHealthbarsTransform() const { return healthbarsTransform.Get(); }
    engine::Node* GetLeveltextsTransform() const { return leveltextsTransform.Get(); }
    engine::Node* GetMarkersTransform() const { return markersTransform.Get(); }
};

}  // namespace Ostrel
