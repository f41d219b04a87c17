#include "game/achievements/loginrewards/login_rewards_popup_view_controller.h"

#include <algorithm>

#include "base/guard.h"
#include "engine/device/preferences.h"
#include "engine/scene/global.h"
#include "framework/localization/localization.h"
#include "framework/ui/popups/loading_and_error_popup_factory.h"
#include "framework/ui/popups/popup_factory.h"
#include "framework/ui/popups/popups_manager.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "game/achievements/loginrewards/login_rewards_views.h"
#include "game/app/app.h"
#include "game/menus/menus_screen.h"
#include "game/store/packstore/screens/pack_store_screens.h"

namespace karvex::achievements {

using localization::Localization;

namespace {

struct PopupState {
    LoginRewardsPopupViewController* instance = nullptr;
    bool isShowing = false;
    Signal<> dismissed;
};

Global<PopupState> state;

std::string MissedDayKey(const LoginReward& track) {
    return track.type + "::" + track.id;
}

}  // namespace

LoginRewardsPopupViewController* LoginRewardsPopupViewController::Instance() {
    return state->instance;
}
bool LoginRewardsPopupViewController::IsShowing() {
    return state->isShowing;
}
Signal<>& LoginRewardsPopupViewController::Dismissed() {
    return state->dismissed;
}

LoginRewardsPopupViewController::LoginRewardsPopupViewController(std::unique_ptr<LoginRewardsController> controller,
                                                                 ui::ScreenViewPresenter& screenViewPresenter,
                                                                 ui::PopupFactory& popupFactory)
    : _logger({"login-rewards-popup"}),
      _controller(std::move(controller)),
      // The factory keys its popups by their view's class, with no accessor per popup: this is its lazy reference to
      // the template "LoginRewardsPopupView".
      _loginRewardsLazyPopupView(popupFactory.GetLazy<LoginRewardsPopupView>()),
      _screenViewPresenter(screenViewPresenter),
      _popupFactory(popupFactory) {
    _controller->OnShowPopup.Subscribe(this, &LoginRewardsPopupViewController::InitializePopup);
    _controller->OnTriggerPopup.Subscribe(this, &LoginRewardsPopupViewController::CheckIfShouldShowPopup);
    _controller->OnMetagameDisconnected.Subscribe(this, &LoginRewardsPopupViewController::Dismiss);
    state->instance = this;
}

LoginRewardsPopupViewController::~LoginRewardsPopupViewController() {
    Dispose();
}

void LoginRewardsPopupViewController::Dispose() {
    // The set-up that made it disposes it, and its destructor does again: the controller is let go once.
    if (_disposed) return;
    _disposed = true;
    // Every subscription that lives while the popup is open, the controller's OnClosePopup among them: a popup still
    // open at disposal must not call back into a controller that is gone.
    UnregisterEvents();
    _controller->OnShowPopup.UnsubscribeAll(this);
    _controller->OnTriggerPopup.UnsubscribeAll(this);
    _controller->OnMetagameDisconnected.UnsubscribeAll(this);
    _controller->Dispose();
    // A later instance has taken the place already; this one only gives it up if it still holds it. A popup let go of
    // while it was open (its menus unloaded under it) no longer counts as up: the popup manager would otherwise hold
    // every other popup back for the rest of the run.
    if (state->instance == this) {
        state->instance = nullptr;
        state->isShowing = false;
    }
}

std::vector<ViewInfo> LoginRewardsPopupViewController::CreateAllViewsInfo() const {
    std::vector<ViewInfo> views;
    for (const LoginReward& track : _controller->GetLoginRewards()) {
        // The popup keys its tabs by track type, so an answer that gives two tracks one type (which the server
        // should not send) would build two buttons over one tab: the second is left out.
        if (std::any_of(views.begin(), views.end(),
                        [&](const ViewInfo& view) { return view.loginRewardsType == track.type; }))
            continue;
        if (auto view = _controller->ParseLoginRewardsData(&track, true)) views.push_back(std::move(*view));
    }
    return views;
}

void LoginRewardsPopupViewController::InitializePopup() {
    const std::vector<ViewInfo> views = CreateAllViewsInfo();
    if (views.empty()) return;
    state->isShowing = true;
    RegisterEvents();
    _selectedLoginRewards = views.front().loginRewardsType;
    PopupView()->InitUi(views, 0);
    UpdateNotificationPopup();
}

void LoginRewardsPopupViewController::CheckIfShouldShowPopup() {
    if (state->isShowing) {
        ReinitPopup();
    } else if (_controller->GetAllNotificationsForLoginRewards() > 0 && app::App::PopupsManager().MayShowPopup(true)) {
        InitializePopup();
    }
}

void LoginRewardsPopupViewController::ReinitPopup() {
    const std::vector<ViewInfo> views = CreateAllViewsInfo();
    // Every track ended: nothing is left to select.
    if (!_controller->CanShowPopup() || views.empty()) {
        Dismiss();
        return;
    }
    UnregisterEvents();
    RegisterEvents();
    PopupView()->InitUi(views, 0);
    if (!_controller->GetLoginRewardByType(_selectedLoginRewards))
        _selectedLoginRewards = views.front().loginRewardsType;
    ChangeTab(_selectedLoginRewards);
}

void LoginRewardsPopupViewController::ChangeTab(const std::string& newSelectedLoginRewards) {
    _selectedLoginRewards = newSelectedLoginRewards;
    const std::optional<ViewInfo> view = _controller->ParseLoginRewardsData(newSelectedLoginRewards);
    // A type that no track has any more (a check-in took it away) has no view: the tabs stay as they were.
    if (!view) return;
    PopupView()->SelectTab(*view);
    PopupView()->SetTimer(*view);
    UpdateNotificationPopup();
    CheckAndShowMissedRewardPopup();
}

void LoginRewardsPopupViewController::UpdateNotificationPopup() {
    const std::vector<ViewInfo> views = CreateAllViewsInfo();
    _closeButtonEnabled =
        std::none_of(views.begin(), views.end(), [](const ViewInfo& view) { return view.canCollect; });
    PopupView()->UpdateCloseButtonState(_closeButtonEnabled);
    PopupView()->UpdateUiNotifications(views);
}

bool LoginRewardsPopupViewController::MissedPopupWasAlreadyShownForTheLoginReward(const LoginReward& loginReward) {
    return Preferences::GetInt(MissedDayKey(loginReward)) == 1;
}

bool LoginRewardsPopupViewController::HasOnlyHardCurrencyOnTrack(const std::string& loginRewardsType) const {
    const LoginReward* track = _controller->GetLoginRewardByType(loginRewardsType);
    if (!track) return true;
    return std::all_of(track->rewards.begin(), track->rewards.end(),
                       [](const Track& day) { return day.reward.HasGemsRewards(); });
}

void LoginRewardsPopupViewController::CheckAndShowMissedRewardPopup() {
    const LoginReward* track = _controller->GetLoginRewardByType(_selectedLoginRewards);
    // No track of that type, or one without days: no Missed day to tell of, and no last day to show.
    if (!track || track->rewards.empty()) return;
    if (!_controller->GetLoginRewardsTrackByStatus(_selectedLoginRewards, LoginRewardsStatus::Missed)) return;
    if (MissedPopupWasAlreadyShownForTheLoginReward(*track) || !HasOnlyHardCurrencyOnTrack(_selectedLoginRewards))
        return;
    Preferences::SetInt(MissedDayKey(*track), 1);
    if (!_loginRewardsMissedDayPopupView) {
        _loginRewardsMissedDayPopupView =
            _popupFactory.GetViewSpawner().InstantiateView<LoginRewardsMissedDayPopupView>(
                PopupView()->MissedDayPopupTemplate());
    }
    _loginRewardsMissedDayPopupView->InitAndShow(static_cast<int>(track->rewards.size()),
                                                 RewardDataViewInfo(track->rewards.back()));
}

std::pair<bool, LoginReward*> LoginRewardsPopupViewController::GetNextLoginRewardsToShow() const {
    for (LoginReward& track : _controller->GetLoginRewards()) {
        const bool collectable = _controller->CanCollect(track.type);
        if (HasOnlyHardCurrencyOnTrack(track.type) ? collectable || track.isLocked : collectable) return {true, &track};
    }
    return {false, nullptr};
}

void LoginRewardsPopupViewController::OnCollectUnlockButton() {
    if (_isClaiming) return;
    if (_controller->CanCollect(_selectedLoginRewards)) {
        _isClaiming = true;
        LoadingErrorPopupView()->ShowLoading(true);
        CollectPrize();
    } else if (const LoginReward* track = _controller->GetLoginRewardByType(_selectedLoginRewards);
               track && track->isLocked) {
        _controller->ShowSpecialOfferPopup();
    }
}

void LoginRewardsPopupViewController::CollectPrize() {
    // Nothing sent, so no answer will clear the claim: it is cleared here, or the button would stay dead.
    if (!_controller->CanCollect(_selectedLoginRewards)) {
        _isClaiming = false;
        return;
    }
    _controller->ClaimLoginReward(_selectedLoginRewards, Guard(this, [this](bool success) {
                                      if (success) {
                                          LoadingErrorPopupView()->Dismiss(false);
                                      } else {
                                          LoadingErrorPopupView()->ShowError(Localization::Get("ResponseErrorTitle"),
                                                                             Localization::Get("ResponseErrorMessage"),
                                                                             "");
                                      }
                                      _isClaiming = false;
                                  }));
}

void LoginRewardsPopupViewController::OnShowSpecialOffer() {
    _controller->ClosePopup();
    const auto presented = _screenViewPresenter.PresentScreenViewController(menus::MenusScreen::PacksStore);
    // The tabbed store sells the locked track's unlock among the offers of the moment, not on its special tab, which
    // holds only the vault and the piggy bank.
    if (const auto store = std::dynamic_pointer_cast<store::PackStoreWithTabsViewController>(presented))
        store->SetTab(store::Category::FixedOffers);
}

void LoginRewardsPopupViewController::PlayingRewardsIsDone() {
    const auto [found, track] = GetNextLoginRewardsToShow();
    ChangeTab(found ? track->type : _selectedLoginRewards);
    CheckAndShowMissedRewardPopup();
}

void LoginRewardsPopupViewController::ClosePopup() {
    if (_closeButtonEnabled) Dismiss();
}

void LoginRewardsPopupViewController::Dismiss() {
    state->isShowing = false;
    // A factory that can no longer make the popup (its canvas went with the scene) gives none to dismiss.
    if (const Ref<LoginRewardsPopupView> view = PopupView()) view->Dismiss(false);
    // Before the popup manager hears of it: it may open the popup again at once, with a day still to collect, and
    // those subscriptions are the reopened popup's own.
    UnregisterEvents();
    state->dismissed();
}

void LoginRewardsPopupViewController::RegisterEvents() {
    const Ref<LoginRewardsPopupView> view = PopupView();
    view->OnCollectUnlockButtonClick.Subscribe(this, &LoginRewardsPopupViewController::OnCollectUnlockButton);
    view->OnNavClickButton.Subscribe(this, &LoginRewardsPopupViewController::OnButtonNavChange);
    view->OnClickCloseButton.Subscribe(this, &LoginRewardsPopupViewController::ClosePopup);
    _controller->OnDonePlayingRewards.Subscribe(this, &LoginRewardsPopupViewController::PlayingRewardsIsDone);
    _controller->OnClosePopup.Subscribe(this, &LoginRewardsPopupViewController::Dismiss);
    _controller->OnShowSpecialOffer.Subscribe(this, &LoginRewardsPopupViewController::OnShowSpecialOffer);
}

void LoginRewardsPopupViewController::UnregisterEvents() {
    if (_loginRewardsLazyPopupView.Initialized()) {
        if (const Ref<LoginRewardsPopupView> view = PopupView()) {
            view->OnCollectUnlockButtonClick.UnsubscribeAll(this);
            view->OnNavClickButton.UnsubscribeAll(this);
            view->OnClickCloseButton.UnsubscribeAll(this);
        }
    }
    _controller->OnDonePlayingRewards.UnsubscribeAll(this);
    _controller->OnClosePopup.UnsubscribeAll(this);
    _controller->OnShowSpecialOffer.UnsubscribeAll(this);
}

Ref<ui::ILoadingAndErrorPopup> LoginRewardsPopupViewController::LoadingErrorPopupView() const {
    return ui::LoadingAndErrorPopupFactory::GetLoadingAndErrorPopup(_popupFactory);
}

}  // namespace karvex::achievements
