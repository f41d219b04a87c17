#pragma once

#include "base/enum.h"
#include "engine/math/geometry.h"
#include "engine/widgets/widget_system.h"

namespace karvex {
class Camera;
class Renderer;
class Image;
class Label;
class Panel;
class Widget;
}  // namespace karvex

namespace karvex::ui {

/// Holds a widget's four sides to another object's.
namespace UIRectExtensions {

/// Units from the other object's sides, each as it stands: a positive right or top lies outside it.
struct AnchorPadding {
    int Left = 0;
    int Right = 0;
    int Bottom = 0;
    int Top = 0;

    static const AnchorPadding Zero;
};

/// As large as its parent's rectangle, and following it; nothing changes without one.
void SetAnchorsToFitParentSize(RectTransform& widget);
/// The widget's sides follow the parent's, at these distances; the parent need not be the one it hangs from.
void SetAnchorsWithPadding(RectTransform& widget, Transform& parent, AnchorPadding padding);

}  // namespace UIRectExtensions

namespace WidgetExtensions {

/// The panel's depth and then its sorting order; a panel's depth is its sorting order here, so the one number holds
/// both.
void SetDepth(Panel& panel, int depth);

}  // namespace WidgetExtensions

/// Sorts its object's renderer among the panels, and lets a popup carry it along. Renderers and panels share one sort
/// order, with no sorting layers.
class UIRendererPanel : public Component {
public:
    /// The renderer on its object, found on first use.
    const Ref<karvex::Renderer>& Renderer();
    int SortingOrder();
    void SetSortingOrder(int order);

private:
    Ref<karvex::Renderer> _cachedRenderer;
};

/// Shrinks its widget to fit inside another; it never enlarges it. Its widget is the rectangle of its own object,
/// which a widget component holds from the start, so there is none to look up and keep.
class UIContentFitter : public WidgetComponent {
public:
    void Describe(Fields& fields) override;
    void FitTarget();

private:
    void OnUpdate() override { FitTarget(); }

    Ref<RectTransform> _fitTarget;
    bool _keepAspect = false;
};

/// Has its widget built again in every frame. The widget system rebuilds its panels together, so it is the whole look
/// that is marked changed rather than one panel's.
class ForceWidgetPanelDirty : public Component {
private:
    void OnUpdate() override;
};

/// Tells on which side of a container a rectangle lies, if it is outside. Both kinds of widget share one rectangle,
/// whose world corners it reads, so it takes the rectangles themselves rather than getters of their corners.
class RectVisibilityTracker {
public:
    enum class Visibility { None, Visible, OffRectLeft, OffRectRight };

    RectVisibilityTracker(Ref<RectTransform> container, Ref<RectTransform> tracked);

    static Visibility CalculateVisibility(const Ref<RectTransform>& container, const Ref<RectTransform>& tracked);
    /// Ends once the visibility is the one wished for (its one use waits for a pin to be visible before it highlights
    /// the pin), or when either rectangle has gone.
    static Routine WaitForVisibility(Ref<RectTransform> container, Ref<RectTransform> tracked,
                                     Visibility desiredVisibility);
    /// `None` when nothing has changed since the last call.
    Visibility TrackVisibilityChanges();

private:
    Ref<RectTransform> _container;
    Ref<RectTransform> _tracked;
    Visibility _lastVisibility = Visibility::None;
};

/// Shows reported progress as an image's fill.
class ImageProgress : public Component {
public:
    void Describe(Fields& fields) override;
    void Report(float value);

private:
    /// The battle pass's cards name none, so reports then go nowhere.
    Ref<Image> _progressBar;
};

/// Shows how one step of a process stands.
class StepView : public Component {
public:
    KARVEX_ENUM(State, Idle, Loading, Success, Fail);

    void Describe(Fields& fields) override;
    void SetState(State state);

private:
    void OnUpdate() override;

    Ref<Image> _idleImage;
    Ref<Image> _loadingImage;
    Ref<Image> _successImage;
    Ref<Image> _failImage;
    float _loadingAlphaSampleFrequency = 6;
};

/// Shows as much of its picture's width as another widget has grown between two widths.
class UITextureResizer : public Component {
public:
    void Describe(Fields& fields) override;

    /// The picture on its object, found on first use.
    const Ref<Image>& Texture();

private:
    void OnUpdate() override;

    Ref<RectTransform> _widgetToWatch;
    float _minWidth = 0;
    float _maxWidth = 0;
    Ref<Image> _cachedTexture;
};

/// Scales its object so that it keeps its physical size on screens of any density. No template of ours places it: our
/// canvas scales the whole interface to the screen.
class UIFixedRealSize : public Component {
public:
    void Describe(Fields& fields) override;
    void Apply();

private:
    void OnEnable() override { Apply(); }

    float _realSizeFactor = 1;
    float _power = 1;
    float _minScale = 0.1F;
    float _maxScale = 1;
};

/// Keeps the touch area on its object as large as another widget, following each change of that widget's size.
class AdaptColliderSizeToWidget : public Component {
public:
    void Describe(Fields& fields) override;
    /// The widget on its object that takes the touches, found on first use. The engine has no 2D colliders: an
    /// interface element's touch area is its widget's rectangle, so that is what is sized.
    const Ref<Widget>& Collider();
    void ChangeColliderSize();

private:
    void OnEnable() override;
    void OnDisable() override;

    Ref<Widget> _collider;
    Ref<Widget> _targetWidget;
};

/// Marks an object for whoever looks for it; it does nothing itself.
class WavingAnimationDummy : public Component {};

}  // namespace karvex::ui
