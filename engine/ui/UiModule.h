#pragma once
#include <glm/glm.hpp>

#include "engine/core/Event.h"
#include "engine/draw2d/UiDrawList.h"
#include "engine/scene/Object.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/WorldTaps.h"

namespace engine {

class FrameLoop;
class Component;
class Node;

// Runs the game UI in the frame loop; created once per run after the App
// and after the InputModule (main.cpp and tests do both):
//  - FramePhase::Input, after the input poll: pointer presses, drags and
//    releases go to the controls under the pointer (see PointerHandler), so
//    buttons have fired and the joystick holds this frame's axes before
//    any OnFrame runs.
//  - FramePhase::UiLayout (after the camera brain has placed the main
//    camera, before Render): places world-anchored rects from this frame's
//    camera (WorldAnchor), lays out the canvases and fills
//    UiDrawList::Current() with every visible graphic in draw order, for the
//    renderer to draw in FramePhase::Render.
// A node is visible when it is active in the hierarchy and its rect is not
// marked off screen (UiRect::SetOffScreen); a graphic when it is enabled. Items
// clipped away entirely by a viewport are left out.
class UiModule {
public:
    explicit UiModule(FrameLoop& app);
    // Makes the UI components known to content by their class names
    // ("Canvas", "UiRect", "Image", "Text", "Button", "ScrollView",
    // "ScrollSnap", "FloatingJoystick", "WorldAnchor"), with their authored
    // fields. Called
    // once per process before content loads.
    static void RegisterContentTypes();
    ~UiModule();
    UiModule(const UiModule&) = delete;
    UiModule& operator=(const UiModule&) = delete;

    // Whether the pointer is over a control that takes pointer input: a
    // graphic with raycastTarget or a control such as a button, scroll view
    // or joystick area. Game code asks this before treating a press as a
    // tap or drag on the world. Hits are tested against the UI as last
    // drawn (what the player sees), so they cost a scan of the controls,
    // not a walk of the UI; a node deactivated or destroyed since then no
    // longer counts.
    static bool IsPointerOverControl();
    static bool IsPointOverControl(glm::vec2 screenPixels);
    // The top-most node taking pointer input at a point, or nullptr.
    static Node* ControlAt(glm::vec2 screenPixels);
    // Each node taking pointer input as last drawn, in draw order, while
    // still active.
    template <class F>
    static void ForEachDrawnControl(F&& visit) {
        for (size_t i = 0, n = DrawnControlCount(); i < n; ++i)
            if (Node* node = DrawnControl(i)) visit(*node);
    }
    static size_t DrawnControlCount();
    // The i-th drawn control, or null when it has gone since.
    static Node* DrawnControl(size_t i);

    // Lays out every canvas, writes the draw list and records the controls
    // for hit tests (done each frame in the UiLayout phase).
    static void BuildDrawList(UiDrawList& list);

    // Pointer travel in pixels before a press turns into a drag.
    float dragThreshold = 10.0f;

private:
    void DispatchPointer();
    void Press(glm::vec2 at);
    void Move(glm::vec2 at);
    // completed: the pointer was let go (not lost to an input reset), so a click may follow.
    void Release(glm::vec2 at, bool completed = true);
    void BeginDrag(glm::vec2 at);
    PointerEvent MakeEvent(glm::vec2 at) const;

    Subscription inputPhase, layoutPhase;
    WorldTaps worldTaps;  // taps on colliders in the world, beside the controls
    Ref<Component> pressTarget, dragTarget;
    bool pressing = false;
    bool dragging = false;
    bool clickable = false;
    glm::vec2 pressAt{0.0f}, lastAt{0.0f};
};

}  // namespace engine
