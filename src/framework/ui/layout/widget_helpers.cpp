/*
 * Small helpers that size, scale, sort, recolour or watch widget rectangles. The per-frame
 * components recompute their result from current sizes or from the clock in OnUpdate, while the
 * collider helper reacts to a resize event between OnEnable and OnDisable, and the fixed-size
 * scale is computed on enabling or on request. Component references found on first use are kept in
 * a member. The visibility tracker is a plain object that its owner must poll, and it remembers
 * the last answer between calls.
 */
#include "framework/ui/layout/widget_helpers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "engine/device/screen.h"
#include "engine/math/scalar.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/image.h"
#include "engine/widgets/rect_transform.h"

namespace karvex::ui {

KARVEX_COMPONENT(UIRendererPanel);
KARVEX_COMPONENT(UIContentFitter);
KARVEX_COMPONENT(ForceWidgetPanelDirty);
KARVEX_COMPONENT(ImageProgress);
KARVEX_COMPONENT(StepView);
KARVEX_COMPONENT(UITextureResizer);
KARVEX_COMPONENT(UIFixedRealSize);
KARVEX_COMPONENT(AdaptColliderSizeToWidget);
KARVEX_COMPONENT(WavingAnimationDummy);

const UIRectExtensions::AnchorPadding UIRectExtensions::AnchorPadding::Zero{};

void UIRectExtensions::SetAnchorsToFitParentSize(RectTransform& widget) {
    Transform* const parent = widget.GetTransform().ParentPointer();
    if (parent && parent->GetComponent<RectTransform>()) SetAnchorsWithPadding(widget, *parent, AnchorPadding::Zero);
}

// Anchor 0 is the parent's left or bottom side and 1 its right or top. With a parent 200 wide,
// Left 10 and Right -10 leave the widget 180 wide; Right 10 would push its edge outside.
void UIRectExtensions::SetAnchorsWithPadding(RectTransform& widget, Transform& parent, AnchorPadding padding) {
    const Ref<Transform> target(&parent);
    widget.SetSideAnchor(RectSide::Left, {target, 0, padding.Left});
    widget.SetSideAnchor(RectSide::Right, {target, 1, padding.Right});
    widget.SetSideAnchor(RectSide::Bottom, {target, 0, padding.Bottom});
    widget.SetSideAnchor(RectSide::Top, {target, 1, padding.Top});
}

const Ref<Renderer>& UIRendererPanel::Renderer() {
    // A failed lookup leaves the reference empty, so the next call searches again and a renderer
    // added later is still found.
    if (!_cachedRenderer) _cachedRenderer = GetComponent<karvex::Renderer>();
    return _cachedRenderer;
}

int UIRendererPanel::SortingOrder() {
    return Renderer()->sortingOrder;
}

void UIRendererPanel::SetSortingOrder(int order) {
    Renderer()->sortingOrder = order;
}

void WidgetExtensions::SetDepth(Panel& panel, int depth) {
    panel.SetDepth(depth);
}

void UIContentFitter::Describe(Fields& fields) {
    fields("fitTarget", _fitTarget);
    fields("keepAspect", _keepAspect);
}

// The widget it measures is its own rectangle, which the widget component finds once and keeps.
void UIContentFitter::FitTarget() {
    if (!_fitTarget) return;
    // A width of 200 in a room of 150 gives 0.75, and one of 100 gives 1. Division happens only
    // when own exceeds the room, so a zero-sized widget keeps scale 1.
    const auto shrink = [](float own, float room) { return own > room ? room / own : 1; };
    Vector3 scale{shrink(GetRect().Width(), _fitTarget->Width()), shrink(GetRect().Height(), _fitTarget->Height()), 1};
    // The tighter axis decides for both: 0.75 and 0.5 become 0.5 twice.
    if (_keepAspect) scale.x = scale.y = std::min(scale.x, scale.y);
    if (scale != GetTransform().LocalScale()) GetTransform().SetLocalScale(scale);
}

void ForceWidgetPanelDirty::OnUpdate() {
    WidgetSystem::Invalidate(WidgetChange::Look);
    if (const auto widget = GetComponent<Widget>()) widget->SetVerticesDirty();
}

RectVisibilityTracker::RectVisibilityTracker(Ref<RectTransform> container, Ref<RectTransform> tracked)
    : _container(std::move(container)), _tracked(std::move(tracked)) {}

RectVisibilityTracker::Visibility RectVisibilityTracker::CalculateVisibility(const Ref<RectTransform>& container,
                                                                             const Ref<RectTransform>& tracked) {
    if (!container || !tracked) return Visibility::None;
    const Rect outer = container->ScreenRect();
    const Rect inner = tracked->ScreenRect();
    // Only the horizontal axis is compared, so a rectangle wholly above or below still counts as
    // visible. Touching edges count too: against a container from 0 to 100, a right edge at 0 is
    // Visible and one at -1 is OffRectLeft.
    if (inner.Right() < outer.Left()) return Visibility::OffRectLeft;
    return outer.Right() < inner.Left() ? Visibility::OffRectRight : Visibility::Visible;
}

// The references are taken by value so that they live in the coroutine across its suspensions. The
// test precedes the first wait, so a state already reached ends it without losing a frame.
Routine RectVisibilityTracker::WaitForVisibility(Ref<RectTransform> container, Ref<RectTransform> tracked,
                                                 Visibility desiredVisibility) {
    while (container && tracked && CalculateVisibility(container, tracked) != desiredVisibility) co_await NextFrame();
}

RectVisibilityTracker::Visibility RectVisibilityTracker::TrackVisibilityChanges() {
    const Visibility visibility = CalculateVisibility(_container, _tracked);
    // The exchange stores the new state and yields the old one. Visible, Visible, OffRectLeft are
    // thus reported as Visible, None, OffRectLeft.
    return std::exchange(_lastVisibility, visibility) == visibility ? Visibility::None : visibility;
}

void ImageProgress::Describe(Fields& fields) {
    fields("ProgressBar", _progressBar);
}

void ImageProgress::Report(float value) {
    if (_progressBar) _progressBar->SetFillAmount(value);
}

void StepView::Describe(Fields& fields) {
    fields.Required("idleImage", _idleImage);
    fields.Required("loadingImage", _loadingImage);
    fields.Required("successImage", _successImage);
    fields.Required("failImage", _failImage);
    fields("loadingAlphaSampleFrequency", _loadingAlphaSampleFrequency);
}

void StepView::SetState(State state) {
    // The order must match State's enumerators, since the state's number is the index: Success is
    // 2 and picks the third image.
    const std::array<Ref<Image>, 4> images{_idleImage, _loadingImage, _successImage, _failImage};
    // Hiding comes before showing, so an image assigned to two states still ends up shown.
    for (const Ref<Image>& image : images) image->GetSceneObject().SetActive(false);
    images.at(static_cast<std::size_t>(state))->GetSceneObject().SetActive(true);
}

void StepView::OnUpdate() {
    // The alpha swings between 0.7 and 1, whatever the current state, since the image's activity
    // is not checked here.
    _loadingImage->SetAlpha(0.85F + 0.15F * std::sin(Time::Now() * _loadingAlphaSampleFrequency));
}

void UITextureResizer::Describe(Fields& fields) {
    fields("widgetToWatch", _widgetToWatch);
    fields("minWidth", _minWidth);
    fields("maxWidth", _maxWidth);
}

const Ref<Image>& UITextureResizer::Texture() {
    if (!_cachedTexture) _cachedTexture = GetComponent<Image>();
    return _cachedTexture;
}

// An object without a picture shows nothing to resize, rather than failing at every frame.
void UITextureResizer::OnUpdate() {
    if (!_widgetToWatch) return;
    const Ref<Image>& image = Texture();
    if (!image) return;
    // Starting from the current rectangle keeps its origin and height; only the width is replaced.
    // Between limits of 100 and 300, a watched width of 200 gives 0.5.
    Rect shown = image->UvRect();
    shown.width = InverseLerp(_minWidth, _maxWidth, _widgetToWatch->Width());
    image->SetUvRect(shown);
}

void UIFixedRealSize::Describe(Fields& fields) {
    fields("_realSizeFactor", _realSizeFactor);
    fields("_power", _power);
    fields("_minScale", _minScale);
    fields("_maxScale", _maxScale);
}

void UIFixedRealSize::Apply() {
    const bool hasDensity = std::abs(Screen::Dpi()) >= 0.001F;
    // With factor 1, a density of 400 and a height of 1000 the ratio is 0.8. A density near zero
    // counts as unknown and gives 1 instead, which is still clamped to the two limits.
    const float ratio = _realSizeFactor * 2 * Screen::Dpi() / static_cast<float>(Screen::Height());
    GetTransform().SetLocalScale(Vector3::One * Clamp(hasDensity ? std::pow(ratio, _power) : 1, _minScale, _maxScale));
}

void AdaptColliderSizeToWidget::Describe(Fields& fields) {
    fields("targetWidget", _targetWidget);
}

const Ref<Widget>& AdaptColliderSizeToWidget::Collider() {
    if (!_collider) _collider = GetComponent<Widget>();
    return _collider;
}

void AdaptColliderSizeToWidget::OnEnable() {
    if (_targetWidget) _targetWidget->GetRect().Resized.Subscribe(this, &AdaptColliderSizeToWidget::ChangeColliderSize);
}

void AdaptColliderSizeToWidget::OnDisable() {
    // Pairs with the subscription in OnEnable, so that a disabled component stops following the
    // target.
    if (_targetWidget) _targetWidget->GetRect().Resized.UnsubscribeAll(this);
}

void AdaptColliderSizeToWidget::ChangeColliderSize() {
    // Calling Collider() here also fills _collider, which the lines below use directly.
    if (!_targetWidget || !Collider()) return;
    const Vector2 size{_targetWidget->Width(), _targetWidget->Height()};
    if (RectTransform& area = _collider->GetRect(); area.Size() != size) area.SetSize(size);
}

}  // namespace karvex::ui
