#include "game/level/screens/win_chooser.h"
#include "game/challenges/headshot/headshot_popups.h"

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
    fields.Required("win", _win);
    fields("winWithVideo", _winWithVideo);
    fields("winWithSubscription", _winWithSubscription);
}

// The video and subscription panels may be left out of a layout that offers neither; such a window always shows the
// plain one.
std::vector<Ref<WinMission>> WinChooser::Panels() const {
    std::vector<Ref<WinMission>> panels{_win, _winWithVideo, _winWithSubscription};
    std::erase_if(panels, [](const Ref<WinMission>& panel) { return !panel; });
    return panels;
}

// The panels' buttons are connected once, when the window is made: the window shows again within a level (a screen
// presented anew), and a connection made at each show would raise Next and Retry once more for every show.
void WinChooser::OnCreate() {
    WindowView::OnCreate();
    for (const Ref<WinMission>& panel : Panels()) {
        panel->Next.Subscribe(this, &WinChooser::OnNext);
        panel->Retry.Subscribe(this, &WinChooser::OnRetry);
        panel->WatchVideo.Subscribe(this, &WinChooser::OnWatchVideo);
    }
}

// Each show switches every panel, the chosen one on and the two others off, so the panels need no switching off before.
void WinChooser::OnEnable() {
    WindowView::OnEnable();
    const Ref<WinMission> chosen = ChoosePanel();
    for (const Ref<WinMission>& panel : Panels()) panel->GetSceneObject().SetActive(panel == chosen);
}

Ref<WinMission> WinChooser::ChoosePanel() {
    ads::FinishLevelRewardVideoInteractor& video = App::FinishLevelRewardVideoInteractor();
    video.OnMissionWin();
    // Asked only where there is a panel to offer it on: the question marks the offer as made.
    if (_winWithVideo && video.ShouldPresent()) return _winWithVideo;
    const Ref<campaign::LevelData> level = LevelController::Data();
    if (!_winWithSubscription || !level || !level->IsRepetition()) return _win;
    const auto& subscription = App::SinglePlayerSubscriptionInteractor();
    return subscription.IsEnabled() && !subscription.IsSubscriber() ? _winWithSubscription : _win;
}

// The service's own entry takes no window, so the window disables its video button before handing the press over.
void WinChooser::OnWatchVideo() {
    DisableVideoButton();
    App::FinishLevelRewardVideoInteractor().OnWatchVideoPressed();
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
    if (_winWithVideo) _winWithVideo->DisableVideoButton();
}

void WinChooser::EnableVideoButton() {
    if (_winWithVideo) _winWithVideo->EnableVideoButton();
}

WinChooserScreenViewController::WinChooserScreenViewController(const ui::ScreenViewControllerInput& input)
    : SideBarScreenViewController(menus::MenusScreen::MissionWon, input, Fade::Regular),
      _winChooserView(input.WindowRepository->Get<WinChooser>()) {
    // The side-bar base adds the in-game top bar of the current mode and then the level's fade window, and shows and
    // dismisses the regular screen fade around the screen's own present and dismiss. The won window goes between the
    // two.
    AddWindowViewAfterTopBar(_winChooserView);
    // The piggy bank's card and the headshot challenge's stand side by side at the left of the side bar, each where
    // its own layout puts it, so the screen stacks no mini cards from the top as the menus' screens do.
    AddWindowView(
        input.WindowRepository->Get<offers::NewPiggyBankMiniCard>("offers/piggybank/NewPiggyBankMiniCardWon"));
    _headshotChallenge = std::make_shared<challenges::HeadshotChallengeEndLevelViewController>(input);
    AddWindowViewController(_headshotChallenge);
}

// The side-bar base dismisses the fade before its view controllers, and starts it before presenting them, the other
// way round from this screen's own steps; all of it happens within the one frame, so the player sees the same.
void WinChooserScreenViewController::OnDismiss() {
    SideBarScreenViewController::OnDismiss();
    _headshotChallenge->Dispose();
}

void WinChooserScreenViewController::OnPresent() {
    SideBarScreenViewController::OnPresent();
    // Outside a campaign level (a scene opened on its own) the panel counts an empty reward.
    economy::RewardInfo rewards;
    if (const Ref<campaign::LevelData> level = LevelController::Data()) {
        // The first win has already lowered the mission's reward to that of a replay.
        rewards = level->NumberOfWins() == 1 ? level->BaseMissionReward() : level->MissionReward();
    }
    _winChooserView->SetInfo(LevelController::Instance()->GetWinMessage(), rewards);
    _headshotChallenge->Show();
}

}  // namespace karvex::level
