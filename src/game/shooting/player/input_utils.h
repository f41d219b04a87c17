#pragma once

#include "engine/input/input.h"

/// The game's keys. Each question is about this frame.
namespace karvex::shooting::InputUtils {

namespace GameplayKey {
inline constexpr Key Fire[] = {Key::Space, Key::X};
inline constexpr Key Reload[] = {Key::R, Key::C};
inline constexpr Key ZoomIn[] = {Key::W, Key::A};
inline constexpr Key ZoomOut[] = {Key::S, Key::Z};
}  // namespace GameplayKey

namespace MenuKey {
inline constexpr Key Exit[] = {Key::Escape};
inline constexpr Key Accept[] = {Key::Enter, Key::Space};
}  // namespace MenuKey

/// The mouse's buttons for the same actions. No question reads them: the engine hands the mouse over as a touch.
namespace GameplayMouseButton {
inline constexpr int Fire = 0;
inline constexpr int Reload = 2;
inline constexpr int Zoom = 1;
}  // namespace GameplayMouseButton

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
/// No key toggles the zoom: always false.
bool HasToggledZoom();
}  // namespace Zoom

namespace Menu {
bool Exit();
bool Accept();
// The pointer is the finger on a phone: there is none to show or hide, so these do nothing.
void ShowMouse();
void HideMouse();
}  // namespace Menu

}  // namespace karvex::shooting::InputUtils
