#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "framework/ui/popups/popup_factory.h"
#include "framework/ui/popups/popup_view_stack.h"
#include "framework/ui/screens/root_view_controller.h"
#include "framework/ui/windows/window_factory.h"

namespace karvex::ui {

/// Implemented by a component beside the presenter, to give it the root that knows the game's screens. The menus' root
/// and the mission's root belong to the game above this layer, so the presenter cannot build either by name.
class IRootViewControllerFactory {
public:
    virtual ~IRootViewControllerFactory() = default;

    virtual std::shared_ptr<RootViewController> CreateRoot(SceneObject& viewsRoot, ScreenViewPresenter& presenter) = 0;
};

/// Owns a scene's screens and its popup stack. It is created before the scene's other components.
class ScreenViewPresenter : public Component {
public:
    /// Another screen is now on top. The shell shows its windows.
    Signal<ScreenViewController&> ScreenViewControllerPresented;
    Signal<PopupView&> PopupViewPresented;
    Signal<PopupView&> PopupViewDismissed;
    Signal<> GoBack;

    void Describe(Fields& fields) override;

    ui::PopupFactory& PopupFactory() const { return *_popupFactory; }
    ui::WindowFactory& WindowFactory() const { return *_windowFactory; }
    PopupViewStack& PopupStack();
    const ui::SceneObjectsReferences& SceneObjectsReferences() const { return _sceneObjectsReferences; }

    /// A new controller, not presented.
    std::shared_ptr<ScreenViewController> GetScreenViewController(MenusScreen screenType);
    std::shared_ptr<ScreenViewController> PresentScreenViewController(MenusScreen screenType);
    void PresentScreenViewController(std::shared_ptr<ScreenViewController> viewController);
    void DismissCurrentScreenViewController();
    bool CanDismissCurrentScreen() const;
    std::shared_ptr<ScreenViewController> GetCurrentScreenViewController() const;
    /// Top first.
    std::vector<std::shared_ptr<ScreenViewController>> GetAllScreenViewControllers() const;

    /// Both throw `InvalidCastError` for a controller of another class.
    template <class T>
    std::shared_ptr<T> GetScreenViewController(MenusScreen screenType) {
        const auto controller = GetScreenViewController(screenType);
        auto typed = std::dynamic_pointer_cast<T>(controller);
        if (controller && !typed) throw InvalidCastError("The screen's controller is not a " + TypeName<T>());
        return typed;
    }
    template <class T>
    std::shared_ptr<T> PresentScreenViewController(MenusScreen screenType) {
        auto controller = GetScreenViewController<T>(screenType);
        PresentScreenViewController(controller);
        return controller;
    }

    void TriggerBackEvent() { GoBack(); }
    /// Raises `ScreenViewControllerPresented` with the current screen, unless that is the one given. The presenter
    /// calls it after each present and back step.
    void TriggerScreenViewControllerPresented(const std::shared_ptr<ScreenViewController>& previousScreen);
    /// Over the current screen, unless another controller is given.
    void PresentPopupViewController(PopupViewController& popupViewController, ViewController* presenter = nullptr);
    /// Any root before it is dismissed and destroyed; `onComplete` runs once the new one is presented.
    void PresentRootViewController(std::shared_ptr<RootViewController> viewController,
                                   const std::function<void()>& onComplete = {});
    void DismissRootViewController();

private:
    void OnCreate() override;
    void OnLateUpdate() override;
    void OnDestroy() override;

    Ref<SceneObject> _viewsRoot;
    Ref<ui::WindowFactory> _windowFactory;
    Ref<ui::PopupFactory> _popupFactory;
    ui::SceneObjectsReferences _sceneObjectsReferences;
    /// Absent before the presenter is made and after DismissRootViewController, so each use checks.
    std::shared_ptr<RootViewController> _rootViewController;
    std::unique_ptr<PopupViewStack> _popupViewStack;
};

}  // namespace karvex::ui
