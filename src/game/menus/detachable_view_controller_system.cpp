#include "game/menus/detachable_view_controller_system.h"

#include "framework/ui/popups/popup_factory.h"
#include "framework/ui/windows/window_factory.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"

namespace karvex::menus {

DetachableViewControllerSystem::DetachableViewControllerSystem(const ui::ScreenViewControllerInput& input)
    : _toastViewController(input.WindowRepository->GetOrCreateToastsRoot(), App::ServicesProvider().GetToastService()),
      _notEnoughCurrencyViewController(*input.PopupRepository) {
    // TODO(liveops): create the login rewards' popup controller.
    // TODO(offers): create the new-player bundle's popup controller.
}

}  // namespace karvex::menus
