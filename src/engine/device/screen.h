#pragma once

#include <vector>

#include "engine/math/geometry.h"

namespace karvex {

enum class ScreenOrientation { Portrait, Landscape };

/// The surface that the game is shown on. It is 1280 by 720 until a window or a driver says otherwise.
/// Rectangles are in pixels from its bottom left corner.
class Screen {
public:
    static int Width();
    static int Height();
    static float Aspect();
    static ScreenOrientation Orientation();
    static float Dpi();
    /// The part that no notch, rounded corner or system bar covers.
    static Rect SafeArea();
    static const std::vector<Rect>& Cutouts();

    /// Whether the display may dim while the player touches nothing.
    static bool MaySleep();
    static void SetMaySleep(bool maySleep);

    // For whoever owns the surface.
    static void SetSize(int width, int height);
    static void SetDpi(float dpi);
    static void SetSafeInsets(float left, float right, float bottom, float top);
    static void SetCutouts(std::vector<Rect> cutouts);
};

}  // namespace karvex
