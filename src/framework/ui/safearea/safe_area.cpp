/*
 * Measures the screen's safe area and answers two kinds of question about it. The provider
 * compares pixel widths and consults the configuration to decide whether resizing applies. The
 * importer asks a calculator for a rectangle, which is normalized to fractions first and centred
 * second, since the centring arithmetic takes the full width as 1. Nothing measured is kept
 * between calls.
 */
#include "framework/ui/safearea/safe_area.h"

#include <algorithm>
#include <cmath>

#include "engine/device/screen.h"
#include "framework/remoteconfig/remote_config.h"
#include "framework/ui/safearea/safe_area_applier.h"

namespace karvex::ui {

namespace {

// Pixels when the provider compares widths, but a share of the screen in the device calculator,
// where insets up to 1% do not count.
constexpr float Tolerance = 0.01F;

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

const std::shared_ptr<SafeAreaResizer>& SafeAreaProvider::DummySafeAreaResizer() {
    // The `ui::` is needed: inside this class the plain name finds the method, not the type.
    static const std::shared_ptr<SafeAreaResizer> shared = std::make_shared<ui::DummySafeAreaResizer>();
    return shared;
}

/// Each axis is a share of its own side of the screen, in every orientation: dividing x by the screen's height and y
/// by its width when upright would put the safe area in the wrong place.
Rect SafeAreaRect::SafeAreaNormalize(const Rect& refRect) {
    const auto width = static_cast<float>(Screen::Width());
    const auto height = static_cast<float>(Screen::Height());
    return {refRect.x / width, refRect.y / height, refRect.width / width, refRect.height / height};
}

Rect SafeAreaRect::SafeAreaCutToCentralize(const Rect& rect) {
    // With x 0.05 and width 0.92 the right inset is 0.03, so 0.05 is taken on both sides and the
    // width becomes 0.9.
    const float inset = std::max(rect.x, 1 - (rect.x + rect.width));
    return {inset, rect.y, 1 - 2 * inset, rect.height};
}

bool SafeAreaImporter::DeviceSafeAreaCalculator::ShouldConsiderSafeArea() const {
    // This goes through the importer's static method, which makes another device calculator, so
    // the insets tested are the centred ones.
    const Rect safe = GetSafeAreaRect();
    return std::abs(safe.x) > Tolerance || std::abs(safe.y) > Tolerance || std::abs(1 - safe.width) > Tolerance ||
           std::abs(1 - safe.height) > Tolerance;
}

Rect SafeAreaImporter::DeviceSafeAreaCalculator::GetSafeArea() const {
    return SafeAreaRect::SafeAreaCutToCentralize(SafeAreaRect::SafeAreaNormalize(Screen::SafeArea()));
}

bool SafeAreaImporter::InEditorSafeAreaCalculator::ShouldConsiderSafeArea() const {
    return std::ranges::count(candidateResolutions, std::pair(Screen::Width(), Screen::Height())) > 0;
}

Rect SafeAreaImporter::InEditorSafeAreaCalculator::GetSafeArea() const {
    if (!ShouldConsiderSafeArea()) return SafeAreaRect::SafeAreaNormalize(Screen::SafeArea());
    const float x = safeArea.x / static_cast<float>(Screen::Width());
    const float y = safeArea.y / static_cast<float>(Screen::Height());
    // At 2436 by 1125, x is about 0.054 and the width 0.892; y is 0.056, taken from one end only,
    // leaving a height of 0.944.
    return {x, y, 1 - 2 * x, 1 - y};
}

std::unique_ptr<SafeAreaImporter::ISafeAreaCalculator> SafeAreaImporter::GetSafeAreaCalculator() {
    return std::make_unique<DeviceSafeAreaCalculator>();
}

bool SafeAreaImporter::HasSafeArea() {
    return GetSafeAreaCalculator()->ShouldConsiderSafeArea();
}

Rect SafeAreaImporter::GetSafeAreaRect() {
    return GetSafeAreaCalculator()->GetSafeArea();
}

}  // namespace karvex::ui
