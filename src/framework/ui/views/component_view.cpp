#include "framework/ui/views/component_view.h"

#include "framework/ui/views/view_scale_animation.h"

namespace karvex::ui {

KARVEX_COMPONENT(ComponentView);
KARVEX_COMPONENT(DestructableComponentView);

void ComponentView::Describe(Fields& fields) {
    fields("showAnimation", _showAnimation);
    fields("hideAnimation", _hideAnimation);
    fields.Method("Show", &ComponentView::Show);
    fields.Method("Dismiss", &ComponentView::Dismiss);
}

void ComponentView::OnCreate() {
    // The hide animation takes the view off wherever it is played from, also when something plays it directly.
    if (_hideAnimation) _hideAnimation->OnComplete.Subscribe(this, &ComponentView::OnHidden);
}

void ComponentView::Show() {
    // A show stops a hide still running, and a dismissal a show: the one asked for last decides whether the view
    // stays, where the earlier sequence would otherwise end it or scale it back up afterwards.
    if (_hideAnimation) _hideAnimation->Stop();
    GetSceneObject().SetActive(true);
    OnShow();
    if (_showAnimation) _showAnimation->Play();
}

void ComponentView::Dismiss() {
    const Ref<ComponentView> self = this;
    OnDismiss();
    if (!self) return;
    if (!_hideAnimation) {
        Remove();
        return;
    }
    if (_showAnimation) _showAnimation->Stop();
    // A view dismissed before it was first active has not been created yet.
    _hideAnimation->OnComplete.Unsubscribe(this, &ComponentView::OnHidden);
    _hideAnimation->OnComplete.Subscribe(this, &ComponentView::OnHidden);
    _hideAnimation->Play();
}

void ComponentView::Remove() {
    GetSceneObject().SetActive(false);
}

void DestructableComponentView::Remove() {
    Destroy(GetSceneObject());
}

}  // namespace karvex::ui
