#include "framework/ui/screens/view_controller.h"

#include <typeinfo>

#include "base/type_name.h"

namespace karvex::ui {

// An object that the controller made for itself has no other owner, so it goes with the controller rather than
// staying in the scene as an empty leftover; an object that it was given belongs to the scene.
ViewController::~ViewController() {
    if (_ownsObject && _sceneObject) Destroy(_sceneObject);
}

Ref<SceneObject> ViewController::GetSceneObject() {
    // Made on first use, because the class is not known during construction.
    if (!_sceneObject && !_sceneObject.GetLifeline().HasExpired()) {
        _sceneObject = &SceneObject::Create(TypeName(typeid(*this)));
    }
    return _sceneObject;
}

void ViewController::SetSceneObject(SceneObject& sceneObject) {
    if (_sceneObject.Get() == &sceneObject) return;
    if (_ownsObject && _sceneObject) Destroy(_sceneObject);
    _sceneObject = &sceneObject;
    _ownsObject = false;
}

void ViewController::PresentViewController(std::shared_ptr<ViewController> viewController) {
    if (_presented && _presented != viewController) {
        throw InvalidOperationError("[ViewController] Already presenting another ViewController.");
    }
    _presented = viewController;
    viewController->SetParent(this);
    viewController->DoShowView();
    viewController->OnPresent();
}

void ViewController::DismissViewController(ViewController& viewController) {
    // Clearing the link below may drop the last owner of the one being dismissed while it is still being told.
    const auto keptAlive = viewController.weak_from_this().lock();
    if (const auto above = viewController._presented) DismissViewController(*above);
    viewController.OnDismiss();
    viewController.RemoveParent();
    viewController.DoHideView();
    if (_presented.get() == &viewController) _presented.reset();
}

void ViewController::SetParent(const Ref<ViewController>& parent) {
    _parent = parent;
    if (!parent) return;
    const Ref<SceneObject> own = GetSceneObject();
    const Ref<SceneObject> parents = parent->GetSceneObject();
    if (own && parents && !own->GetTransform().Parent()) own->GetTransform().SetParent(parents->GetTransform(), false);
}

void ViewController::DestroyView() {
    Destroy(_sceneObject);
}

void ViewController::DoShowView() {
    if (const auto object = GetSceneObject()) object->SetActive(true);
}

void ViewController::DoHideView() {
    if (_sceneObject) _sceneObject->SetActive(false);
}

void ViewController::Dismiss(bool destroyOnDismiss) {
    // The parent lets go of this controller while it dismisses it, and the view is destroyed after that.
    const auto keptAlive = weak_from_this().lock();
    if (_parent) _parent->DismissViewController(*this);
    if (destroyOnDismiss) DestroyView();
}

void WindowViewController::Dismiss(bool destroyOnDismiss) {
    if (const auto above = PresentedViewController()) above->Dismiss(destroyOnDismiss);
    // A window destroyed with its scene before its screen was dismissed has nothing left to close.
    if (_window) _window->Dismiss(false);
    OnDismiss();
    if (destroyOnDismiss) {
        DestroyView();
    } else {
        ViewController::DoHideView();
    }
}

ViewController& PopupViewController::GetTopmostViewControllerWithoutPresentee(ViewController& root) {
    ViewController* topmost = &root;
    while (topmost->PresentedViewController()) topmost = topmost->PresentedViewController().get();
    return *topmost;
}

void PopupViewController::PresentOverViewController(ViewController& viewController) {
    GetTopmostViewControllerWithoutPresentee(viewController).PresentViewController(shared_from_this());
    _popup->WillDismiss.Subscribe(this, &PopupViewController::OnPopupWillDismiss);
}

// The popup itself ignores a show while it is showing, and a dismissal while it is not.
void PopupViewController::DoShowView() {
    _popup->Show();
}

// The handler goes first: a popup that closes by itself has its controller dismissed, which lands here while the
// popup is still announcing that close, and the popup ignores the second request rather than cutting its closing
// animation short. A popup destroyed with its scene has nothing left to close.
void PopupViewController::DoHideView() {
    if (!_popup) return;
    _popup->WillDismiss.Unsubscribe(this, &PopupViewController::OnPopupWillDismiss);
    _popup->Dismiss(true);
}

void PopupViewController::OnPopupWillDismiss() {
    _popup->WillDismiss.Unsubscribe(this, &PopupViewController::OnPopupWillDismiss);
    Dismiss(false);
}

}  // namespace karvex::ui
