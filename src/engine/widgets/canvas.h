#pragma once

#include <optional>
#include <string>

#include "base/signal.h"
#include "engine/math/vector.h"
#include "engine/widgets/widget_system.h"

namespace karvex {

/// Fades everything below it, and can make it ignore touches.
class CanvasGroup : public WidgetComponent {
public:
    void Describe(Fields& fields) override;

    float Alpha() const { return _alpha; }
    void SetAlpha(float alpha);
    /// When false, controls below still take touches but do nothing.
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable);
    /// When false, touches pass through everything below.
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool blocks);
    bool IgnoresParentGroups() const { return _ignoreParentGroups; }
    void SetIgnoresParentGroups(bool ignores);

private:
    float _alpha = 1;
    bool _interactable = true;
    bool _blocksRaycasts = true;
    bool _ignoreParentGroups = false;
};

/// Cuts its descendants off at its rectangle, for drawing and for touches. A round one draws them only inside the
/// ellipse that fits its rectangle, as over a round picture; touches are still cut at the rectangle.
class Mask : public WidgetComponent {
public:
    void Describe(Fields& fields) override;

    /// Whether it cuts its children off at its edges. A scroll view that spans the screen has nothing to cut, and may
    /// let what stands out of its tiles show.
    bool Clips() const { return _clip; }
    bool IsRound() const { return _circle; }

private:
    bool _circle = false;
    bool _clip = true;
};

/// A layer of widgets. Panels draw in the order of their depths, and equal ones in tree order.
class Panel : public CanvasGroup {
public:
    void Describe(Fields& fields) override;

    /// Its own, or else that of the panel around it. It is the sort order that renderers have too.
    int Depth() const;
    void SetDepth(int depth);
    bool Clips() const { return _clip; }
    void SetClips(bool clips);

    /// Of the active panels.
    static std::optional<int> HighestDepth();
    static Signal<>& DepthChanged();

private:
    std::optional<int> _depth;
    bool _clip = false;
};

/// The root of a rectangle tree: it covers the screen and is scaled so that at least 1280 by 720 units are visible.
/// Below another canvas it is just a panel.
class Canvas : public Panel {
public:
    static constexpr Vector2 ReferenceSize{1280, 720};

    /// A new root object with a canvas.
    static Canvas& Create(std::string name = "Canvas", int depth = 0);

    /// Screen pixels in one unit.
    static float ScaleFactor();
    static Vector2 ScreenSizeInUnits();

    bool IsRoot() const;
    /// For the widget system: sizes and scales a root to the screen.
    void FitToScreen();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnTransformParentChanged() override;
};

}  // namespace karvex
