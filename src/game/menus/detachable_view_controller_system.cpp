/*
 * Builds four controllers from one screen input and tears them down again. The constructor keeps
 * the input and makes toasts, the currency shortfall, login rewards and the new-player bundle in
 * turn. The last two also register callbacks with the application's popups manager, through which
 * it can ask whether a popup is pending or showing and tell one to show. When either popup is
 * dismissed, the manager is asked to show what is pending. Teardown empties those registrations
 * before it destroys the controllers they call.
 */
#include "game/menus/detachable_view_controller_system.h"

#include "base/guard.h"
#include "framework/ui/popups/popup_factory.h"
#include "framework/ui/popups/popups_manager.h"
#include "framework/ui/windows/window_factory.h"
#include "game/achievements/loginrewards/login_rewards_controller.h"
#include "game/achievements/loginrewards/login_rewards_mini_card.h"
#include "game/achievements/loginrewards/login_rewards_popup_view_controller.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/economy/rewards/apply_and_deliver_claimable_receipt.h"
#include "game/economy/rewards/popups/collect_rewards_popup_player.h"
#include "game/menus/popups/dialog_popup.h"
#include "game/offers/bundle/new_player_bundle_views.h"
#include "game/store/bundle/subscription_bundle_popup.h"
#include "game/store/rewards/profile_reward_applier.h"

namespace karvex::menus {

// The input is stored before the body runs, because the creation steps take no arguments and read
// the repositories and the presenter from it.
DetachableViewControllerSystem::DetachableViewControllerSystem(const ui::ScreenViewControllerInput& input)
    : _input(input) {
    CreateDetachableViewControllers();
}

DetachableViewControllerSystem::~DetachableViewControllerSystem() {
    // After an explicit call to Dispose the four holders are empty, so this second call does
    // nothing.
    Dispose();
}

// The not-enough-currency controller is made from the popup factory, which hands it its lazy popup, the preloaded
// bundle offer and discount popups and the reward presenter as it needs them.
void DetachableViewControllerSystem::CreateDetachableViewControllers() {
    // This runs once, from the constructor, while the holders are empty: emplace would destroy a
    // controller already held without calling its Dispose.
    _toastViewController.emplace(_input.WindowRepository()->GetOrCreateToastsRoot(),
                                 App::ServicesProvider().GetToastService());
    ui::PopupFactory& popups = *_input.PopupRepository();
    _notEnoughCurrencyViewController.emplace(
        popups.GetLazy<store::NotEnoughCurrencyPopup>(), popups.GetPreloaded<store::SubscriptionBundlePopup>(),
        &economy::CollectRewardsPopupPlayer::Of(popups), popups.GetPreloaded<DialogPopup>());
    CreateLoginRewards();
    CreateNewPlayerBundle();
}

// Each popup controller leaves the popups manager's gate that names it when it is disposed of; the manager outlives
// the scene, unless the application itself is going.
void DetachableViewControllerSystem::Dispose() {
    if (_toastViewController) _toastViewController->Dispose();
    _toastViewController.reset();
    if (_notEnoughCurrencyViewController) _notEnoughCurrencyViewController->Dispose();
    _notEnoughCurrencyViewController.reset();
    if (_loginRewardsPopupViewController) {
        // The gate's callbacks refer to the controller, so the gate is emptied while the
        // controller still exists. Resetting the pointer first would leave them registered for a
        // destroyed object.
        if (App::IsValid()) App::PopupsManager().SetGate(ui::PopupsManager::Gate::LoginRewards, {});
        _loginRewardsPopupViewController->Dispose();
        _loginRewardsPopupViewController.reset();
    }
    if (_newPlayerBundlePopupScreenViewController) {
        if (App::IsValid()) App::PopupsManager().SetGate(ui::PopupsManager::Gate::NewPlayerBundle, {});
        _newPlayerBundlePopupScreenViewController->Dispose();
        _newPlayerBundlePopupScreenViewController.reset();
    }
}

void DetachableViewControllerSystem::CreateLoginRewards() {
    const ui::ScreenViewControllerInput& input = _input;
    using achievements::LoginRewardsPopupViewController;
    auto controller = std::make_unique<achievements::LoginRewardsController>(
        App::ServicesProvider().GetLoginRewardsService(),
        std::make_unique<economy::ApplyAndDeliverClaimableReceipt>(
            economy::CollectRewardsPopupPlayer::Of(*input.PopupRepository()), store::ProfileRewardApplier()),
        input.WindowRepository()->Get<achievements::LoginRewardsMiniCardView>());
    // The popup controller takes over the rewards controller here, and the local pointer is null
    // after the move.
    _loginRewardsPopupViewController = std::make_unique<LoginRewardsPopupViewController>(
        std::move(controller), *input.ViewPresenter, *input.PopupRepository());
    // Capturing this reference binds the callbacks to the controller itself, not to the local
    // name, so they stay usable after this function returns, until Dispose destroys the
    // controller.
    LoginRewardsPopupViewController& popup = *_loginRewardsPopupViewController;
    // The showing test is a static call and captures nothing, while the other two need this
    // instance and go through Guard.
    App::PopupsManager().SetGate(ui::PopupsManager::Gate::LoginRewards,
                                 {.isPending = Guard(&popup, [&popup] { return popup.HasPopupsToShow(); }),
                                  .isShowing = [] { return LoginRewardsPopupViewController::IsShowing(); },
                                  .showPending = Guard(&popup, [&popup] { popup.CheckIfShouldShowPopup(); })});
    LoginRewardsPopupViewController::Dismissed().Subscribe(&popup, [] { App::PopupsManager().ShowPendingPopups(); });
}

void DetachableViewControllerSystem::CreateNewPlayerBundle() {
    const ui::ScreenViewControllerInput& input = _input;
    using offers::NewPlayerBundlePopupScreenViewController;
    // The bundle service goes straight to the popup controller, with no controller in between as
    // login rewards has.
    _newPlayerBundlePopupScreenViewController = std::make_unique<NewPlayerBundlePopupScreenViewController>(
        input.PopupRepository()->GetLazy<offers::NewPlayerBundlePopupScreenView>(),
        App::ServicesProvider().GetNewPlayerBundleService(),
        economy::CollectRewardsPopupPlayer::Of(*input.PopupRepository()));
    NewPlayerBundlePopupScreenViewController& popup = *_newPlayerBundlePopupScreenViewController;
    // The gate named here must be the one Dispose empties for this controller.
    App::PopupsManager().SetGate(ui::PopupsManager::Gate::NewPlayerBundle,
                                 {.isPending = Guard(&popup, [&popup] { return popup.HasPendingPopups(); }),
                                  .isShowing = [] { return NewPlayerBundlePopupScreenViewController::IsShowing(); },
                                  .showPending = Guard(&popup, [&popup] { popup.TryShowPopupScreen(); })});
    // Closing this popup prompts the manager just as closing login rewards does, so either one can
    // be followed by the other if it is pending.
    NewPlayerBundlePopupScreenViewController::Dismissed().Subscribe(&popup,
                                                                    [] { App::PopupsManager().ShowPendingPopups(); });
}

}  // namespace karvex::menus
