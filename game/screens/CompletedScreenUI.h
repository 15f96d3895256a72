#pragma once
#include "engine/routines/Routine.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/framework/ImageAsset.h"
#include "game/framework/UIScreen.h"

namespace Ostrel {

// The completed screen: shown over the evolution map; after a world's last
// stage its one button appears, three seconds late, with a scale-in and a
// punch, showing "next level" or, once every world is done, "play again".
class CompletedScreenUI : public UIScreen {
public:
    static constexpr float kButtonDelaySeconds = 3.0f;

    engine::Ref<engine::Button> restartButton;
    const ImageAsset* playagainSprite = nullptr;
    const ImageAsset* nextlevelSprite = nullptr;

    void Fields(engine::FieldVisitor& v);
    void OnStart() override;

    engine::Button* RestartButton() const { return restartButton.Get(); }
    // The picture the button shows: its target graphic when that is an
    // image, else the image on its node.
    static engine::Image* ImageOf(engine::Button* button);
    void ActivateRestartButton(bool isRestarting);

private:
    engine::Routine ActivateRoutine(bool isRestarting);
    engine::Ref<engine::Image> buttonImage;
};

}  // namespace Ostrel
