#pragma once

#include "engine/input/input.h"

namespace karvex::shooting {

/// The game's keys. Each question is about this frame.
namespace InputUtils {

namespace Trigger {
inline bool IsFireDown() {
    return Input::KeyDown(Key::Space) || Input::KeyDown(Key::X);
}
inline bool IsFireUp() {
    return Input::KeyUp(Key::Space) || Input::KeyUp(Key::X);
}
inline bool IsReloading() {
    return Input::KeyUp(Key::R) || Input::KeyUp(Key::C);
}
}  // namespace Trigger

namespace Zoom {
inline constexpr float ScaleStep = 0.2F;
inline bool IsZoomingIn() {
    return Input::KeyDown(Key::W) || Input::KeyDown(Key::A);
}
inline bool IsZoomingOut() {
    return Input::KeyDown(Key::S) || Input::KeyDown(Key::Z);
}
}  // namespace Zoom

}  // namespace InputUtils

}  // namespace karvex::shooting
