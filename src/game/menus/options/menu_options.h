#pragma once

#include <memory>

#include "base/signal.h"
#include "framework/core/logging/tag_logger.h"
#include "framework/remoteconfig/typed_config.h"
#include "game/menus/options/options.h"

namespace karvex {
class Button;
class RectTransform;
}  // namespace karvex

namespace karvex::profile {
class CloudSaveUI;
class UIProfileProgress;
}  // namespace karvex::profile

namespace karvex::profilehub {
class WriteNameConfirmPopup;
}

namespace karvex::subscriptions {
class SubscriptionManagementPopupViewController;
}

namespace karvex::ui {
class PopupFactory;
class UIElementGroupStateManager;
}  // namespace karvex::ui

namespace karvex::menus {

class DialogPopup;
class PrivacyPolicy;

struct DeleteUserConfig : remoteconfig::ClientConfig<DeleteUserConfig, "DeleteUser"> {
    bool IsEnabled = false;

    void Describe(Fields& fields) { fields("IsEnabled", IsEnabled); }
};

/// Signs in to the store's game services through the social interactor, and then restores the cloud save found for
/// that account. Made for each press.
class AppleLogIn : public std::enable_shared_from_this<AppleLogIn> {
public:
    explicit AppleLogIn(Ref<profile::CloudSaveUI> cloudSave) : _cloudSave(std::move(cloudSave)) {}

    /// Keeps itself alive until the answer, so it must be held by a shared pointer.
    void ConnectAndRestore();
    void RestoreIfAuthenticated() const;

    /// Raised with whether the player signed in.
    Signal<bool> ConnectResult;

private:
    Ref<profile::CloudSaveUI> _cloudSave;
    core::TagLogger _logger{"sign-in-with-apple"};
};

/// Logs in to the social network and then restores the cloud save found for that account. Made for each press.
class FacebookLogIn : public std::enable_shared_from_this<FacebookLogIn> {
public:
    explicit FacebookLogIn(Ref<profile::CloudSaveUI> cloudSave) : _cloudSave(std::move(cloudSave)) {}

    /// Keeps itself alive until the answer, so it must be held by a shared pointer.
    void ConnectAndRestore();

    /// Raised with whether the player logged in.
    Signal<bool> ConnectResult;

private:
    Ref<profile::CloudSaveUI> _cloudSave;
};

/// The settings as the menus show them, with the player's accounts and privacy choices.
class MenuOptions : public Options {
public:
    static constexpr std::string_view TemplateName = "OptionsView";
    static constexpr const char* FAIL_TO_DELETE_USER_KEY = "FailToDeleteUser";
    static constexpr const char* SUCCESS_TO_DELETE_USER_KEY = "SuccessfullyDeleteUser";

    void Describe(Fields& fields) override;

    /// Takes the cloud-save popup, which shows what the cloud holds for each account, and the popups it opens from the
    /// factory. Nothing without a cloud-save popup.
    void Init(const Ref<profile::CloudSaveUI>& cloudSaveUiPopup, ui::PopupFactory& popupFactory);

    // The buttons' actions.
    void OnFacebookLogInClick();
    void OnFacebookRestorePressed();
    void OnSocialPlatformRestorePressed();
    void OnAppleIdLogInClick();
    void OnAppleIdRestoreClick();
    void OnAppleIdLogoutClick();
    void OnPressedManageSubscriptions();
    void OnStartDeleteUser();
    void PrivacyAccept();
    void PrivacyDecline();
    /// The privacy policy, then the terms of use.
    void PrivacyOpenTerms();

    // The set-up steps.
    /// The one-time wiring and the platform's layout; at every later call it returns at once.
    void AssureViewHasInitialized();
    void SetupUiForAndroid();
    /// Sign-in with Apple where the platform offers it, else Game Center; and the delete-account button.
    void SetupUiForiOS();
    void SetupUiForIOSWithAppleID();
    void SetupUiForIOSWithGameCenter();
    void SetupDeleteUserButton(bool isEnabled);
    void DisableAllSocialPlatformWidgets();
    void UpdatePrivacyPoliceUI();
    /// The copy-user-id button takes the place of the manage-subscription button while that one is hidden, else of
    /// the notification-settings button while that one is hidden.
    void AdjustCopyUserIdButton();

private:
    void OnCreate() override;
    void OnStart() override;
    void OnLateEnable() override;
    void OnWillDismiss() override;

    void UpdateAccounts();
    /// Each restore button is enabled while its account's cloud save was read from the service.
    void UpdateRestoreButtons();

    /// Shown to a Premium subscriber whose subscription has a product id.
    void UpdateManageSubscription();
    void OnContinueDeleteUser(bool confirm);
    void OnFinishDeleteUser(bool success);
    void OnSuccessDeleteUser();

    Ref<ui::UIElementGroupStateManager> _fbGroupManager;
    Ref<Button> _facebookLogInButton;
    Ref<Button> _fbRestoreButton;
    Ref<profile::UIProfileProgress> _facebookProfileProgress;
    Ref<SceneObject> _glgPlayButtons;
    Ref<Button> _glgPlayRestoreButton;
    // The store's game sign-in has one row whichever the platform, so Game Center's widgets are that row's.
    Ref<ui::UIElementGroupStateManager> _gameCenterPlatformGroupManager;
    Ref<SceneObject> _gameCenterButtons;
    Ref<Button> _gameCenterRestoreButton;
    Ref<ui::UIElementGroupStateManager> _appleIdPlatformGroupManager;
    Ref<SceneObject> _appleIdButtons;
    Ref<Button> _appleIdNotLoggedButton;
    Ref<Button> _appleIdRestoreButton;
    Ref<Button> _appleIdLogout;
    Ref<profile::UIProfileProgress> _socialProfileProgress;
    /// The game sign-in of the platform that the layout chose.
    Ref<ui::UIElementGroupStateManager> _socialPlatformGroupManager;
    Ref<Button> _socialPlatformRestoreButton;
    Ref<SceneObject> _deleteUser;
    Ref<SceneObject> _privacyAcceptButton;
    Ref<SceneObject> _privacyDeclineButton;
    Ref<SceneObject> _privacyAcceptedGroup;
    Ref<SceneObject> _privacyDeclineGroup;
    Ref<PrivacyPolicy> _privacyTermsLinkButton;

    /// Given at `Init`, with the subscription management below; none before, or when `Init` is given no cloud-save
    /// popup.
    Ref<profile::CloudSaveUI> _cloudSaveUi;
    Ref<SceneObject> _manageSubscriptionButton;
    Ref<SceneObject> _copyUserIdButton;
    std::unique_ptr<subscriptions::SubscriptionManagementPopupViewController>
        _subscriptionManagementPopupViewController;
    Ref<profilehub::WriteNameConfirmPopup> _confirmPopup;
    Ref<DialogPopup> _dialogPopup;
    bool _initialized = false;
};

}  // namespace karvex::menus
