#pragma once

#include "base/signal.h"
#include "engine/scene/scene_object.h"
#include "framework/ui/views/view.h"

namespace karvex::ui {

class ViewScaleAnimation;

/// A view that activates and deactivates its object, with an optional animation each way.
class ComponentView : public Component, public IView {
public:
    void Describe(Fields& fields) override;

    void Show() override;
    void Dismiss() override;

protected:
    void OnCreate() override;
    virtual void OnShow() {}
    virtual void OnDismiss() {}
    /// Takes it off the screen once it has been dismissed.
    virtual void Remove();

private:
    void OnHidden() { Remove(); }

    Ref<ViewScaleAnimation> _showAnimation;
    Ref<ViewScaleAnimation> _hideAnimation;
};

/// A view whose dismissal destroys its object. It shares the rest of `ComponentView`, whose hooks stay empty unless a
/// subclass fills them, so the only difference that shows is the end of a dismissal.
class DestructableComponentView : public ComponentView {
protected:
    void Remove() override;
};

}  // namespace karvex::ui
