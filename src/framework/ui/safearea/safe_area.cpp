#include "framework/ui/safearea/safe_area.h"

#include <algorithm>
#include <cmath>

#include "engine/device/screen.h"
#include "engine/widgets/canvas.h"
#include "framework/remoteconfig/remote_config.h"

namespace karvex::ui {

namespace {

constexpr float Tolerance = 0.01F;
constexpr float MaxPadding = 100;

/// The root canvas's width is known from the start, so a component never waits for another to have measured it, and
/// the paddings are not 0 until one has.
float Padding(float fraction) {
    return std::clamp(fraction * Canvas::ScreenSizeInUnits().x, 0.0F, MaxPadding);
}

}  // namespace

SafeAreaConfig SafeAreaConfig::Get() {
    return remoteconfig::RemoteConfig::Get<SafeAreaConfig>("SafeAreaConfig");
}

void SafeAreaConfig::Describe(Fields& fields) {
    fields("SafeAreaResizerEnabled", SafeAreaResizerEnabled);
}

bool SafeAreaProvider::HasSafeArea() {
    return std::abs(Screen::SafeArea().width - static_cast<float>(Screen::Width())) > Tolerance;
}

bool SafeAreaProvider::ShouldResize() {
    return HasSafeArea() && SafeAreaConfig::Get().SafeAreaResizerEnabled;
}

/// Each axis is a share of its own side of the screen, in every orientation: dividing x by the screen's height when
/// upright would put the safe area in the wrong place.
Rect SafeAreaProvider::Normalized() {
    const Rect safe = Screen::SafeArea();
    const auto width = static_cast<float>(Screen::Width());
    const auto height = static_cast<float>(Screen::Height());
    return {safe.x / width, safe.y / height, safe.width / width, safe.height / height};
}

float SafeAreaProvider::GetLeftPaddingForCanvas() {
    return Padding(Normalized().Left());
}

float SafeAreaProvider::GetRightPaddingForCanvas() {
    return Padding(1 - Normalized().Right());
}

bool SafeAreaImporter::HasSafeArea() {
    const Rect safe = GetSafeAreaRect();
    return std::abs(safe.x) > Tolerance || std::abs(safe.y) > Tolerance || std::abs(1 - safe.width) > Tolerance ||
           std::abs(1 - safe.height) > Tolerance;
}

Rect SafeAreaImporter::GetSafeAreaRect() {
    const Rect safe = SafeAreaProvider::Normalized();
    const float inset = std::max(safe.Left(), 1 - safe.Right());
    return {inset, safe.y, 1 - 2 * inset, safe.height};
}

}  // namespace karvex::ui
