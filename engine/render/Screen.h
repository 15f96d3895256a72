#pragma once

namespace engine {

// Size of the drawable area in pixels. Live runs track the window; headless
// runs keep the --screen size so projection and UI layout still work.
class Screen {
public:
    static int Width() { return width; }
    static int Height() { return height; }
    static float Aspect() { return height > 0 ? float(width) / float(height) : 1.0f; }
    static void SetSize(int w, int h) {
        width = w > 0 ? w : 1;
        height = h > 0 ? h : 1;
    }

private:
    static inline int width = 1080;
    static inline int height = 1920;
};

}  // namespace engine
