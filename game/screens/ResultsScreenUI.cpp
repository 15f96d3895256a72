/*
 * Builds the list of stages when the screen opens and sends restart taps to a class-wide event.
 * Open runs the base opening, then the build, then the scroll to the top, so the scroll comes
 * after the nodes are in place.
 */
#include "game/screens/ResultsScreenUI.h"

#include "engine/assets/Assets.h"
#include "engine/core/Random.h"
#include "engine/scene/Node.h"
#include "engine/ui/Text.h"
#include "game/data/ScriptableStage.h"
#include "game/screens/StageInfoNode.h"

namespace Ostrel {

void ResultsScreenUI::Fields(engine::FieldVisitor& v) {
    UIScreen::Fields(v);
    v.Field("stageTemplates", stageTemplates);
    v.Field("stageHolder", stageHolder);
    v.Field("scrollRect", scrollRect);
    v.Field("viewportImage", viewportImage);
    v.Field("restartButton", restartButton);
}

void ResultsScreenUI::Subscribe() {
    UIScreen::Subscribe();
    if (engine::Button* button = restartButton.Get())
        restartListener = button->onClick.Subscribe([] { OnRestartRequested.Raise(); });
}

void ResultsScreenUI::Open() {
    UIScreen::Open();
    OpenResults();
    ScrollToTop();
}

void ResultsScreenUI::OpenResults() {
    if (engine::ScrollView* scroll = scrollRect.Get()) scroll->GetNode()->SetActive(true);
    engine::Assets* assets = engine::Assets::Current();
    engine::Node* holder = stageHolder.Get();
    // The scroll view is already active by now, so without assets, holder or templates the screen
    // shows it with no stages added.
    if (!assets || !holder || stageTemplates.empty()) return;
    for (ScriptableStage* stage : assets->LoadAll<ScriptableStage>("Stages")) {
        // The index is valid only if Range leaves out its upper bound: three templates need 0 to
        // 2. A null entry drawn here leaves that stage out of the list.
        const engine::Template* chosen = stageTemplates[size_t(engine::Random::Range(0, int(stageTemplates.size())))];
        if (!chosen) continue;
        engine::Node* node = engine::Instantiate(*chosen, holder);
        node->SetName("Stage " + std::to_string(stage->Stage));
        // Each node goes above the earlier ones, so stages loaded as 0, 1, 2 read 2, 1, 0 from the
        // top.
        node->SetAsFirstSibling();
        if (auto* info = node->GetComponent<StageInfoNode>()) info->LoadStageInfo(stage);
        // Stage numbers count from zero and the label from one: the node named "Stage 0" reads
        // "STAGE 1".
        if (engine::Node* label = node->Find("Label"))
            if (auto* text = label->GetComponent<engine::Text>()) text->SetText("STAGE " + std::to_string(stage->Stage + 1));
    }
}

void ResultsScreenUI::ScrollToTop() {
    if (engine::ScrollView* scroll = scrollRect.Get()) scroll->SetVerticalNormalizedPosition(1.0f);
}

void ResultsScreenUI::ScrollToBottom() { engine::StartRoutine(this, ScrollToBottomRoutine()); }

// The image is transparent during the wait, so it does not show the old scroll position. The
// references are fetched again afterwards because the objects may be gone by then.
engine::Routine ResultsScreenUI::ScrollToBottomRoutine() {
    if (engine::Image* image = viewportImage.Get()) image->color.w = 0.0f;
    co_await engine::EndOfFrame();
    if (engine::Image* image = viewportImage.Get()) image->color.w = 1.0f;
    if (engine::ScrollView* scroll = scrollRect.Get()) scroll->SetVerticalNormalizedPosition(0.0f);
}

}  // namespace Ostrel
