#pragma once

#include <memory>

#include "base/enum.h"
#include "base/ref.h"
#include "engine/math/vector.h"

namespace karvex {
class Fields;
class RectTransform;
class SceneObject;
class Transform;
}  // namespace karvex

namespace karvex::ui {

/// The edges that keep to the safe area. `Top` is the edge with the smaller y, and `Bottom` the one with the larger.
/// `None` is the empty set, which a property names until its template gives it edges.
KARVEX_FLAGS(SafeAreaResizeOption, None = 0, Left = 1, Right = 2, Top = 4, Bottom = 8);

/// What a window keeps to the safe area: a rectangle and its edges. Windows of either kind of widget stand on the
/// same rectangles here, so a rectangle is all there is to name; there is no separate widget to resize by a panel's
/// pixel offsets. The rectangle a window names is set in its JSON template, so no marker is needed to show it in an
/// inspector.
struct SafeAreaProperty {
    void Describe(Fields& fields);
    bool HasRectTransformToResizeAssigned() const { return static_cast<bool>(rectTransformToResize); }

    Ref<RectTransform> rectTransformToResize;
    SafeAreaResizeOption options = SafeAreaResizeOption::None;
};

/// Fits a property's rectangle to the safe area.
class SafeAreaResizer {
public:
    /// The property is the applier's own, which outlives the resizer.
    explicit SafeAreaResizer(SafeAreaProperty* property) : Property(property) {}
    virtual ~SafeAreaResizer() = default;

    virtual void Resize() = 0;

    SafeAreaProperty* Property;
};

/// Anchors the rectangle's named edges to the device's safe rectangle; its offsets stay. The anchors and paddings are
/// read from the device's own rectangle, not the centred one.
class CanvasSafeAreaResizer final : public SafeAreaResizer {
public:
    /// In canvas units.
    static constexpr float maxLeftPadding = 100;
    static constexpr float maxRightPadding = 100;

    using SafeAreaResizer::SafeAreaResizer;

    void Resize() override;

    static float GetSafeAreaAnchorLeft();
    static float GetSafeAreaAnchorTop();
    static float GetSafeAreaAnchorRight();
    static float GetSafeAreaAnchorBottom();
    /// In pixels.
    static Vector2 SafeAreaAnchorMin();
    static Vector2 SafeAreaAnchorMax();
    /// The unsafe strips in canvas units, capped.
    static float GetLeftPaddingForCanvas();
    static float GetRightPaddingForCanvas();
};

/// For a window with nothing to resize.
class DummySafeAreaResizer final : public SafeAreaResizer {
public:
    DummySafeAreaResizer() : SafeAreaResizer(nullptr) {}

    void Resize() override {}
};

/// Puts a rectangle that fills a parent between it and its children.
struct SafeAreaCanvasAdapter {
    static constexpr const char* RectName = "SafeAreaRect";

    /// The children keep their order and their places.
    static RectTransform& CreateSafeAreaRectAndAssignAllParentChildren(Transform& parent);
};

/// Keeps a window's content in the safe area, while the configuration asks for that strategy.
class SafeAreaApplier {
public:
    static constexpr const char* RectName = SafeAreaCanvasAdapter::RectName;

    void Describe(Fields& fields);

    /// Without a rectangle to resize, it makes one that takes over the window's children.
    void Apply(SceneObject& screenParent);
    /// A new resizer at each call, or the shared one that does nothing.
    std::shared_ptr<SafeAreaResizer> PrepareAndCreateResizer();

private:
    SafeAreaProperty _property;
    Ref<SceneObject> _parent;
};

}  // namespace karvex::ui
