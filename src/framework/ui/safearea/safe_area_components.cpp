#include "framework/ui/safearea/safe_area_components.h"

#include <cmath>

#include "base/log.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/rect_transform.h"
#include "framework/ui/layout/rect_transform_extensions.h"
#include "framework/ui/safearea/safe_area.h"
#include "framework/ui/safearea/screen_orientation_listener.h"

namespace karvex::ui {

KARVEX_COMPONENT(SafeAreaExpander);
KARVEX_COMPONENT(SafeAreaObjectApplier);
KARVEX_COMPONENT(SafeAreaCutoutApplier);
KARVEX_COMPONENT(SafeAreaWidgetExpander);
KARVEX_COMPONENT(SimpleSafeAreaApplier);
KARVEX_COMPONENT(SafeAreaUiScaler);
KARVEX_COMPONENT(SafeAreaFiller);
KARVEX_COMPONENT(SidebarWidthGetter);

void SafeAreaApplierView::Describe(Fields& fields) {
    fields.Required("rectTransformToResize", _rectTransformToResize);
    fields("options", _options);
}

void SafeAreaApplierView::OnEnable() {
    if (!SafeAreaProvider::ShouldResize()) return;
    ApplySafeArea();
    ScreenOrientationListener::OnScreenOrientationChanged().Subscribe(this, &SafeAreaApplierView::ApplySafeArea);
}

// The orientation signal is the engine's and outlives the application, so it is left even while the game quits.
void SafeAreaApplierView::OnDisable() {
    ScreenOrientationListener::OnScreenOrientationChanged().UnsubscribeAll(this);
}

void SafeAreaApplierView::SetEdges(float left, float right) {
    using enum SafeAreaResizeOption;
    RectTransform& rect = *_rectTransformToResize;
    if (HasFlag(_options, Left)) RectTransformExtensions::SetLeft(rect, left);
    if (HasFlag(_options, Right)) RectTransformExtensions::SetRight(rect, right);
    if (HasFlag(_options, Top) || HasFlag(_options, Bottom)) Log::Error("not supported");
}

void SafeAreaExpander::ApplySafeArea() {
    SetEdges(-CanvasSafeAreaResizer::GetLeftPaddingForCanvas(), CanvasSafeAreaResizer::GetRightPaddingForCanvas());
}

void SafeAreaObjectApplier::Describe(Fields& fields) {
    SafeAreaApplierView::Describe(fields);
    fields("percentageToApply", _percentageToApply);
    fields("originalLeftPadding", _originalLeftPadding);
    fields("originalRightPadding", _originalRightPadding);
}

void SafeAreaObjectApplier::ApplySafeArea() {
    SetEdges(_originalLeftPadding + _percentageToApply * CanvasSafeAreaResizer::GetLeftPaddingForCanvas(),
             -_originalRightPadding - _percentageToApply * CanvasSafeAreaResizer::GetRightPaddingForCanvas());
}

void SafeAreaCutoutApplier::OnCreate() {
    _originalLeftPadding = _rectTransformToResize->OffsetMin().x;
    _originalRightPadding = _rectTransformToResize->OffsetMax().x;
}

void SafeAreaCutoutApplier::ApplySafeArea() {
    if (IsContentInsideCutout()) {
        SetEdges(CanvasSafeAreaResizer::GetLeftPaddingForCanvas(), -CanvasSafeAreaResizer::GetRightPaddingForCanvas());
    } else {
        ResetPaddingsToOriginal();
    }
}

// Away from every cutout both edges go back to where they were made, whatever the options.
void SafeAreaCutoutApplier::ResetPaddingsToOriginal() {
    RectTransformExtensions::SetLeft(*_rectTransformToResize, _originalLeftPadding);
    RectTransformExtensions::SetRight(*_rectTransformToResize, _originalRightPadding);
}

// The interface is drawn without a camera of its own, its world units being the screen's pixels, so the corners are
// compared with the cutouts as they stand: there is no world camera to find or to project them through.
bool SafeAreaCutoutApplier::IsContentInsideCutout() const {
    for (const Rect& cutout : Screen::Cutouts()) {
        for (const Vector3& corner : GetWorldPositionFromRectTransform(*_rectTransformToResize)) {
            if (cutout.Contains(corner.XY())) return true;
        }
    }
    return false;
}

std::array<Vector3, 4> SafeAreaCutoutApplier::GetWorldPositionFromRectTransform(const RectTransform& rect) {
    return rect.WorldCorners();
}

void SafeAreaWidgetExpander::Describe(Fields& fields) {
    fields.Required("widget", _widget);
    fields("options", _options);
}

void SafeAreaWidgetExpander::ApplySafeArea() {
    using enum SafeAreaResizeOption;
    const auto widen = [this](RectSide side, float padding) {
        AnchorPoint anchor = _widget->SideAnchor(side);
        anchor.absolute = static_cast<int>(padding);
        _widget->SetSideAnchor(side, anchor);
    };
    if (HasFlag(_options, Left)) widen(RectSide::Left, -CanvasSafeAreaResizer::GetLeftPaddingForCanvas());
    if (HasFlag(_options, Right)) widen(RectSide::Right, CanvasSafeAreaResizer::GetRightPaddingForCanvas());
}

void SafeAreaWidgetExpander::OnEnable() {
    if (!SafeAreaProvider::ShouldResize()) return;
    ApplySafeArea();
    ScreenOrientationListener::OnScreenOrientationChanged().Subscribe(this, &SafeAreaWidgetExpander::ApplySafeArea);
}

void SafeAreaWidgetExpander::OnDisable() {
    ScreenOrientationListener::OnScreenOrientationChanged().UnsubscribeAll(this);
}

void SimpleSafeAreaApplier::Describe(Fields& fields) {
    fields("safeAreaApplier", _safeAreaApplier);
    fields.Required("parent", _parent);
}

void SimpleSafeAreaApplier::ApplySafeArea() {
    _safeAreaApplier.Apply(*_parent);
}

void SimpleSafeAreaApplier::OnEnable() {
    ApplySafeArea();
    ScreenOrientationListener::OnScreenOrientationChanged().Subscribe(this, &SimpleSafeAreaApplier::ApplySafeArea);
}

void SimpleSafeAreaApplier::OnDisable() {
    ScreenOrientationListener::OnScreenOrientationChanged().UnsubscribeAll(this);
}

void SafeAreaUiScaler::OnCreate() {
    _targetCamera = GetComponent<Camera>();
    if (SafeAreaConfig::Get().SafeAreaCameraScalerEnabled()) Confine(SafeAreaImporter::GetSafeAreaRect());
}

// Under the other strategy the scaler removes itself, and its going gives the whole screen back.
void SafeAreaUiScaler::OnUpdate() {
    if (Time::FrameCount() % 10 != 0) return;
    if (!SafeAreaConfig::Get().SafeAreaCameraScalerEnabled()) return Destroy(*this);
    Confine(SafeAreaImporter::GetSafeAreaRect());
}

/// The interface is drawn without a camera of its own, so on the root's rectangle the scaler confines that instead of
/// a viewport.
void SafeAreaUiScaler::Confine(const Rect& area) {
    if (_targetCamera) {
        _targetCamera->viewport = area;
    } else if (const auto rect = GetComponent<RectTransform>()) {
        rect->SetAnchors(area.Min(), area.Max());
    }
}

void SafeAreaFiller::Describe(Fields& fields) {
    fields("area", _area);
    fields.Required("uiWidget", _uiWidget);
}

void SafeAreaFiller::OnCreate() {
    Fill();
    // A window resized while the game runs has other strips: filled only at creation, the strip would go on covering
    // the old ones.
    WidgetSystem::ScreenResized().Subscribe(this, &SafeAreaFiller::Fill);
}

void SafeAreaFiller::Fill() {
    const Rect safe = SafeAreaImporter::GetSafeAreaRect();
    RectTransform& rect = *_uiWidget;
    rect.Fill();
    switch (_area) {
        case Area::Left: return rect.SetAnchors({0, 0}, {safe.Left(), 1});
        case Area::Right: return rect.SetAnchors({safe.Right(), 0}, {1, 1});
        // Only up to the safe area's lower edge: a strip of the whole unsafe height would also cover the safe area
        // when the top is inset too.
        case Area::Bottom: return rect.SetAnchors({safe.Left(), 0}, {safe.Right(), safe.Bottom()});
    }
}

void SidebarWidthGetter::Describe(Fields& fields) {
    fields.Required("_sidebarWidget", _sidebarWidget);
}

// The bar stands at the right edge, as wide as its left offset; the screen's width in the root's units is the root's
// height in units over the screen's height in pixels, times its width in pixels.
float SidebarWidthGetter::ScreenProportion() const {
    return std::abs(_sidebarWidget->OffsetMin().x) / Canvas::ScreenSizeInUnits().x;
}

}  // namespace karvex::ui
