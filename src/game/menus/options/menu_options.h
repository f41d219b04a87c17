#pragma once

#include "framework/remoteconfig/typed_config.h"
#include "game/menus/options/options.h"

namespace karvex {
class Button;
}

namespace karvex::profile {
class CloudSaveUI;
class UIProfileProgress;
}  // namespace karvex::profile

namespace karvex::ui {
class PopupFactory;
}

namespace karvex::menus {

struct DeleteUserConfig : remoteconfig::ClientConfig<DeleteUserConfig, "DeleteUser"> {
    bool IsEnabled = false;

    void Describe(Fields& fields) { fields("IsEnabled", IsEnabled); }
};

/// The settings as the menus show them, with the player's accounts and privacy choices.
// TODO(profilehub): the button that logs in to Facebook and then restores (FacebookLogIn).
// TODO(platform): the buttons that sign in to the platform's game service and out of it (AppleLogIn).
// TODO(subscriptions): the button that manages a subscription.
class MenuOptions : public Options {
public:
    static constexpr std::string_view TemplateName = "OptionsView";

    void Describe(Fields& fields) override;

private:
    /// An account that the player is logged in to, with what the cloud holds for it.
    struct AccountRow {
        void Describe(Fields& fields);
        void Refresh(bool isLoggedIn) const;

        Ref<SceneObject> row;
        Ref<Button> restoreButton;
        Ref<profile::UIProfileProgress> profileProgress;
    };

    void OnCreate() override;
    void OnLateEnable() override;
    ui::PopupFactory& Popups() const;

    void UpdateAccounts();
    void OnFacebookRestorePressed();
    void OnFacebookLogoutPressed();
    void OnSocialPlatformRestorePressed();
    void OnCopyUserIdPressed();

    void UpdatePrivacyPoliceUI();
    void PrivacyAccept();
    void PrivacyDecline();

    void OnStartDeleteUser();
    void OnContinueDeleteUser(bool confirm);
    void OnFinishDeleteUser(bool success);

    AccountRow _facebook;
    AccountRow _socialPlatform;
    Ref<SceneObject> _deleteUser;
    Ref<SceneObject> _privacyAcceptButton;
    Ref<SceneObject> _privacyDeclineButton;
    Ref<SceneObject> _privacyAcceptedGroup;
    Ref<SceneObject> _privacyDeclineGroup;

    Ref<profile::CloudSaveUI> _cloudSaveUi;
};

}  // namespace karvex::menus
