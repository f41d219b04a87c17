#pragma once

/// The game's keys. Each question is about this frame.
/// No question reads the mouse's buttons (the engine hands the mouse over as a touch), a toggled zoom is never asked
/// for, and the pointer is never shown or hidden, so none of those has a question or a table here.
namespace karvex::shooting::InputUtils {

namespace Trigger {
bool IsFireDown();
bool IsFireUp();
bool IsReloading();
}  // namespace Trigger

namespace Zoom {
// The zoom slider's ends, and what one press moves it by.
inline constexpr float ScaleMin = 0;
inline constexpr float ScaleMax = 1;
inline constexpr float ScaleStep = 0.2F;

bool IsZoomingIn();
bool IsZoomingOut();
}  // namespace Zoom

namespace Menu {
bool Exit();
bool Accept();
}  // namespace Menu

}  // namespace karvex::shooting::InputUtils
