#pragma once

namespace engine {

// The size of the screen (the window's drawable area) in pixels. The window layer sets it
// when the window opens or resizes; headless runs keep the portrait default or set their
// own. Cameras measure screen positions against it.
class Screen {
  public:
    static constexpr int DEFAULT_WIDTH = 540;
    static constexpr int DEFAULT_HEIGHT = 960;
    static constexpr float DEFAULT_DPI = 160.0f;

    static int Width();
    static int Height();
    static float Dpi();

    // Throws std::invalid_argument unless both sides are positive.
    static void SetSize(int width, int height);
    // Throws std::invalid_argument unless positive.
    static void SetDpi(float dpi);
};

}  // namespace engine
