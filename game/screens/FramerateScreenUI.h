#pragma once
#include <string>

#include "engine/scene/Object.h"
#include "engine/ui/Text.h"
#include "game/framework/UIScreen.h"

namespace Ostrel {

// The frame-rate readout: frames per second of game time, rounded (halves
// to even), written every frame, also while the screen is closed. A frame of
// no time (a paused or first frame) keeps the last reading.
class FramerateScreenUI : public UIScreen {
public:
    engine::Ref<engine::Text> mainText;

    void Fields(engine::FieldVisitor& v);
    void OnFrame() override;

    // The text for a frame of `deltaSeconds`; empty when there is no rate.
    static std::string RateText(float deltaSeconds);

private:
    double lastRate = -1.0;
};

}  // namespace Ostrel
