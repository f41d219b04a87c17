#include "game/menus/options/options.h"

#include "base/guard.h"
#include "engine/device/device.h"
#include "engine/sdk/sdk.h"
#include "engine/sdk/social.h"
#include "engine/widgets/controls/toggle.h"
#include "engine/widgets/label.h"
#include "framework/core/app/build_info.h"
#include "framework/core/app/haptic_shooter.h"
#include "framework/core/app/runtime_info.h"
#include "framework/platform/social/social_interactor.h"
#include "framework/platform/social/social_platform.h"
#include "framework/ui/controls/two_state_ui.h"
#include "framework/ui/popups/popup_closure_policy.h"
#include "game/app/app.h"
#include "game/compliance/blood_disabler.h"
#include "game/compliance/parental_config.h"
#include "game/graphics/quality/karvex_quality_settings.h"
#include "game/profilehub/facebook.h"
#include "game/support/support.h"

namespace karvex::menus {

using compliance::ParentalConfig;
using core::RuntimeInfo;

KARVEX_COMPONENT(Options);
KARVEX_REGISTER(ui::PopupClosureWithOutsideClickPolicy::AllowDismiss(typeid(Options)));

void Options::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields.Required("_audioToggle", _audioToggle);
    fields.Required("_musicToggle", _musicToggle);
    fields.Required("_bloodToggle", _bloodToggle);
    fields.Required("_invertYToggle", _invertYToggle);
    fields.Required("_hapticFeedbackToggle", _hapticFeedbackToggle);
    fields.Required("_controlTouchButton", _controlTouchButton);
    fields.Required("_controlAccelButton", _controlAccelButton);
    fields.Required("_hapticFeedbackGroup", _hapticFeedbackGroup);
    fields.Required("_graphicsQualityButtonsGroup", _graphicsQualityButtonsGroup);
    fields.Required("_touchControlsGroup", _touchControlsGroup);
    fields.Required("_customerSupportButton", _customerSupportButton);
    fields.Required("_notificationSettingsButton", _notificationSettingsButton);
    fields.Method("OnPressedNotificationSettings", &Options::OnPressedNotificationSettings);
    fields.Required("_musicFade", _musicFade);
    fields.Required("_noTiltSensor", _noTiltSensor);
    fields.Required("_versionLabel", _versionLabel);
    fields.Required("_labelGraphics", _labelGraphics);
    fields("_qualityLevelsText", _qualityLevelsText);
    fields.Required("glgPlayPlatformGroupManager", _glgPlayPlatformGroupManager);
    fields.Method("OnSelectControlTouch", &Options::OnSelectControlTouch);
    fields.Method("OnSelectControlAccel", &Options::OnSelectControlAccel);
    fields.Method("OnCicleGraphics", &Options::OnCicleGraphics);
    fields.Method("OnCustomerSupportPressed", &Options::OnCustomerSupportPressed);
    fields.Method("OnGoogleConnect", &Options::OnGoogleConnect);
    fields.Method("OnGooglePlayLogoutPressed", &Options::OnGooglePlayLogoutPressed);
    fields.Method("OnFacebookLogoutPressed", &Options::OnFacebookLogoutPressed);
}

void Options::OnCreate() {
    PopupView::OnCreate();
    DisableBloodIfItShould();
    // Without the support service there is no help centre for the button to open.
    _customerSupportButton->SetActive(App::CustomerSupport().IsAvailable());
    // Tilt aiming on a machine that cannot measure tilt would leave the player unable to aim at all.
    _controlAccelButton->SetInteractable(Device::HasTiltSensor());
    _noTiltSensor->SetActive(!Device::HasTiltSensor());
    FollowToggles();
    // Whatever signs the player in or out, here or elsewhere, the game-service row shows it.
    App::SocialInteractor().OnAuthenticationChanged().Subscribe(this, [this](bool) { ShowSocialUserAuthenticated(); });
}

void Options::DisableBloodIfItShould() {
    // For good: the rule does not change while the game runs.
    if (!App::BloodDisabler().ShouldDisable()) return;
    if (Transform* row = _bloodToggle->GetTransform().ParentPointer()) row->GetSceneObject().SetActive(false);
}

// Our toolkit's toggles each report their own change rather than naming the changed one as a group's current toggle,
// so each hands itself to the shared handler.
void Options::FollowToggles() {
    for (const Ref<Toggle>& toggle :
         {_audioToggle, _musicToggle, _bloodToggle, _invertYToggle, _hapticFeedbackToggle}) {
        Toggle* changed = toggle.Get();
        toggle->ValueChanged.Subscribe(this, [this, changed](bool) { ToggleModified(*changed); });
    }
}

void Options::ToggleModified(Toggle& toggle) {
    if (!_started) return;
    const bool on = toggle.IsOn();
    if (&toggle == _audioToggle.Get()) {
        App::SetAudioEnabled(on);
    } else if (&toggle == _musicToggle.Get()) {
        App::SetMusicEnabled(on);
    } else if (&toggle == _bloodToggle.Get()) {
        ParentalConfig::SetBloodOn(on);
    } else if (&toggle == _invertYToggle.Get()) {
        App::SetInvertYAxis(on);
    } else if (&toggle == _hapticFeedbackToggle.Get()) {
        App::HapticShooter().SetIsEnabled(on);
    }
    UpdateMusicToggle();
}

