#pragma once
#include <vector>

#include "engine/assets/Template.h"
#include "engine/core/Event.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "game/framework/UIScreen.h"

namespace Ostrel {

// Every stage of the game as a list of stage nodes, newest on top, and the
// button that starts a new playthrough.
class ResultsScreenUI : public UIScreen {
public:
    std::vector<const engine::Template*> stageTemplates;
    engine::Ref<engine::Node> stageHolder;
    engine::Ref<engine::ScrollView> scrollRect;
    engine::Ref<engine::Image> viewportImage;
    engine::Ref<engine::Button> restartButton;

    // A tap on the restart button asks for a new playthrough through this
    // class-wide request, which the run loop's full restart answers.
    static inline engine::Event<> OnRestartRequested;

    void Fields(engine::FieldVisitor& v);
    void Subscribe() override;
    // Every time the screen opens, the list is built (the stages as they are now).
    void Open() override;

    engine::Button* RestartButton() const { return restartButton.Get(); }
    void OpenResults();
    void ScrollToTop();
    void ScrollToBottom();

private:
    engine::Routine ScrollToBottomRoutine();
    engine::Subscription restartListener;
};

}  // namespace Ostrel
