#include "game/profilehub/nest/interactive_view.h"

#include "engine/scene/scene_object.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"

namespace karvex::profilehub {

KARVEX_COMPONENT(DezivesNestInteractiveView);

DezivesNestInteractiveView::DezivesNestInteractiveView() : _onButtonClicked([](SceneObject&) {}) {}

void DezivesNestInteractiveView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields("containerSprite", _containerSprite);
    fields("interactivitySprite", _interactivitySprite);
    fields("button", _button);
}

void DezivesNestInteractiveView::OnStart() {
    if (_button) _button->Clicked.Subscribe(this, &DezivesNestInteractiveView::OnClicked);
    RefreshMarker();
}

void DezivesNestInteractiveView::SetClickCallback(ClickCallback onClicked) {
    // An empty callback is kept as it is: it hides the marker, and a press then calls only the hook.
    _onButtonClicked = std::move(onClicked);
    RefreshMarker();
}

void DezivesNestInteractiveView::RemoveCallback(const ClickCallback&) {
    _onButtonClicked = [](SceneObject&) {};
    RefreshMarker();
}

void DezivesNestInteractiveView::RefreshMarker() {
    if (!_interactivitySprite) return;
    // With no background there is no depth to draw it above.
    if (_containerSprite) _interactivitySprite->SetDepth(_containerSprite->Depth() + MarkerDepthAboveContainer);
    _interactivitySprite->GetSceneObject().SetActive(static_cast<bool>(_onButtonClicked));
}

void DezivesNestInteractiveView::OnClicked() {
    // A copy: the callback may replace itself (a card that hands its press on and forgets it).
    const ClickCallback callback = _onButtonClicked;
    if (callback) callback(GetSceneObject());
    OnViewClicked();
}

}  // namespace karvex::profilehub
