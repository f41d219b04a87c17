/*
 * Gathers a screen's windows and child controllers, and passes presenting and dismissing on to the
 * children in the order they were added. The window list holds each window once; the controller
 * list does not check for duplicates.
 */
#include "framework/ui/screens/screen_view_controller.h"

#include <algorithm>

namespace karvex::ui {

// A window that has already gone with its scene is not listed: the shell would have nothing to show for it.
void ScreenViewController::AddWindowView(const Ref<WindowView>& view) {
    if (view && std::ranges::count(_windows, view) == 0) _windows.push_back(view);
}

void ScreenViewController::RemoveWindowView(const Ref<WindowView>& view) {
    std::erase(_windows, view);
}

void ScreenViewController::AddWindowViewController(std::shared_ptr<WindowViewController> controller) {
    // The window is read first, since the next line moves the controller away.
    AddWindowView(controller->Window());
    AddViewController(std::move(controller));
}

void ScreenViewController::AddViewController(std::shared_ptr<ViewController> controller) {
    _viewControllers.push_back(std::move(controller));
}

void ScreenViewController::OnPresent() {
    // Loops over a copy, so a child may add another while it is being told; the newcomer is not
    // told in this round.
    for (const auto& controller : std::vector(_viewControllers)) controller->OnPresent();
}

void ScreenViewController::OnDismiss() {
    for (const auto& controller : std::vector(_viewControllers)) controller->OnDismiss();
}

std::shared_ptr<ViewController> ScreenViewController::FindController(const std::type_info& type) const {
    for (const auto& controller : _viewControllers) {
        const ViewController& candidate = *controller;
        // `typeid` on a reference gives the object's real class, so a subclass of the requested
        // type does not match.
        if (typeid(candidate) == type) return controller;
    }
    return nullptr;
}

}  // namespace karvex::ui
