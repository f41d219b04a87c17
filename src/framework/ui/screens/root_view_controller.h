#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "framework/ui/screens/screen_view_controller.h"

namespace karvex::ui {

/// The way back through the screens. Screens of one id count as the same.
class ScreenViewControllerStack {
public:
    using Screen = std::shared_ptr<ScreenViewController>;

    explicit ScreenViewControllerStack(Screen defaultScreen);

    const Screen& CurrentScreen() const { return _stack.back(); }
    /// Top first.
    std::vector<Screen> AllScreens() const { return {_stack.rbegin(), _stack.rend()}; }
    bool IsBackAvailable() const { return _stack.size() > 1; }

    /// The default screen starts the stack anew; for another that is on it already, it pops back to that one.
    void PushScreen(Screen screen);
    /// Never pops the last one.
    Screen PopScreen();

private:
    /// Only the default screen's id is kept, not its controller, which the stack compares by id alone. A controller
    /// lives as long as something holds it; kept here after the stack was started anew with another of its id, the
    /// first one would go on hearing, and acting on, the events it subscribed to as a screen that is no longer shown.
    MenusScreen _defaultType;
    std::vector<Screen> _stack;
};

/// Presents one screen at a time and keeps the way back. A subclass knows the controller of each id.
class RootViewController : public ViewController {
public:
    explicit RootViewController(SceneObject& rootObject) : ViewController(rootObject) {}

    /// The base knows none, and throws.
    virtual std::shared_ptr<ScreenViewController> CreateScreenViewController(MenusScreen screen);
    virtual void Dispose() {}

    void Present();
    void PresentScreenViewController(std::shared_ptr<ScreenViewController> viewController);
    void DismissCurrentScreenViewController();
    bool CanDismissCurrentScreen() const { return _stack && _stack->IsBackAvailable(); }
    std::shared_ptr<ScreenViewController> GetCurrentScreenViewController() const;
    std::vector<std::shared_ptr<ScreenViewController>> GetAllScreenViewControllers() const;

    /// A screen may leave from inside its own code, so screens are kept until the presenter calls this.
    void ReleaseFormerScreens();

private:
    void KeepScreensAlive();

    std::optional<ScreenViewControllerStack> _stack;
    std::vector<std::shared_ptr<ViewController>> _keptAlive;
};

}  // namespace karvex::ui
