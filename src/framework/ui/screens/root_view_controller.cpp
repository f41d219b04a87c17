/*
 * Moves between screens by keeping a stack of their controllers beside the one presented. Each
 * move first copies the controllers into a keep-alive list, then changes the stack, dismisses what
 * was shown and presents the new controller. The list grows until the presenter releases it.
 */
#include "framework/ui/screens/root_view_controller.h"

#include <algorithm>
#include <utility>

namespace karvex::ui {

// `_defaultType` is declared before `_stack`, so the id is read before the pointer is moved away.
ScreenViewControllerStack::ScreenViewControllerStack(Screen defaultScreen)
    : _defaultType(defaultScreen->Type()), _stack{std::move(defaultScreen)} {}

void ScreenViewControllerStack::PushScreen(Screen screen) {
    if (CurrentScreen()->Type() == screen->Type()) return;
    // The emptied stack makes the search below find nothing, so the new default controller is
    // pushed as the only entry.
    if (screen->Type() == _defaultType) _stack.clear();
    const auto same = std::ranges::find(_stack, screen->Type(), &ScreenViewController::Type);
    if (same == _stack.end()) {
        _stack.push_back(std::move(screen));
    } else {
        // With ids A, B, C on the stack, pushing another B leaves A, B. The B kept is the earlier
        // controller, not the one passed in.
        _stack.erase(same + 1, _stack.end());
    }
}

ScreenViewControllerStack::Screen ScreenViewControllerStack::PopScreen() {
    if (!IsBackAvailable()) return nullptr;
    Screen popped = std::move(_stack.back());
    _stack.pop_back();
    return popped;
}

std::shared_ptr<ScreenViewController> RootViewController::CreateScreenViewController(MenusScreen) {
    throw InvalidCastError("This scene's root controller has no table of screens");
}

void RootViewController::Present() {
    DoShowView();
    OnPresent();
}

void RootViewController::PresentScreenViewController(std::shared_ptr<ScreenViewController> viewController) {
    // Must come before the push, which can drop the stack's hold on a screen whose code is still
    // running.
    KeepScreensAlive();
    if (_stack) {
        _stack->PushScreen(viewController);
    } else {
        _stack.emplace(viewController);
    }
    if (const auto presented = PresentedViewController()) presented->Dismiss(false);
    ForgetPresented();
    PresentViewController(std::move(viewController));
}

void RootViewController::DismissCurrentScreenViewController() {
    // A back key pressed before the first screen is up has nothing to step back from.
    if (!_stack) return;
    KeepScreensAlive();
    if (const auto popped = _stack->PopScreen()) popped->OnPop();
    // The push inside this call finds its own id on top and returns at once, so the stack stays as
    // the pop left it. With only one screen, nothing is popped and that screen is dismissed and
    // presented again.
    PresentScreenViewController(_stack->CurrentScreen());
}

std::shared_ptr<ScreenViewController> RootViewController::GetCurrentScreenViewController() const {
    return _stack ? _stack->CurrentScreen() : nullptr;
}

std::vector<std::shared_ptr<ScreenViewController>> RootViewController::GetAllScreenViewControllers() const {
    if (!_stack) return {};
    return _stack->AllScreens();
}

void RootViewController::ReleaseFormerScreens() {
    // The list is swapped out before it is destroyed, so a controller that adds to it while going
    // writes to the new, empty one.
    std::exchange(_keptAlive, {}).clear();
}

void RootViewController::KeepScreensAlive() {
    _keptAlive.push_back(PresentedViewController());
    for (auto& screen : GetAllScreenViewControllers()) _keptAlive.push_back(std::move(screen));
}

}  // namespace karvex::ui
