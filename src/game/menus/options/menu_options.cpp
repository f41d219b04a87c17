/*
 * Runs the options popup of the menus: account sign-in and cloud restore, subscription management,
 * privacy consent and account deletion. Set-up picks one platform's widgets and stores its group
 * manager and restore button in shared pointers, through which the later refreshes work without
 * asking for the platform again. `Init` supplies the popups and may leave them empty, so their
 * users check for null. Subscriptions to account changes made in `OnStart` last as long as the
 * object, while those made in `OnLateEnable` are undone in `OnWillDismiss`. The refresh methods
 * read the current state anew instead of trusting a signal's argument, so they can be called from
 * anywhere after set-up.
 */
#include "game/menus/options/menu_options.h"

#include <optional>
#include <string>

#include "base/guard.h"
#include "engine/device/device.h"
#include "engine/scene/transform.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/rect_transform.h"
#include "framework/core/app/runtime_info.h"
#include "framework/localization/localization.h"
#include "framework/platform/social/social_interactor.h"
#include "framework/ui/controls/two_state_ui.h"
#include "framework/ui/popups/popup_closure_policy.h"
#include "framework/ui/popups/popup_factory.h"
#include "framework/ui/toasts/toast_service.h"
#include "game/analytics/analytics.h"
#include "game/analytics/ftue_analytics.h"
#include "game/app/app.h"
#include "game/app/app_config.h"
#include "game/compliance/gdpr.h"
#include "game/menus/popups/dialog_popup.h"
#include "game/menus/popups/legal_popups.h"
#include "game/metagame/profile/player_holder.h"
#include "game/profile/cloud/cloud_save.h"
#include "game/profile/cloud/cloud_save_ui.h"
#include "game/profile/cloud/ui_profile_progress.h"
#include "game/profilehub/facebook.h"
#include "game/profilehub/write_name_confirm_popup.h"
#include "game/subscriptions/purchase/management_popup.h"
#include "game/subscriptions/subscription_interactors.h"