void Options::OnStart() {
    ShowVersionOnFooter();
    _started = true;
}

// The window base's activation step runs first, as for every popup: it fits the popup to the safe area and starts the
// back-key watch that closes it.
void Options::OnEnable() {
    PopupView::OnEnable();
    _notificationSettingsButton->SetActive(App::TurnOnNotificationsOfferInteractor().ShouldEnableOptionsButton());
    _audioToggle->SetIsOnWithoutNotify(App::AudioEnabled());
    _musicToggle->SetIsOnWithoutNotify(App::MusicEnabled());
    _bloodToggle->SetIsOnWithoutNotify(ParentalConfig::BloodOn());
    _invertYToggle->SetIsOnWithoutNotify(App::InvertYAxis());
    _hapticFeedbackToggle->SetIsOnWithoutNotify(App::HapticShooter().IsEnabled());
    UpdateMusicToggle();
    _selectedGraphics = App::Quality().CurrentBaseQuality();
    UpdateLevelGraphics();
    _touchControlsGroup->SetActive(true);
    _graphicsQualityButtonsGroup->SetActive(!RuntimeInfo::IsChineseCompliant() && !RuntimeInfo::IsAmazon());
    _hapticFeedbackGroup->SetActive(core::HapticShooter::IsAvailable());
    // No grid is told to reposition: the rows stand in columns that lay out only their shown children, at once.
    UpdateControlType();
    ShowSocialUserAuthenticated();
}

void Options::OnDisable() {
    PopupView::OnDisable();
    // Disabled as the game shuts down, the popup may outlive the app; a quality left as it was is not set again.
    if (!App::IsValid() || _selectedGraphics == App::Quality().CurrentBaseQuality()) return;
    App::Quality().SetQuality(_selectedGraphics, true);
    App::Quality().TrySetPersistedQuality(_selectedGraphics, true);
}

void Options::ShowVersionOnFooter() {
    const std::string version = core::BuildInfo::AppVersion();
    const std::string build = core::BuildInfo::BuildNumber();
    _versionLabel->GetSceneObject().SetActive(!version.empty());
    _versionLabel->SetText((RuntimeInfo::IsChineseCompliant() ? "" : "v") + version +
                           (build.empty() ? "" : " (" + build + ")"));
}

void Options::UpdateMusicToggle() {
    _musicFade->SetActive(!App::AudioEnabled());
    _musicToggle->SetInteractable(App::AudioEnabled());
}

void Options::UpdateControlType() {
    _controlTouchButton->SetIsOnWithoutNotify(App::UseTouchControl());
    _controlAccelButton->SetIsOnWithoutNotify(!App::UseTouchControl());
}

void Options::UpdateLevelGraphics() {
    _labelGraphics->SetKey(_qualityLevelsText.at(static_cast<std::size_t>(_selectedGraphics)));
}

void Options::SelectControl(bool useTouch) {
    App::SetUseTouchControl(useTouch);
    UpdateControlType();
    App::SaveGame();
}

void Options::OnCicleGraphics() {
    _selectedGraphics =
        App::Quality().TryGetIncreasedQuality(_selectedGraphics).value_or(graphics::KarvexBaseQuality::Low);
    UpdateLevelGraphics();
}

void Options::OnPressedNotificationSettings() {
    support::Notifications::OpenSettings();
}

void Options::OnCustomerSupportPressed() {
    App::CustomerSupport().ShowHelpcenter();
}

bool Options::SocialUserAuthenticated() {
    const platform::PlayGamesPlatform& playGames = platform::PlayGamesPlatform::Instance();
    return platform::Social::IsActive(playGames) ? playGames.IsAuthenticated()
                                                 : platform::Social::Active().IsAuthenticated();
}

void Options::ShowSocialUserAuthenticated() {
    _glgPlayPlatformGroupManager->SetState(SocialUserAuthenticated());
}

void Options::OnGoogleConnect() {
    if (SocialUserAuthenticated()) {
        GooglePlaySignOut();
        return;
    }
    App::SocialConnect(Guard(this, [this](bool signedIn) { _glgPlayPlatformGroupManager->SetState(signedIn); }));
}

void Options::GooglePlaySignOut() {
    if (!platform::Social::IsActive(platform::PlayGamesPlatform::Instance())) return;
    // Through the interactor, so that the cloud save and the other views hear of it.
    App::SocialInteractor().SignOut({});
    _glgPlayPlatformGroupManager->SetState(false);
}

void Options::OnGooglePlayLogoutPressed() {
    App::SocialInteractor().SignOut({});
}

void Options::OnFacebookLogoutPressed() {
    App::Facebook().Logout();
}

}  // namespace karvex::menus
