#include "game/level/screens/win_chooser.h"
#include "game/challenges/headshot/headshot_popups.h"

#include "framework/ui/popups/ui_bg_fade_window_view.h"
#include "framework/ui/windows/window_factory.h"
#include "game/ads/finish_level_reward_video_interactor.h"
#include "game/app/app.h"
#include "game/campaign/model/level_data.h"
#include "game/level/controller/level_controller.h"
#include "game/level/screens/win_mission.h"
#include "game/menus/menus_screen.h"
#include "game/offers/piggybank/new_piggy_bank_mini_card.h"
#include "game/subscriptions/subscription_interactors.h"

namespace karvex::level {

KARVEX_COMPONENT(WinChooser);

void WinChooser::Describe(Fields& fields) {
    WindowView::Describe(fields);
    fields.Required("winWithVideo", _winWithVideo);
    fields.Required("win", _win);
    fields.Required("winWithSubscription", _winWithSubscription);
}

std::vector<Ref<WinMission>> WinChooser::Panels() const {
    return {_win, _winWithVideo, _winWithSubscription};
}

// The panels' buttons are connected once, when the window is made, and not at each show: the window shows again
// within a level (a screen presented anew), and a connection made at each show would raise Next and Retry once more
// for every show. They end with the window.
void WinChooser::OnCreate() {
    WindowView::OnCreate();
    for (const Ref<WinMission>& panel : Panels()) {
        panel->Next.Subscribe(this, &WinChooser::OnNext);
        panel->Retry.Subscribe(this, &WinChooser::OnRetry);
    }
}

void WinChooser::OnWillShow() {
    WindowView::OnWillShow();
    for (const Ref<WinMission>& panel : Panels()) panel->GetSceneObject().SetActive(false);
}

void WinChooser::OnEnable() {
    WindowView::OnEnable();
    ChoosePanel()->GetSceneObject().SetActive(true);
}

Ref<WinMission> WinChooser::ChoosePanel() {
    ads::FinishLevelRewardVideoInteractor& video = App::FinishLevelRewardVideoInteractor();
    video.OnMissionWin();
    if (video.ShouldPresent()) return _winWithVideo;
    const Ref<campaign::LevelData> level = LevelController::Data();
    if (!level || !level->IsRepetition()) return _win;
    const auto& subscription = App::SinglePlayerSubscriptionInteractor();
    return subscription.IsEnabled() && !subscription.IsSubscriber() ? _winWithSubscription : _win;
}

void WinChooser::SetInfo(const std::string& winMessage, const economy::RewardInfo& rewards) {
    for (const Ref<WinMission>& panel : Panels()) panel->SetInfo(winMessage, rewards);
}

void WinChooser::InternalLockButtons(bool locked) const {
    for (const Ref<WinMission>& panel : Panels()) panel->LockButtons(locked);
}

WinChooser::LockTask WinChooser::LockButtons() {
    InternalLockButtons(true);
    return _lockButtonsBarrier.Create();
}

void WinChooser::UnlockButtons(LockTask task) {
    if (_lockButtonsBarrier.Finish(task)) InternalLockButtons(false);
}

void WinChooser::DisableVideoButton() {
    _winWithVideo->DisableVideoButton();
}

void WinChooser::EnableVideoButton() {
    _winWithVideo->EnableVideoButton();
}

// The side-bar base adds the in-game top bar of the current mode; the fade is this screen's own, so that it shows
// after the screen's view controllers are presented and goes after they are dismissed.
WinChooserScreenViewController::WinChooserScreenViewController(const ui::ScreenViewControllerInput& input)
    : SideBarScreenViewController(menus::MenusScreen::MissionWon, input, Fade::None),
      _fadeBg(input.WindowRepository()->GetPreloaded<ui::UiBgFadeWindowView>()),
      _winChooserView(input.WindowRepository()->GetPreloaded<WinChooser>()) {
    AddWindowView(_winChooserView);
    AddWindowView(_fadeBg);
    AddWindowView(input.WindowRepository()->GetPreloaded<offers::NewPiggyBankMiniCard>());
    // Its view controller adds the headshot challenge's mini card.
    _headshotChallengeEndLevelViewController =
        std::make_shared<challenges::HeadshotChallengeEndLevelViewController>(input);
    AddWindowViewController(_headshotChallengeEndLevelViewController);
    // The piggy bank's card, then the headshot challenge's, stacked down from the top of the side column.
    _miniCards.emplace(Windows(), menus::MiniCardPosition::Top, false);
}

Ref<LevelController> WinChooserScreenViewController::levelController() {
    return LevelController::Instance();
}

void WinChooserScreenViewController::OnPresent() {
    SideBarScreenViewController::OnPresent();
    _fadeBg->ShowFadeForScreenRegular();
    _miniCards->OnPresent();
    // Outside a campaign level (a scene opened on its own) the panel counts an empty reward.
    economy::RewardInfo rewards;
    if (const Ref<campaign::LevelData> level = LevelController::Data()) {
        // The first win has already lowered the mission's reward to that of a replay.
        rewards = level->NumberOfWins() == 1 ? level->BaseMissionReward() : level->MissionReward();
    }
    _winChooserView->SetInfo(levelController()->GetWinMessage(), rewards);
    _headshotChallengeEndLevelViewController->Show();
}

void WinChooserScreenViewController::OnDismiss() {
    SideBarScreenViewController::OnDismiss();
    _fadeBg->DismissFadeScreen();
    _miniCards->OnDismiss();
    _headshotChallengeEndLevelViewController->Dispose();
}

}  // namespace karvex::level
