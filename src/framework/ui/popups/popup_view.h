#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "framework/ui/rect_bounds_retriever.h"
#include "framework/ui/windows/window_view.h"

namespace karvex::ui {

/// Turns a popup's place in the stack into its drawing depth.
class IDepthDecorator {
public:
    virtual ~IDepthDecorator() = default;
    virtual int GetDepth(int currentDepth, int maxDepth, int depthStep) const = 0;
};

/// Leaves a popup at its place.
class DefaultDepthDecorator : public IDepthDecorator {
public:
    int GetDepth(int currentDepth, int, int) const override { return currentDepth; }
};

/// Lifts a popup above every place.
class OverlayDepthDecorator : public IDepthDecorator {
public:
    int GetDepth(int, int maxDepth, int depthStep) const override { return maxDepth + depthStep; }
};

/// A window above the screens and the earlier popups. The back key closes the top one if it `CanDismiss`.
/// A subclass that overrides `Show()` keeps the other form with `using PopupView::Show`.
class PopupView : public WindowView, public IRectBoundsRetriever {
public:
    using WindowView::Show;

    void Describe(Fields& fields) override;

    /// The decorator also holds for later showings.
    void Show(std::shared_ptr<const IDepthDecorator> popupDepthDecorator);
    /// Shows it now if no popup is up, or else once none is.
    void ShowAfterStackClear();
    /// Dismisses it if it is on top and may be dismissed.
    bool TryForceDismiss();
    /// The player tapped its dimmed background. Most popups stay open.
    virtual void FadeBackgroundClick() {}
    /// The popup's own rectangle; a popup whose offer fills only a part of it answers that part.
    Ref<RectTransform> GetBoundingRect() const override;

    bool CanDismiss() const { return _canDismiss; }
    void SetCanDismiss(bool canDismiss) { _canDismiss = canDismiss; }
    bool IsShowingOnTop() const { return _isShowingOnTop; }
    /// The depth of its first panel, its own first: a canvas is a panel here, so there is no separate canvas order.
    int PanelDepth() const;
    const IDepthDecorator& DepthDecorator() const { return *_depthDecorator; }

    // For the stack.
    void Setup(std::function<void(PopupView&)> showOrQueueCallback) { _showOrQueue = std::move(showOrQueueCallback); }
    /// Moves its panels and renderers as a block.
    void UpdatePanelVisibility(int depth, bool isOnTop);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Routine WatchBackKey();

    std::shared_ptr<const IDepthDecorator> _depthDecorator = std::make_shared<DefaultDepthDecorator>();
    std::function<void(PopupView&)> _showOrQueue;
    RoutineHandle _backKeyWatch;
    int _onTopSinceFrame = 0;
    bool _isShowingOnTop = false;
    bool _canDismiss = true;
};

}  // namespace karvex::ui
