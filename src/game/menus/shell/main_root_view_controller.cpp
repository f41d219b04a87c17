#include "game/menus/shell/main_root_view_controller.h"
#include "game/compliance/regional_rules.h"

#include <optional>

#include "framework/core/services/service_locator.h"
#include "framework/ui/popups/general_processing_view.h"
#include "framework/ui/popups/popup_factory.h"
#include "game/achievements/battlepass/battle_pass_service.h"
#include "game/achievements/battlepass/past_pending_milestones.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/economy/rewards/popups/collect_rewards_popup_player.h"
#include "game/menus/detachable_view_controller_system.h"
#include "game/menus/popups/button_dialog_popup.h"
#include "game/menus/shell/menus_ui_control.h"
#include "game/menus/shell/screen_table.h"
#include "game/metagame/ui/connection_view_controller.h"
#include "game/metagame/ui/operation_blocked.h"
#include "game/offers/progressive/progressive_discount_views.h"
#include "game/store/popups/post_purchase_discount.h"
#include "game/store/popups/refund_blocked_popup.h"
#include "game/store/refund_service.h"

namespace karvex::menus {

/// Made in the order progressive discount, refund block, connection, blocked operations, past milestones, purchase
/// limit, and last the detachable controllers; taken down in the order of `Dispose` below. The input record is made
/// before them all, as the root's own member: it only carries the presenter's factories, which these controllers read
/// from it, and making it first changes nothing that any of them sees.
struct MainRootViewController::SceneControllers {
    explicit SceneControllers(const ui::ScreenViewControllerInput& input) {
        postPurchaseViewController.emplace(*input.ViewPresenter,
                                           input.PopupRepository->GetLazy<offers::ProgressiveDiscountMainView>(),
                                           input.PopupRepository->GetLazy<offers::LoseProgressiveDiscountPopupView>(),
                                           &economy::CollectRewardsPopupPlayer::Of(*input.PopupRepository));
        refundPlayerBlockedPopupViewController.emplace(
            core::ServiceLocator::GetService<store::IRefundService>(), MenusUiControl::Find(),
            input.PopupRepository->GetLazy<store::RefundPlayerBlockedPopup>());
        metagameConnectionViewController.emplace(
            input.PopupRepository->GetLazy<metagame::MetagameConnectionPopupView>());
        metagameBlockedViewController.emplace(input.PopupRepository->GetLazy<ui::GeneralProcessingView>(),
                                              input.PopupRepository->GetPreloaded<ButtonDialogPopup>());
        pastPendingMilestonesViewController.emplace(App::ServicesProvider().GetBattlePassService(),
                                                    *input.PopupRepository);
        chinaExceededPurchaseLimitPopupPresenter.emplace();
        detachableScreenViewController.emplace(input);
        // Not one of the root's controllers: the post-purchase discount popup is reached through a static instance,
        // which the scene would set from one of its own objects. The root is the one thing every scene with screens
        // builds, so it sets that instance here and takes it away again when the scene ends.
        store::PostPurchaseDiscountManager::SetInstance(
            input.PopupRepository->GetLazy<store::PostPurchaseDiscountManager>(),
            &economy::CollectRewardsPopupPlayer::Of(*input.PopupRepository));
    }
    ~SceneControllers() {
        store::PostPurchaseDiscountManager::SetInstance({}, nullptr);
        postPurchaseViewController.reset();
        refundPlayerBlockedPopupViewController.reset();
        metagameConnectionViewController.reset();
        metagameBlockedViewController.reset();
        if (detachableScreenViewController) detachableScreenViewController->Dispose();
        detachableScreenViewController.reset();
        chinaExceededPurchaseLimitPopupPresenter.reset();
        pastPendingMilestonesViewController.reset();
    }

    std::optional<offers::ProgressiveDiscountViewController> postPurchaseViewController;
    std::optional<store::RefundPlayerBlockedPopupViewController> refundPlayerBlockedPopupViewController;
    std::optional<metagame::MetagameConnectionViewController> metagameConnectionViewController;
    std::optional<metagame::MetagameOperationBlockedViewController> metagameBlockedViewController;
    std::optional<achievements::PastPendingMilestonesViewController> pastPendingMilestonesViewController;
    std::optional<compliance::ChinaExceededPurchaseLimitPopupPresenter> chinaExceededPurchaseLimitPopupPresenter;
    std::optional<DetachableViewControllerSystem> detachableScreenViewController;
};

MainRootViewController::MainRootViewController(SceneObject& rootObject, ui::ScreenViewPresenter& presenter,
                                               const ScreenTable& screens)
    : RootViewController(rootObject),
      _screens(screens),
      _input(presenter),
      _sceneControllers(std::make_unique<SceneControllers>(_input)) {}

MainRootViewController::~MainRootViewController() = default;

std::shared_ptr<ui::ScreenViewController> MainRootViewController::CreateScreenViewController(MenusScreen screen) {
    return _screens.Create(screen, _input);
}

void MainRootViewController::Dispose() {
    _input.ManagedViews->DisposeAllAndClear();
    _sceneControllers.reset();
}

}  // namespace karvex::menus
