#include "framework/ui/views/component_view.h"

#include "framework/ui/views/view_scale_animation.h"

namespace karvex::ui {

KARVEX_COMPONENT(ComponentView);
KARVEX_COMPONENT(DestructableComponentView);

namespace {

// A show stops a hide still running, and a dismissal a show: the one asked for last decides whether the view stays,
// where the earlier sequence would otherwise take off a view just shown again, or scale a dismissed one back up.
void Supersede(const Ref<ViewScaleAnimation>& earlier) {
    if (earlier) earlier->Stop();
}

}  // namespace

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
    const Ref<ComponentView> self = this;
    Supersede(_hideAnimation);
    if (self) GetSceneObject().SetActive(true);
    OnShow();
    if (_showAnimation) _showAnimation->Play();
}

void ComponentView::Dismiss() {
    const Ref<ComponentView> self = this;
    OnDismiss();
    if (!self) return;
    if (!_hideAnimation) {
        GetSceneObject().SetActive(false);
        return;
    }
    Supersede(_showAnimation);
    // A view dismissed before it was first active has not been created yet, so its hide animation is hooked here too.
    _hideAnimation->OnComplete.Unsubscribe(this, &ComponentView::OnHidden);
    _hideAnimation->OnComplete.Subscribe(this, &ComponentView::OnHidden);
    _hideAnimation->Play();
}

void ComponentView::OnHidden() {
    if (Ref<ComponentView>(this)) GetSceneObject().SetActive(false);
}

void DestructableComponentView::Describe(Fields& fields) {
    fields("showAnimation", _showAnimation);
    fields("hideAnimation", _hideAnimation);
    fields.Method("Show", &DestructableComponentView::Show);
    fields.Method("Dismiss", &DestructableComponentView::Dismiss);
}

void DestructableComponentView::OnCreate() {
    if (_hideAnimation) _hideAnimation->OnComplete.Subscribe(this, &DestructableComponentView::OnHidden);
}

void DestructableComponentView::Show() {
    Supersede(_hideAnimation);
    GetSceneObject().SetActive(true);
    if (_showAnimation) _showAnimation->Play();
}

void DestructableComponentView::Dismiss() {
    if (!Ref<DestructableComponentView>(this)) return;
    if (!_hideAnimation) {
        Destroy(GetSceneObject());
        return;
    }
    Supersede(_showAnimation);
    _hideAnimation->OnComplete.Unsubscribe(this, &DestructableComponentView::OnHidden);
    _hideAnimation->OnComplete.Subscribe(this, &DestructableComponentView::OnHidden);
    _hideAnimation->Play();
}

void DestructableComponentView::OnHidden() {
    if (Ref<DestructableComponentView>(this)) Destroy(GetSceneObject());
}

}  // namespace karvex::ui
