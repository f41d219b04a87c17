#include "game/menus/shell/main_root_view_controller.h"
#include "game/compliance/regional_rules.h"

#include <memory>
#include <optional>

#include "base/guard.h"
#include "framework/core/services/service_locator.h"
#include "framework/ui/popups/general_processing_view.h"
#include "framework/ui/popups/popup_factory.h"
#include "game/achievements/battlepass/battle_pass_service.h"
#include "game/achievements/battlepass/past_pending_milestones.h"
#include "game/app/app.h"
#include "game/app/holdings.h"
#include "game/app/services/service_provider.h"
#include "game/compliance/real_name_popups.h"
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
#include "game/store/store.h"

namespace karvex::menus {

/// Made in the order progressive discount, refund block, connection, blocked operations, past milestones, purchase
/// limit; the detachable controllers come last, once the root has made its input record. Taken down in the order of
/// `Dispose` below.
struct MainRootViewController::SceneControllers {
    SceneControllers(ui::ScreenViewPresenter& presenter, ui::PopupFactory& popups) {
        postPurchaseViewController.emplace(presenter, popups.GetLazy<offers::ProgressiveDiscountMainView>(),
                                           popups.GetLazy<offers::LoseProgressiveDiscountPopupView>(),
                                           &economy::CollectRewardsPopupPlayer::Of(popups));
        refundPlayerBlockedPopupViewController.emplace(core::ServiceLocator::GetService<store::IRefundService>(),
                                                       MenusUiControl::Find(),
                                                       popups.GetLazy<store::RefundPlayerBlockedPopup>());
        metagameConnectionViewController.emplace(popups.GetLazy<metagame::MetagameConnectionPopupView>());
        metagameBlockedViewController.emplace(popups.GetLazy<ui::GeneralProcessingView>(),
                                              popups.GetPreloaded<ButtonDialogPopup>());
        pastPendingMilestonesViewController.emplace(App::ServicesProvider().GetBattlePassService(), popups);
        // The real-name popups are made the first time they are asked for, through the interfaces of the compliance
        // rules.
        chinaExceededPurchaseLimitPopupPresenter.emplace(
            popups.GetLazy<compliance::ChinaExceededPurchaseLimitPopupView>(),
            std::make_unique<compliance::LazyRealNameReviewPopupViewWrapper>(
                Guard(&popups,
                      [&popups]() -> compliance::IRealNameReviewPopupView* {
                          return popups.Get<compliance::RealNameReviewPopupView>().Get();
                      })),
            std::make_unique<compliance::LazyRealNameVerificationPopupViewWrapper>(
                Guard(&popups,
                      [&popups]() -> compliance::IRealNameVerificationPopupView* {
                          return popups.Get<compliance::RealNameVerificationPopupView>().Get();
                      })),
            std::make_unique<compliance::LazyNotAdultPopupViewWrapper>(
                Guard(&popups,
                      [&popups]() -> compliance::INotAdultPopupView* {
                          return popups.Get<compliance::NotAdultPopupView>().Get();
                      })),
            app::Holdings::Find<store::Store>());
    }

    void Dispose() {
        store::PostPurchaseDiscountManager::SetInstance({}, nullptr);
        postPurchaseViewController->Dispose();
        refundPlayerBlockedPopupViewController->Dispose();
        metagameConnectionViewController->Dispose();
        metagameBlockedViewController->Dispose();
        detachableScreenViewController->Dispose();
        chinaExceededPurchaseLimitPopupPresenter->Dispose();
        pastPendingMilestonesViewController->Dispose();
    }

    std::optional<metagame::MetagameConnectionViewController> metagameConnectionViewController;
    std::optional<metagame::MetagameOperationBlockedViewController> metagameBlockedViewController;
    std::optional<DetachableViewControllerSystem> detachableScreenViewController;
    std::optional<offers::ProgressiveDiscountViewController> postPurchaseViewController;
    std::optional<store::RefundPlayerBlockedPopupViewController> refundPlayerBlockedPopupViewController;
    std::optional<achievements::PastPendingMilestonesViewController> pastPendingMilestonesViewController;
    std::optional<compliance::ChinaExceededPurchaseLimitPopupPresenter> chinaExceededPurchaseLimitPopupPresenter;
};

MainRootViewController::MainRootViewController(SceneObject& rootObject, ui::ScreenViewPresenter& viewPresenter,
                                               ui::WindowFactory& windowFactory, ui::PopupFactory& popupFactory,
                                               const ui::SceneObjectsReferences& sceneObjectsReferences,
                                               const ScreenTable& screens)
    : RootViewController(rootObject),
      _sceneControllers(std::make_unique<SceneControllers>(viewPresenter, popupFactory)),
      _screens(screens) {
    _input.emplace(viewPresenter, ui::ViewRepository(popupFactory, windowFactory), sceneObjectsReferences);
    _sceneControllers->detachableScreenViewController.emplace(*_input);
    // Not one of the root's controllers: the post-purchase discount popup is reached through a static instance,
    // which the scene would set from one of its own objects. The root is the one thing every scene with screens
    // builds, so it sets that instance here and takes it away again when the scene ends.
    store::PostPurchaseDiscountManager::SetInstance(popupFactory.GetLazy<store::PostPurchaseDiscountManager>(),
                                                    &economy::CollectRewardsPopupPlayer::Of(popupFactory));
}

// A root that was never disposed takes its own controllers down in the same order.
MainRootViewController::~MainRootViewController() {
    if (_sceneControllers) _sceneControllers->Dispose();
}

std::shared_ptr<ui::ScreenViewController> MainRootViewController::CreateScreenViewController(MenusScreen screen) {
    return _screens.Create(screen, *_input);
}

void MainRootViewController::Dispose() {
    _input->ManagedViews()->DisposeAllAndClear();
    // Disposed once, by the menus' end or by the destructor, whichever comes first.
    if (!_sceneControllers) return;
    _sceneControllers->Dispose();
    _sceneControllers.reset();
}

}  // namespace karvex::menus