namespace karvex::menus {

using analytics::Analytics;
using compliance::GDPRHelper;
using compliance::GDPRPresenter;
using Step = analytics::FTUEAnalytics::AdditionalStep;

KARVEX_COMPONENT(MenuOptions);
// The policy is given the class and not an instance, so no popup has to exist when this runs.
KARVEX_REGISTER(ui::PopupClosureWithOutsideClickPolicy::AllowDismiss(typeid(MenuOptions)));

// The callback holds a shared pointer to this helper, which keeps it alive until the sign-in
// answers, even if the options popup has closed by then. The helper must therefore be owned by a
// `shared_ptr` before this is called, as `OnAppleIdLogInClick` does; `shared_from_this` throws on
// a plain local object.
void AppleLogIn::ConnectAndRestore() {
    App::SocialInteractor().Connect([self = shared_from_this()](bool signedIn) {
        self->_logger.Log("sign-in answered", signedIn);
        self->ConnectResult(signedIn);
        // Called whatever `signedIn` says: the method asks the interactor itself whether an
        // account is authenticated and does nothing if not.
        self->RestoreIfAuthenticated();
    });
}

void FacebookLogIn::ConnectAndRestore() {
    // In this mode the press ends here: no login starts and `ConnectResult` is not called.
    if (core::RuntimeInfo::IsChineseCompliant()) return;
    App::Facebook().Login([self = shared_from_this()](bool success) {
        // Reported before the early return, so a failed or cancelled login reaches `ConnectResult`
        // too; the analytics event and the restore follow success only.
        self->ConnectResult(success);
        if (!success) return;
        Analytics::CloudSavePressedFacebookLogin();
        if (self->_cloudSave) self->_cloudSave->RestoreFromFacebook(App::Facebook().UserId());
    });
}

// Doesn't use `shared_from_this`, so unlike `ConnectAndRestore` it also works on a temporary
// helper, which is how the restore button calls it.
void AppleLogIn::RestoreIfAuthenticated() const {
    const platform::ISocialInteractor& social = App::SocialInteractor();
    if (!social.IsAuthenticated()) return;
    _logger.Log("restoring the account's cloud save");
    // Without a cloud-save popup (the options were never given one) there is nothing to restore into.
    if (_cloudSave) _cloudSave->RestoreFromSocialPlatform(social.UserId());
}

void MenuOptions::Describe(Fields& fields) {
    Options::Describe(fields);
    fields.Required("fbGroupManager", _fbGroupManager);
    fields.Required("facebookLogInButton", _facebookLogInButton);
    fields.Required("fbRestoreButton", _fbRestoreButton);
    fields.Required("facebookProfileProgress", _facebookProfileProgress);
    fields.Required("glgPlayButtons", _glgPlayButtons);
    fields.Required("glgPlayRestoreButton", _glgPlayRestoreButton);
    fields.Required("gameCenterPlatformGroupManager", _gameCenterPlatformGroupManager);
    fields.Required("gameCenterButtons", _gameCenterButtons);
    fields.Required("gameCenterRestoreButton", _gameCenterRestoreButton);
    fields.Required("appleIdPlatformGroupManager", _appleIdPlatformGroupManager);
    fields.Required("appleIdButtons", _appleIdButtons);
    fields.Required("appleIdNotLoggedButton", _appleIdNotLoggedButton);
    fields.Required("appleIdRestoreButton", _appleIdRestoreButton);
    fields.Required("appleIdLogout", _appleIdLogout);
    fields.Required("socialProfileProgress", _socialProfileProgress);
    fields.Required("deleteUser", _deleteUser);
    fields.Required("privacyAcceptButton", _privacyAcceptButton);
    fields.Required("privacyDeclineButton", _privacyDeclineButton);
    fields.Required("privacyAcceptedGroup", _privacyAcceptedGroup);
    fields.Required("privacyDeclineGroup", _privacyDeclineGroup);
    fields.Required("privacyTermsLinkButton", _privacyTermsLinkButton);
    fields.Method("OnFacebookRestorePressed", &MenuOptions::OnFacebookRestorePressed);
    fields.Method("OnSocialPlatformRestorePressed", &MenuOptions::OnSocialPlatformRestorePressed);
    fields.Method("OnAppleIdLogInClick", &MenuOptions::OnAppleIdLogInClick);
    fields.Method("OnStartDeleteUser", &MenuOptions::OnStartDeleteUser);
    // Not required, unlike its neighbours: a template may leave it out, and the code that shows it
    // or measures against it checks for null.
    fields("manageSubscriptionButton", _manageSubscriptionButton);
    fields.Required("copyUserIdButton", _copyUserIdButton);
    fields.Method("OnPressedManageSubscriptions", &MenuOptions::OnPressedManageSubscriptions);
}

// With no cloud-save popup, nothing below is set: the subscription controller, the name
// confirmation and the dialog stay null as well, and the handlers that need them do nothing or
// take a shorter way.
void MenuOptions::Init(const Ref<profile::CloudSaveUI>& cloudSaveUiPopup, ui::PopupFactory& popupFactory) {
    if (!cloudSaveUiPopup) return;
    _cloudSaveUi = cloudSaveUiPopup;
    _cloudSaveUi->Init(_facebookProfileProgress, _socialProfileProgress);
    // The controller gets a way to fetch its popup instead of the popup itself. The lambda holds
    // the factory by `Ref` and tests it at each call, so a factory that has gone yields null and
    // not a dangling reference.
    _subscriptionManagementPopupViewController =
        std::make_unique<subscriptions::SubscriptionManagementPopupViewController>(
            [factory = Ref<ui::PopupFactory>(&popupFactory)] {
                return factory ? factory->GetPreloaded<subscriptions::SubscriptionManagementPopup>() : nullptr;
            });
    _confirmPopup = popupFactory.GetPreloaded<profilehub::WriteNameConfirmPopup>();
    _dialogPopup = popupFactory.Get<DialogPopup>();
}

void MenuOptions::OnCreate() {
    // Comes before the base class's creation, so the platform's group manager and restore button
    // are already chosen when that code runs.
    AssureViewHasInitialized();
    Options::OnCreate();
}

// The subscriptions end with the popup: a subscription of an object is dropped when it is destroyed.
void MenuOptions::OnStart() {
    Options::OnStart();
    UpdateAccounts();
    App::Facebook().SessionStateChanged.Subscribe(this, &MenuOptions::UpdateAccounts);
    // The signal's flag is dropped because `UpdateAccounts` reads both accounts' state itself.
    App::SocialInteractor().OnAuthenticationChanged().Subscribe(this, [this](bool) { UpdateAccounts(); });
}

void MenuOptions::AssureViewHasInitialized() {
    // Both `OnCreate` and `OnLateEnable` call this, and whichever comes first does the work.
    // `exchange` returns the old value: false on the first call, which goes on, and true on later
    // ones, which return before the buttons could be subscribed a second time.
    if (std::exchange(_initialized, true)) return;
    // The game service's own sign-in, restore and sign-out come bound from the options' shared template.
    _facebookLogInButton->Clicked.Subscribe(this, &MenuOptions::OnFacebookLogInClick);
    _appleIdNotLoggedButton->Clicked.Subscribe(this, &MenuOptions::OnAppleIdLogInClick);
    _appleIdRestoreButton->Clicked.Subscribe(this, &MenuOptions::OnAppleIdRestoreClick);
    _appleIdLogout->Clicked.Subscribe(this, &MenuOptions::OnAppleIdLogoutClick);
    // The three privacy fields are not buttons themselves, so each object must carry a `Button`
    // component; the result is used without a null check.
    _privacyAcceptButton->GetComponent<Button>()->Clicked.Subscribe(this, &MenuOptions::PrivacyAccept);
    _privacyDeclineButton->GetComponent<Button>()->Clicked.Subscribe(this, &MenuOptions::PrivacyDecline);
    _privacyTermsLinkButton->GetComponent<Button>()->Clicked.Subscribe(this, &MenuOptions::PrivacyOpenTerms);
    UpdatePrivacyPoliceUI();
    // The platform that the game reports chooses the layout.
    if (core::RuntimeInfo::IsIos()) {
        SetupUiForiOS();
    } else {
        SetupUiForAndroid();
    }
}

// Like the two iOS layouts, this hides every platform's widgets first and then shows its own. Both
// `_socialPlatform` pointers must be set here, since `UpdateAccounts` and `UpdateRestoreButtons`
// use them unchecked. The delete-user button stays hidden in this layout.
void MenuOptions::SetupUiForAndroid() {
    DisableAllSocialPlatformWidgets();
    _socialPlatformGroupManager = _glgPlayPlatformGroupManager;
    _socialPlatformRestoreButton = _glgPlayRestoreButton;
    _glgPlayPlatformGroupManager->GetSceneObject().SetActive(true);
    _glgPlayButtons->SetActive(true);
}

void MenuOptions::SetupUiForiOS() {
    if (platform::SocialInteractorSupport::IsAppleSignInSupported()) {
        SetupUiForIOSWithAppleID();
    } else {
        SetupUiForIOSWithGameCenter();
    }
    // Must follow the layout call, because `DisableAllSocialPlatformWidgets` inside it hides the
    // delete-user button again.
    SetupDeleteUserButton(true);
}

void MenuOptions::SetupUiForIOSWithAppleID() {
    DisableAllSocialPlatformWidgets();
    _socialPlatformGroupManager = _appleIdPlatformGroupManager;
    _socialPlatformRestoreButton = _appleIdRestoreButton;
    _appleIdPlatformGroupManager->GetSceneObject().SetActive(true);
    _appleIdButtons->SetActive(true);
}

void MenuOptions::SetupUiForIOSWithGameCenter() {
    DisableAllSocialPlatformWidgets();
    _socialPlatformGroupManager = _gameCenterPlatformGroupManager;
    _socialPlatformRestoreButton = _gameCenterRestoreButton;
    _gameCenterPlatformGroupManager->GetSceneObject().SetActive(true);
    _gameCenterButtons->SetActive(true);
}

void MenuOptions::SetupDeleteUserButton(bool isEnabled) {
    // The layout and the configuration must both agree: on iOS, with `IsEnabled` false, the button
    // stays hidden.
    _deleteUser->SetActive(isEnabled && DeleteUserConfig::Get().IsEnabled);
}

void MenuOptions::DisableAllSocialPlatformWidgets() {
    for (const Ref<ui::UIElementGroupStateManager>& group :
         {_gameCenterPlatformGroupManager, _appleIdPlatformGroupManager, _glgPlayPlatformGroupManager})
        group->GetSceneObject().SetActive(false);
    for (const Ref<SceneObject>& buttons : {_gameCenterButtons, _appleIdButtons, _glgPlayButtons})
        buttons->SetActive(false);
    _deleteUser->SetActive(false);
}

void MenuOptions::UpdateManageSubscription() {
    const auto& premium = App::SinglePlayerSubscriptionInteractor();
    const std::optional<std::string> productId = premium.IapId();
    if (_manageSubscriptionButton) {
        // A subscriber whose product id is absent or empty gets no button, just like a player
        // without a subscription.
        _manageSubscriptionButton->SetActive(premium.IsSubscriber() && productId && !productId->empty());
    }
}

// Buttons that share a row stand where the row lays them out, so there the copy-user-id button takes the other's place
// in the row's order; a button elsewhere lends it its anchored position.
void MenuOptions::AdjustCopyUserIdButton() {
    // `ActiveSelf` looks at the button's own switch, so the answer doesn't depend on whether its
    // parents are active.
    const auto shown = [](const Ref<SceneObject>& button) { return button && button->ActiveSelf(); };
    // The subscription button's place is preferred, and the notification button's is considered
    // only while the subscription button is shown.
    const Ref<SceneObject> target = !shown(_manageSubscriptionButton)     ? _manageSubscriptionButton
                                    : !shown(_notificationSettingsButton) ? _notificationSettingsButton
                                                                          : nullptr;
    // Either both buttons are shown, or the one chosen doesn't exist: the copy button stays where
    // it is.
    if (!target) return;
    Transform& copy = _copyUserIdButton->GetTransform();
    Transform& place = target->GetTransform();
    if (copy.Parent() == place.Parent()) {
        // Moves the button only towards the front. With the copy button at 5 and the hidden one at
        // 3, it goes to 3; at 2 it already stands before the gap and stays.
        if (copy.SiblingIndex() > place.SiblingIndex()) copy.SetSiblingIndex(place.SiblingIndex());
        return;
    }
    const Ref<RectTransform> from = target->GetComponent<RectTransform>();
    const Ref<RectTransform> to = _copyUserIdButton->GetComponent<RectTransform>();
    if (from && to) to->SetAnchoredPosition(from->AnchoredPosition());
}

void MenuOptions::OnPressedManageSubscriptions() {
    if (_subscriptionManagementPopupViewController) _subscriptionManagementPopupViewController->Show();
}

// Runs at each opening, and its order matters: the subscription button is switched before
// `AdjustCopyUserIdButton` reads whether it is shown, and the progress signals are subscribed
// before the refresh that may raise them.
void MenuOptions::OnLateEnable() {
    AssureViewHasInitialized();
    UpdateManageSubscription();
    if (_subscriptionManagementPopupViewController) {
        _subscriptionManagementPopupViewController->OnCustomerSupportPressed.Subscribe(
            this, [this] { OnCustomerSupportPressed(); });
    }
    _facebookProfileProgress->OnProfileUIUpdated.Subscribe(this, [this](bool) { UpdateRestoreButtons(); });
    _socialProfileProgress->OnProfileUIUpdated.Subscribe(this, [this](bool) { UpdateRestoreButtons(); });
    if (_cloudSaveUi) _cloudSaveUi->RefreshProfileUI();
    // Called directly as well, so the buttons are right even with no cloud-save popup to refresh
    // the progress.
    UpdateRestoreButtons();
    UpdateAccounts();
    AdjustCopyUserIdButton();
    // The first-run consent popup can change the consent while this popup is closed, so its controls are read again.
    UpdatePrivacyPoliceUI();
}

// Mirrors the subscriptions of `OnLateEnable`; without this, each reopening would add another set
// of handlers.
void MenuOptions::OnWillDismiss() {
    if (_subscriptionManagementPopupViewController)
        _subscriptionManagementPopupViewController->OnCustomerSupportPressed.UnsubscribeAll(this);
    _facebookProfileProgress->OnProfileUIUpdated.UnsubscribeAll(this);
    _socialProfileProgress->OnProfileUIUpdated.UnsubscribeAll(this);
    Options::OnWillDismiss();
}

// A restore button can be pressed only while its progress widget reports
// `RestoredFromRemoteMetadata`. Both progress signals lead here, so the two buttons are always
// updated together.
void MenuOptions::UpdateRestoreButtons() {
    _fbRestoreButton->SetInteractable(_facebookProfileProgress->RestoredFromRemoteMetadata());
    _socialPlatformRestoreButton->SetInteractable(_socialProfileProgress->RestoredFromRemoteMetadata());
}

void MenuOptions::UpdateAccounts() {
    _fbGroupManager->SetState(App::Facebook().IsLoggedIn());
    _socialPlatformGroupManager->SetState(App::SocialInteractor().IsAuthenticated());
}

void MenuOptions::OnFacebookLogInClick() {
    // No field keeps the helper: once this line ends, only the pending login callback holds it.
    std::make_shared<FacebookLogIn>(_cloudSaveUi)->ConnectAndRestore();
}

void MenuOptions::OnFacebookRestorePressed() {
    Analytics::CloudSavePressedFacebookRestore();
    if (_cloudSaveUi) _cloudSaveUi->RestoreFromFacebook(App::Facebook().UserId());
}

// The Apple restore button is subscribed to `OnAppleIdRestoreClick` instead, which checks the
// authentication first and sends no analytics event.
void MenuOptions::OnSocialPlatformRestorePressed() {
    Analytics::CloudSavePressedGooglePlayRestore();
    if (_cloudSaveUi) _cloudSaveUi->RestoreFromSocialPlatform(App::SocialInteractor().UserId());
}

void MenuOptions::OnAppleIdLogInClick() {
    std::make_shared<AppleLogIn>(_cloudSaveUi)->ConnectAndRestore();
}

void MenuOptions::OnAppleIdRestoreClick() {
    AppleLogIn(_cloudSaveUi).RestoreIfAuthenticated();
}

void MenuOptions::OnAppleIdLogoutClick() {
    // No completion handler is given; the account rows follow `OnAuthenticationChanged`,
    // subscribed in `OnStart`.
    App::SocialInteractor().SignOut({});
}

// Each group is the opposite of its button. Without granted consent, the accept button and the
// declined group show. With consent and the prevent flag off, the accepted group and the decline
// button show. With consent and the flag on, both groups show and neither button does.
void MenuOptions::UpdatePrivacyPoliceUI() {
    const bool accepted = GDPRHelper::GetCurrentConsentStatus() == compliance::ConsentStatus::ConsentGranted;
    const bool declined = !accepted || GDPRPresenter::PreventShowDeniedConsent();
    _privacyAcceptedGroup->SetActive(accepted);
    _privacyAcceptButton->SetActive(!accepted);
    _privacyDeclineGroup->SetActive(declined);
    _privacyDeclineButton->SetActive(!declined);
}

void MenuOptions::PrivacyAccept() {
    GDPRHelper::GrantConsent();
    // Cleared before the refresh below, or the declined group would still show beside the accepted
    // one.
    GDPRPresenter::SetPreventShowDeniedConsent(false);
    Analytics::FTUE().AdditionalStepEvent(Step::UserAcceptedPrivacyPolice);
    UpdatePrivacyPoliceUI();
}

void MenuOptions::PrivacyDecline() {
    // Consent is withdrawn on that page, not here.
    Device::OpenUrl(app::ProductSettings::Get().privacyDashboardUrl);
    Analytics::FTUE().AdditionalStepEvent(Step::UserNotAcceptedPrivacyPolice);
    UpdatePrivacyPoliceUI();
}

void MenuOptions::PrivacyOpenTerms() {
    _privacyTermsLinkButton->Show();
    _privacyTermsLinkButton->ShowTos();
}

// First step of the deletion: the confirmation answers to `OnContinueDeleteUser`, which asks the
// server, then `OnFinishDeleteUser` tells the player, and on success `OnSuccessDeleteUser` wipes
// the data and quits.
void MenuOptions::OnStartDeleteUser() {
    // Options that were never given their popups (no cloud-save popup at set-up) cannot ask for the name.
    if (!_confirmPopup) return;
    _confirmPopup
        ->SetInfo("DeleteUserButton", "ConfirmWritingYourName", Guard(this, &MenuOptions::OnContinueDeleteUser))
        .Show();
}

void MenuOptions::OnContinueDeleteUser(bool confirm) {
    if (!confirm) return;
    // The callback holds a `Ref` and tests it, since the popup may be destroyed before the answer
    // comes.
    App::MetagamePlayerHolder().DeleteAccount([options = Ref<MenuOptions>(this)](bool success) {
        if (options) {
            options->OnFinishDeleteUser(success);
        } else if (success) {
            // The menus closed while the server answered: the account is gone all the same, so its local data goes.
            App::ResetAllDataAndQuit();
        }
    });
}

void MenuOptions::OnFinishDeleteUser(bool success) {
    const Ref<DialogPopup> dialog = _dialogPopup;
    // With no dialog to tell it (the options were never set up), a deleted account still ends the game.
    if (!dialog) {
        if (success) OnSuccessDeleteUser();
        return;
    }
    dialog->SetInfo(success ? SUCCESS_TO_DELETE_USER_KEY : FAIL_TO_DELETE_USER_KEY, success).Show();
    // After a failure the dialog only informs: nothing is subscribed to its closing, and the game
    // goes on with its local data intact.
    if (!success) return;
    // The account is gone, so the game ends however the dialog is closed; the dialog is shared, so only this once.
    dialog->WillDismiss.Subscribe(this, [this, dialog] {
        if (dialog) dialog->WillDismiss.UnsubscribeAll(this);
        OnSuccessDeleteUser();
    });
}

void MenuOptions::OnSuccessDeleteUser() {
    App::ResetAllDataAndQuit();
}

}  // namespace karvex::menus
