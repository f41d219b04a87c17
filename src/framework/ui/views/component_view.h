#pragma once

#include "base/signal.h"
#include "engine/scene/scene_object.h"
#include "framework/ui/views/view.h"

namespace karvex::ui {

class ViewScaleAnimation;

/// A view that activates and deactivates its object, with an optional animation each way.
class ComponentView : public Component, public IView, public pvp::IView {
public:
    void Describe(Fields& fields) override;

    void Show() override;
    void Dismiss() override;

protected:
    void OnCreate() override;
    virtual void OnShow() {}
    virtual void OnDismiss() {}

private:
    void OnHidden();

    /// Both optional: without them the view shows and hides at once.
    Ref<ViewScaleAnimation> _showAnimation;
    Ref<ViewScaleAnimation> _hideAnimation;
};

/// A view whose dismissal destroys its object, with an optional animation each way. It has no hooks.
class DestructableComponentView : public Component, public pvp::IView {
public:
    void Describe(Fields& fields) override;

    void Show() override;
    void Dismiss() override;

protected:
    void OnCreate() override;

private:
    void OnHidden();

    /// Both optional: without them the view shows and hides at once.
    Ref<ViewScaleAnimation> _showAnimation;
    Ref<ViewScaleAnimation> _hideAnimation;
};

}  // namespace karvex::ui
