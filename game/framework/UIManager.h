#pragma once
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/Image.h"
#include "game/framework/UIScreen.h"

namespace Ostrel {

// The screen manager. In its start step it collects every active screen of
// the scene, keyed by state and by screen class, and calls each screen's
// Subscribe. State activation opens screens through it; screen-owning systems
// fetch their screen by class. The maps are process-wide and refer to the
// current scene's screens only (each scene's manager rebuilds them).
//
// Collecting in the start step, after every creation callback of the scene,
// finds a screen under any root, whatever the order the roots are created in.
// The start step runs before every start step of the default order (0), so
// a system finds its screen in its own start step.
class UIManager : public engine::Component {
public:
    engine::Ref<engine::Image> backgroundScreen;
    EGamestate previewScreen = EGamestate::Menu;

    void Fields(engine::FieldVisitor& v) {
        v.Field("backgroundScreen", backgroundScreen);
        v.Field("previewScreen", previewScreen);
    }
    static constexpr int kExecutionOrder = -100;
    int ExecutionOrder() const override { return kExecutionOrder; }
    // Throws on two screens with one key, or two screens of one class.
    void OnStart() override;

    // Closes every screen in discovery order, then opens the screen keyed
    // `type`, shows the background exactly when that screen uses it and sets
    // its image and tint. With no screen for `type` every screen stays closed
    // and the background as it was.
    static void OpenScreen(EGamestate type);
    // Opens the screen keyed `type` on top; throws when there is none.
    static void OpenScreenAdditionaly(EGamestate type);
    // Throws when there is no screen keyed `type`.
    static void CloseScreen(EGamestate type);
    static UIScreen* GetUIScreen(EGamestate type);
    // The screen registered under exactly class T; throws when there is none.
    template <class T>
    static T* GetUIScreen() {
        return static_cast<T*>(GetUIScreen(std::type_index(typeid(T))));
    }
    static UIScreen* GetUIScreen(std::type_index cls);
    static void ChangeBackground(engine::SpritePtr image);
    static void ChangeBackground(engine::SpritePtr image, const glm::vec4& colour);

    // Authoring aids: open only the preview screen / close every active screen.
    void ShowPreview();
    void HidePreview();

    static const std::vector<std::pair<EGamestate, engine::Ref<UIScreen>>>& StateScreens() { return stateScreens; }
    static engine::Image* Background() { return background.Get(); }

private:
    static inline std::vector<std::pair<EGamestate, engine::Ref<UIScreen>>> stateScreens;
    static inline std::vector<std::pair<std::type_index, engine::Ref<UIScreen>>> uiScreens;
    static inline engine::Ref<engine::Image> background;
};

}  // namespace Ostrel
