#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/math/vector.h"

namespace karvex {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// One finger on the screen in this frame. Pixels, from the bottom left corner.
struct Touch {
    int id = 0;
    TouchPhase phase = TouchPhase::Began;
    Vector2 position{};
    Vector2 delta{};  // since the previous frame

    bool IsLifted() const { return phase == TouchPhase::Ended || phase == TouchPhase::Canceled; }
};

/// Escape is the back key. Letters and digits are in order, so `Key::A` plus 1 is B.
// clang-format off
enum class Key {
    Escape, Enter, Space, Tab, Backspace, Delete, Left, Right, Up, Down, Home, End, Shift, Control,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    Count
};
// clang-format on

/// The key called "Escape" (or "back"), "space", "R", "7"..., in any case.
std::optional<Key> KeyNamed(std::string_view name);

/// What the player is doing. It changes only at the start of a frame.
class Input {
public:
    /// In the order they began. Every touch is seen as `Began` in one frame and as lifted in a later one.
    static std::span<const Touch> Touches();
    static const Touch* FindTouch(int id);

    /// Gravity along the device's axes, in g; (0, 0, -1) lying on its back.
    static Vector3 Tilt();
    /// How fast the device turns about its axes, in radians a second.
    static Vector3 RotationRate();

    static bool KeyHeld(Key key);
    /// Pressed in this frame.
    static bool KeyDown(Key key);
    /// Released in this frame.
    static bool KeyUp(Key key);

    /// What was typed for this frame, as UTF-8.
    static const std::string& Text();
    /// Notches of the wheel in this frame, positive away from the player.
    static float Scroll();
    /// Where a finger or the mouse was last reported, pressed or not.
    static Vector2 Cursor();
};

/// While the device's on-screen keyboard shows, it takes the physical keyboard, as a phone's own keyboard takes
/// whatever is typed on it: from the next frame on the game sees no text, and no key pressed meanwhile until that key
/// is released. A key held down before is left to the game.
class KeyboardCapture {
public:
    static void SetTaken(bool taken);
    static bool IsTaken();

    /// What was typed for the device's keyboard for this frame, as UTF-8.
    static const std::string& Text();
    static bool KeyHeld(Key key);
    /// Pressed in this frame.
    static bool KeyDown(Key key);
};

/// Where a window, a driver or a test reports what the player does. The game sees it in the next frame.
class InputFeed {
public:
    static void TouchDown(int id, Vector2 position);
    /// Ignored for a finger that is not down, so a hovering mouse needs no special care.
    static void TouchMove(int id, Vector2 position);
    static void TouchUp(int id, Vector2 position);

    static void KeyPress(Key key);
    static void KeyRelease(Key key);
    static void Type(std::string_view text);
    static void Scroll(float notches);

    static void SetTilt(Vector3 gravity);
    static void SetRotationRate(Vector3 radiansPerSecond);

    /// Cancels every touch and releases every key, as losing the focus must.
    static void CancelAll();
};

}  // namespace karvex
