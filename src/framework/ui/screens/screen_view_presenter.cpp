#include "framework/ui/screens/screen_view_presenter.h"

#include <utility>

#include "base/log.h"
#include "engine/scene/application.h"

namespace karvex::ui {

KARVEX_COMPONENT(ScreenViewPresenter, 10);

void ScreenViewPresenter::Describe(Fields& fields) {
    fields.Required("viewsRoot", _viewsRoot);
    fields.Required("windowFactory", _windowFactory);
    fields.Required("popupFactory", _popupFactory);
    fields("sceneObjectsReferences", _sceneObjectsReferences);
    fields.Method("TriggerBackEvent", &ScreenViewPresenter::TriggerBackEvent);
}

// Built on the first ask, which is the presenter's creation unless a component of a higher priority, created before
// it, asks first: the stack is then the same one, with the same callbacks, rather than none.
PopupViewStack& ScreenViewPresenter::PopupStack() {
    if (!_popupViewStack) {
        _popupViewStack = std::make_unique<PopupViewStack>(
            _popupFactory->GetTransform(), [this](PopupView& popup) { PopupViewPresented(popup); },
            [this](PopupView& popup) { PopupViewDismissed(popup); });
        _popupFactory->PopupCreated.Subscribe(_popupViewStack.get(), &PopupViewStack::OnPopupCreated);
    }
    return *_popupViewStack;
}

// The root's own factory method makes the controller: the menus' root and the mission's root each know their
// screens, so no cast to one kind of root is needed, and the framework's plain root throws for any id.
std::shared_ptr<ScreenViewController> ScreenViewPresenter::GetScreenViewController(MenusScreen screenType) {
    return _rootViewController ? _rootViewController->CreateScreenViewController(screenType) : nullptr;
}

std::shared_ptr<ScreenViewController> ScreenViewPresenter::PresentScreenViewController(MenusScreen screenType) {
    auto controller = GetScreenViewController(screenType);
    PresentScreenViewController(controller);
    return controller;
}

void ScreenViewPresenter::PresentScreenViewController(std::shared_ptr<ScreenViewController> viewController) {
    const auto root = _rootViewController;
    // A root that knows no controller for an id gives none, and there is nothing to present then.
    if (!root || !viewController) return;
    const auto previous = GetCurrentScreenViewController();
    root->PresentScreenViewController(std::move(viewController));
    TriggerScreenViewControllerPresented(previous);
}

void ScreenViewPresenter::DismissCurrentScreenViewController() {
    const auto root = _rootViewController;
    if (!root) return;
    const auto previous = GetCurrentScreenViewController();
    root->DismissCurrentScreenViewController();
    TriggerScreenViewControllerPresented(previous);
}

bool ScreenViewPresenter::CanDismissCurrentScreen() const {
    return _rootViewController && _rootViewController->CanDismissCurrentScreen();
}

std::shared_ptr<ScreenViewController> ScreenViewPresenter::GetCurrentScreenViewController() const {
    return _rootViewController ? _rootViewController->GetCurrentScreenViewController() : nullptr;
}

std::vector<std::shared_ptr<ScreenViewController>> ScreenViewPresenter::GetAllScreenViewControllers() const {
    if (!_rootViewController) return {};
    return _rootViewController->GetAllScreenViewControllers();
}

void ScreenViewPresenter::PresentPopupViewController(PopupViewController& popupViewController,
                                                     ViewController* presenter) {
    if (!presenter) presenter = GetCurrentScreenViewController().get();
    // Before the first screen there is nothing to present the popup over.
    if (presenter) popupViewController.PresentOverViewController(*presenter);
}

void ScreenViewPresenter::PresentRootViewController(std::shared_ptr<RootViewController> viewController,
                                                    const std::function<void()>& onComplete) {
    DismissRootViewController();
    _rootViewController = viewController;
    viewController->Present();
    if (onComplete) onComplete();
}

void ScreenViewPresenter::DismissRootViewController() {
    if (const auto root = std::exchange(_rootViewController, nullptr)) root->Dismiss(true);
}

void ScreenViewPresenter::OnCreate() {
    // The stack comes before the root: the root's controllers take their preloaded popups as they are made, and those
    // must be on the stack too.
    PopupStack();
    // The bare interface template, placed without the menus' or the mission's control, has no factory beside the
    // presenter; its root is the framework's plain one, which knows no screen id.
    const auto factory = GetComponent<IRootViewControllerFactory>();
    // The root's object is destroyed with the root, so it is not the one that the scene has placed.
    SceneObject& rootObject = SceneObject::Create("Root", _viewsRoot->GetTransform());
    PresentRootViewController(factory ? factory->CreateRoot(rootObject, *this)
                                      : std::make_shared<RootViewController>(rootObject));
}

void ScreenViewPresenter::OnLateUpdate() {
    if (_rootViewController) _rootViewController->ReleaseFormerScreens();
}

void ScreenViewPresenter::OnDestroy() {
    // The stack goes first, so that popups which the root's controllers close as they go are not reported to a shell
    // that is going with the scene.
    // It stays allocated rather than dropped, so that a controller asking for the stack while it goes is handed this
    // emptied one instead of a new one that would join the factory again.
    if (_popupViewStack) {
        _popupFactory->PopupCreated.Unsubscribe(_popupViewStack.get(), &PopupViewStack::OnPopupCreated);
        _popupViewStack->Dispose();
    }
    if (!_rootViewController) return;
    // A controller that throws while it goes is logged, and the rest of the scene's screens still go.
    Log::Catching([&] { _rootViewController->Dispose(); });
    // The screen on display is the one dismissed: the top of the stack may be an earlier controller of its id, which
    // is not presented. While quitting, what a screen would report to has already gone.
    const auto presented = _rootViewController->PresentedViewController();
    if (presented && !Application::IsQuitting()) Log::Catching([&] { presented->Dismiss(true); });
    // The root itself goes with this component, after the frame: one of its screens may be what ended the scene.
    _rootViewController->Dismiss(true);
}

void ScreenViewPresenter::TriggerScreenViewControllerPresented(
    const std::shared_ptr<ScreenViewController>& previousScreen) {
    const auto current = GetCurrentScreenViewController();
    if (current && current != previousScreen) ScreenViewControllerPresented(*current);
}

}  // namespace karvex::ui
