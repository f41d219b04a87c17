#pragma once

#include <vector>

namespace karvex {

/// A part of the screen, in pixels from its bottom left corner.
struct ScreenArea {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    bool operator==(const ScreenArea&) const = default;
};

enum class ScreenOrientation { Portrait, Landscape };

/// The surface that the game is shown on. It is 1280 by 720 until a window or a driver says otherwise.
class Screen {
public:
    static int Width();
    static int Height();
    static float Aspect();
    static ScreenOrientation Orientation();
    static float Dpi();
    /// The part that no notch, rounded corner or system bar covers.
    static ScreenArea SafeArea();
    static const std::vector<ScreenArea>& Cutouts();

    /// Whether the display may dim while the player touches nothing.
    static bool MaySleep();
    static void SetMaySleep(bool maySleep);

    // For whoever owns the surface.
    static void SetSize(int width, int height);
    static void SetDpi(float dpi);
    static void SetSafeInsets(float left, float right, float bottom, float top);
    static void SetCutouts(std::vector<ScreenArea> cutouts);
};

}  // namespace karvex
