/*
 * Keeps an object at a corner, edge or the centre of a container's rectangle, or of the screen's
 * when the container does not clip. Pin does the work: it refreshes the rectangle, picks the
 * point, adds the offsets and moves the object in world space. It runs at start and on each
 * update; in run-once mode it disables the component while playing, and later screen resizes pin
 * again.
 */
#include "framework/ui/layout/anchor_position.h"

#include "base/numbers.h"
#include "engine/device/screen.h"
#include "engine/scene/application.h"
#include "engine/scene/transform.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/widget_system.h"

namespace karvex::ui {

KARVEX_COMPONENT(AnchorPositionToUiPanel);

void AnchorPositionToUiPanel::Describe(Fields& fields) {
    fields("container", _container);
    fields("side", _side);
    fields("runOnlyOnce", _runOnlyOnce);
    fields("relativeOffset", _relativeOffset);
    fields("pixelOffset", _pixelOffset);
}

void AnchorPositionToUiPanel::ScreenSizeChanged() {
    // Without run-once, the next update pins anyway. Before the start, the root canvas has not
    // been looked up yet.
    if (_isStarted && _runOnlyOnce) Pin();
}

void AnchorPositionToUiPanel::UpdateRectBounds() {
    if (_container->Clips()) {
        // A panel clips to its own rectangle, so that rectangle is its final clip region.
        _rect = _container->GetComponent<RectTransform>()->LocalRect();
        return;
    }
    // The screen in the root's units, or in pixels without a root.
    const auto width = static_cast<float>(Screen::Width());
    const auto height = static_cast<float>(Screen::Height());
    // Half the units per pixel: with 720 units over 1080 pixels it is 1/3, so a 1920-pixel width
    // gives a rectangle from -640 to 640, centred on the origin.
    const float half = _uiRoot ? Canvas::ScreenSizeInUnits().y * 0.5F / height : 0.5F;
    _rect = {-half * width, -half * height, 2 * half * width, 2 * half * height};
}

Vector3 AnchorPositionToUiPanel::GetAnchorPoint() const {
    Vector2 point = _rect.Center();
    // Right wins over Left and Top over Bottom; an axis with neither flag keeps the centre.
    if (HasFlag(_side, Side::Right)) {
        point.x = _rect.Right();
    } else if (HasFlag(_side, Side::Left)) {
        point.x = _rect.Left();
    }
    if (HasFlag(_side, Side::Top)) {
        point.y = _rect.Top();
    } else if (HasFlag(_side, Side::Bottom)) {
        point.y = _rect.Bottom();
    }
    return Vector3::From(point);
}

void AnchorPositionToUiPanel::OnCreate() {
    _rect = {};
    // Held until destruction, not just while enabled, so that a run-once component that has
    // disabled itself still hears of resizes.
    WidgetSystem::ScreenResized().Subscribe(this, &AnchorPositionToUiPanel::ScreenSizeChanged);
}

void AnchorPositionToUiPanel::OnEnable() {
    if (!_container) SetEnabled(false);
}

void AnchorPositionToUiPanel::OnStart() {
    if (!_container) return;
    for (const Transform* up = GetTransform().ParentPointer(); up; up = up->ParentPointer()) {
        const auto canvas = up->GetComponent<Canvas>();
        // The walk does not stop at a match, so the topmost root canvas is kept.
        if (canvas && canvas->IsRoot()) _uiRoot = canvas;
    }
    Pin();
    _isStarted = true;
}

void AnchorPositionToUiPanel::OnUpdate() {
    Pin();
}

void AnchorPositionToUiPanel::OnDestroy() {
    WidgetSystem::ScreenResized().Unsubscribe(this, &AnchorPositionToUiPanel::ScreenSizeChanged);
}

void AnchorPositionToUiPanel::Pin() {
    if (!_container) return;
    UpdateRectBounds();
    const Vector3 point = GetAnchorPoint();
    // The relative offset is a fraction of the rectangle's size: 0.25 of a width of 1280 adds 320.
    // Rounding happens in the container's units, before the transform to world space.
    const float x = RoundHalfEven(point.x + _pixelOffset.x + _relativeOffset.x * _rect.width);
    const float y = RoundHalfEven(point.y + _pixelOffset.y + _relativeOffset.y * _rect.height);
    const Vector3 world = _container->GetTransform().TransformPoint({x, y, 0});
    const Vector3 position = GetTransform().Position();
    // The object keeps its own depth; only x and y follow the container.
    const Vector3 pinned{world.x, world.y, position.z};
    // Moves shorter than 0.00001 units are skipped, so an object already in place is not written
    // to on every update.
    if ((pinned - position).LengthSquared() >= 1e-10F) GetTransform().SetPosition(pinned);
    if (_runOnlyOnce && Application::IsPlaying()) SetEnabled(false);
}

}  // namespace karvex::ui
