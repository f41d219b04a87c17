#include "game/level/screens/lost_mission.h"
#include "game/challenges/headshot/headshot_popups.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/input/input.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/label.h"
#include "framework/localization/numbers.h"
#include "game/app/app.h"
#include "game/compliance/blood_disabler.h"
#include "game/home/topbar/top_bar_view_controller.h"
#include "game/level/screens/game_ui_control.h"
#include "game/menus/menus_screen.h"
#include "game/profile/profile.h"
#include "game/store/buyable.h"
#include "game/store/panel/buy_panel.h"

namespace karvex::level {

KARVEX_COMPONENT(LostMission);

void LostMission::Describe(Fields& fields) {
    WindowView::Describe(fields);
    fields.Required("_message", _message);
    fields.Required("_tip", _tip);
    fields("_loseSound", _loseSound);
    fields("_loseLocalizedSounds", _loseLocalizedSounds);
    fields.Required("_bloodyScreen", _bloodyScreen);
    fields("_fade", _fade);
    // The two Retry buttons, "_retryButton" and "_retryButtonNoEnergy", are described and switched by the helper that
    // the pause window shares.
    _retryButtons.Describe(fields);
    fields("_quitButton", _quitButton);
    fields.Required("_upgradeButton", _upgradeButton);
    fields.Required("_skipButton", _skipButton);
    fields.Required("_skipPriceLabel", _skipPriceLabel);
    fields("_screenManager", _screenManager);
    fields.Method("OnMenu", &LostMission::OnMenu);
    fields.Method("OnRetry", &LostMission::OnRetry);
    fields.Method("OnUpgrade", &LostMission::OnUpgrade);
    fields.Method("OnSkip", &LostMission::OnSkip);
}

void LostMission::SetInfo(const std::string& message, const std::string& tipMessage, bool shouldOverride) {
    if (shouldOverride || _message->Text().empty()) _message->SetText(message);
    if (!tipMessage.empty()) _tip->SetText(tipMessage);
}

void LostMission::ShowBlood(bool show) {
    _bloodyScreen->SetActive(show && !App::BloodDisabler().ShouldDisable());
}

void LostMission::ShowUpgradeButton(bool show) {
    _upgradeButton->SetActive(show && !IsTutorialBlockingMenus());
}

void LostMission::ShowSkipButton(store::IBuyable& skipStoreItem) {
    _skipButton->SetActive(true);
    if (const Ref<store::BuyPanel> panel = BuyPanel()) {
        panel->Set(Ref<store::IBuyable>(&skipStoreItem), 1, store::BuyPanel::Options::All, Alignment{0.5F, 0.5F}, 0,
                   false);
    }
    const auto cost = skipStoreItem.SoftCurrencyCost();
    // Grouped by the language's rule, as every amount on screen is: the game's text check refuses an amount of four
    // digits shown ungrouped.
    _skipPriceLabel->SetText(cost ? localization::Number(*cost) : "");
}

Ref<store::BuyPanel> LostMission::BuyPanel() const {
    return _skipButton->GetComponent<store::BuyPanel>();
}

void LostMission::OnEnable() {
    WindowView::OnEnable();
    // A window enabled while the application shuts down, or in a scene loaded without it, has no switches or profile.
    // The music switch decides here, not the sound switch that the won screen asks.
    if (App::IsValid() && App::MusicEnabled()) {
        const core::AudioClipInfo sound = _loseLocalizedSounds.GetLocalizedSound(_loseSound);
        if (sound.Clip()) GetOrAddComponent<AudioSource>().PlayOneShot(sound.Clip(), sound.Volume());
    }
    UpdateUI();
    if (App::IsValid()) App::User().EnergyChanged.Subscribe(this, &LostMission::OnEnergyChanged);
}

void LostMission::OnDisable() {
    UnsubscribeEnergy();
    WindowView::OnDisable();
}

void LostMission::OnWillDismiss() {
    UnsubscribeEnergy();
    WindowView::OnWillDismiss();
}

void LostMission::UnsubscribeEnergy() {
    if (App::IsValid()) App::User().EnergyChanged.Unsubscribe(this, &LostMission::OnEnergyChanged);
}

void LostMission::OnEnergyChanged(int, int) {
    UpdateUI();
}

void LostMission::OnUpdate() {
    if (!Input::KeyDown(Key::Escape)) return;
    // A window laid out outside a level's interface has no screen manager, and no popups to wait for.
    if (!_screenManager || !_screenManager->IsShowingPopup()) Menu();
}

FailMissionScreenViewController::FailMissionScreenViewController(const ui::ScreenViewControllerInput& input)
    : SideBarScreenViewController(menus::MenusScreen::MissionFail, input, Fade::Lost),
      _failMissionView(input.WindowRepository()->GetPreloaded<LostMission>()) {
    _topbarViewController->ToggleAllButtonsOff();
    // Between the top bar and the level's fade, which the side-bar base has added.
    AddWindowViewAfterTopBar(_failMissionView);
    // Its view controller adds the headshot challenge's mini card, which the screen's mini cards then stack.
    _headshotChallengeEndLevelViewController =
        std::make_shared<challenges::HeadshotChallengeEndLevelViewController>(input);
    AddWindowViewController(_headshotChallengeEndLevelViewController);
    _miniCards.emplace(Windows(), menus::MiniCardPosition::Top, false);
}

void FailMissionScreenViewController::SetFailMessage(const std::string& failMessage, const std::string& tip,
                                                     bool shouldOverride) {
    _failMissionView->SetInfo(failMessage, tip, shouldOverride);
}

void FailMissionScreenViewController::SetUpgradeButtonActive(bool active) {
    _failMissionView->ShowUpgradeButton(active);
}

void FailMissionScreenViewController::SetBloodActive(bool active) {
    _failMissionView->ShowBlood(active);
}

void FailMissionScreenViewController::OnFadeStarted() {
    // The headshot challenge decides what it shows once the lost level's fade has begun, before the screen's view
    // controllers are presented.
    _headshotChallengeEndLevelViewController->Show();
    _miniCards->OnPresent();
}

void FailMissionScreenViewController::OnFadeDismissed() {
    _miniCards->OnDismiss();
    _headshotChallengeEndLevelViewController->Dispose();
}

}  // namespace karvex::level
