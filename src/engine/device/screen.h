#pragma once

#include <vector>

#include "engine/math/geometry.h"

namespace karvex {

enum class ScreenOrientation { Portrait, Landscape };

/// The surface that the game is shown on. It is 1280 by 720 until a window or a driver says otherwise.
/// Rectangles are in pixels from its bottom left corner.
///
/// The game is laid out for landscape. A window taller than wide shows it turned a quarter, as a phone held upright
/// shows a game made for landscape: its top towards the window's right edge, and as large as the window's length
/// allows. The surface is then the window's height wide and its width high.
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

    /// Which ways the device may turn the game by itself. The surface here is always laid out for landscape (a tall
    /// window shows it turned a quarter) and never turns by itself, so these are kept for whoever asks them back.
    struct AutoRotation {
        bool portrait = false;
        bool landscapeLeft = true;
        bool landscapeRight = true;
        bool portraitUpsideDown = false;
        bool operator==(const AutoRotation&) const = default;
    };
    static AutoRotation GetAutoRotation();
    static void SetAutoRotation(AutoRotation rotation);

    /// Whether the display may dim while the player touches nothing.
    static bool MaySleep();
    static void SetMaySleep(bool maySleep);

    /// Whether the window shows the surface turned.
    static bool IsTurned();
    /// The window's size in pixels, turned or not.
    static int WindowWidth();
    static int WindowHeight();
    /// A point of the window, in pixels from its bottom left corner as a click gives them, on the surface.
    static Vector2 FromWindow(Vector2 point);
    /// A point of the surface in the window.
    static Vector2 ToWindow(Vector2 point);

    // For whoever owns the surface.
    /// A surface shown as it is.
    static void SetSize(int width, int height);
    /// The surface for a window of that size, turned when the window is taller than wide.
    static void SetWindowSize(int width, int height);
    static void SetDpi(float dpi);
    static void SetSafeInsets(float left, float right, float bottom, float top);
    static void SetCutouts(std::vector<Rect> cutouts);
};

}  // namespace karvex
