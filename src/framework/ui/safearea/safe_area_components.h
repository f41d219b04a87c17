#pragma once

#include <array>

#include "engine/math/geometry.h"
#include "engine/widgets/widget_system.h"
#include "framework/ui/safearea/safe_area_applier.h"

namespace karvex {
class Camera;
}

namespace karvex::ui {

/// The base of components that move a rectangle's side edges by the unsafe strips, under the resizing strategy. It has
/// no destroy step of its own: a component that is destroyed while enabled is disabled first, which unsubscribes it,
/// and the orientation signal drops the handlers of a destroyed owner.
class SafeAreaApplierView : public Component {
public:
    void Describe(Fields& fields) override;

    virtual void ApplySafeArea() = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;
    /// Sets the offsets of the edges that the options name.
    void SetEdges(float left, float right);

    Ref<RectTransform> _rectTransformToResize;

private:
    /// The side edges, the only ones these components can move, unless the template names others.
    SafeAreaResizeOption _options = SafeAreaResizeOption::Left | SafeAreaResizeOption::Right;
};

/// Lets a background bleed into the unsafe strips.
class SafeAreaExpander : public SafeAreaApplierView {
public:
    void ApplySafeArea() override;
};

/// Pulls the edges in by a padding and a share of the unsafe strips.
class SafeAreaObjectApplier : public SafeAreaApplierView {
public:
    void Describe(Fields& fields) override;
    void ApplySafeArea() override;

private:
    float _percentageToApply = 1;
    float _originalLeftPadding = 0;
    float _originalRightPadding = 0;
};

/// Pulls the edges in only while a corner would lie in a cutout.
class SafeAreaCutoutApplier : public SafeAreaApplierView {
public:
    void ApplySafeArea() override;
    bool IsContentInsideCutout() const;
    /// The rectangle's four corners in the world: bottom left, top left, top right, bottom right.
    static std::array<Vector3, 4> GetWorldPositionFromRectTransform(const RectTransform& rect);

private:
    void OnCreate() override;
    /// Puts both side edges back where they were when it was made.
    void ResetPaddingsToOriginal();

    float _originalLeftPadding = 0;
    float _originalRightPadding = 0;
};

/// Widens its widget's side anchors by the unsafe strips, under the resizing strategy: a background that bleeds into
/// them. Top and bottom are left alone.
class SafeAreaWidgetExpander : public Component {
public:
    void Describe(Fields& fields) override;
    void ApplySafeArea();

private:
    void OnEnable() override;
    void OnDisable() override;

    Ref<RectTransform> _widget;
    SafeAreaResizeOption _options = SafeAreaResizeOption::Left | SafeAreaResizeOption::Right;
};

/// Does for any object what a window does for itself.
class SimpleSafeAreaApplier : public Component {
public:
    void Describe(Fields& fields) override;
    void ApplySafeArea();

private:
    void OnEnable() override;
    void OnDisable() override;

    SafeAreaApplier _safeAreaApplier;
    Ref<SceneObject> _parent;
};

/// Under the usual strategy, confines its camera's view, or else its rectangle, to the safe area.
class SafeAreaUiScaler : public Component {
private:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override { Confine({0, 0, 1, 1}); }
    void Confine(const Rect& area);

    /// The camera on its own object, if it has one.
    Ref<Camera> _targetCamera;
};

/// Sizes a widget to cover one unsafe strip of its parent, which spans the screen.
class SafeAreaFiller : public Component {
public:
    KARVEX_ENUM(Area, Left, Right, Bottom);

    void Describe(Fields& fields) override;
    void Fill();

private:
    void OnCreate() override;

    Area _area = Area::Left;
    Ref<RectTransform> _uiWidget;
};

/// Tells what share of the screen's width a bar on the right takes: the level's camera leaves it to the bar.
class SidebarWidthGetter : public Component {
public:
    void Describe(Fields& fields) override;
    float ScreenProportion() const;

private:
    Ref<RectTransform> _sidebarWidget;
};

}  // namespace karvex::ui
